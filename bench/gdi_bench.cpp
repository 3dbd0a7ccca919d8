// The platform GDI's hot paths: SetDIBitsToDevice into surface DCs, star regions and their
// rectangle lists, a line of text, and BitBlt's raster operations beside its plain copy (the
// sprite technique's SRCAND of a monochrome mask and SRCPAINT of the sprite).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gdi/surface_dc.h"
#include "zoruvu_platform/gdi.h"

namespace {

// Times GDI calls drawing into 640 x 480 surfaces held in ordinary memory, and reports throughput
// in pixels or characters where that applies. The surface, bitmap and star builders prepare input
// before the timed loop, so a loop holds little beyond the calls under test. Thin wrappers choose
// bit depth and colour masks for a shared body, which keeps a 5-6-5 run and a 32-bit run otherwise
// identical. GDI objects are created, selected, used, deselected and deleted in that order.
constexpr int kWidth = 640, kHeight = 480;

// Owns the pixels that its device context draws into. The vector is sized before its pointer goes
// into memory, and must not be resized afterwards or the context would draw through a stale
// pointer.
struct Surface {
  std::vector<uint8_t> pixels;
  zp::PixelMemory memory;
  HDC dc;
  Surface(DWORD bpp, DWORD r, DWORD g, DWORD b) {
    // Rows are packed without padding: 1280 bytes at 16 bits, 2560 at 32, both already multiples
    // of four.
    LONG pitch = kWidth * static_cast<LONG>(bpp / 8);
    pixels.assign(static_cast<size_t>(pitch) * kHeight, 0);
    memory = zp::PixelMemory{pixels.data(), pitch, kWidth, kHeight, bpp, r, g, b, nullptr};
    dc = zp::create_surface_dc(memory);
  }
  // The body of a destructor runs before members are destroyed, so the context goes while its
  // pixels still exist.
  ~Surface() { zp::release_surface_dc(dc); }
};

struct Dib {
  std::vector<uint8_t> info;
  std::vector<uint8_t> bits;
};

Dib make_dib(WORD bpp) {
  Dib d;
  // Zero filling leaves biCompression as BI_RGB and biClrUsed as 0. The 256 colours are reserved
  // at 24 bits too, where GDI does not need them.
  d.info.assign(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(d.info.data());
  h->biSize = sizeof(BITMAPINFOHEADER);
  h->biWidth = kWidth;
  h->biHeight = bpp == 8 ? -kHeight : kHeight;  // the 8-bit images the library makes are top-down
  h->biPlanes = 1;
  h->biBitCount = bpp;
  auto* colours = reinterpret_cast<RGBQUAD*>(d.info.data() + sizeof(BITMAPINFOHEADER));
  // RGBQUAD is ordered blue, green, red, and the red cast wraps: entry 100 has blue 100, green 155
  // and red 700 mod 256 = 188.
  for (int i = 0; i < 256; ++i)
    colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 7), 0};
  // DIB rows are padded to 32-bit boundaries: 640 bytes a row at 8 bits, 1920 at 24.
  size_t stride = ((static_cast<size_t>(kWidth) * bpp + 31) / 32) * 4;
  d.bits.resize(stride * kHeight);
  // The multiply and shift scatter the values yet repeat exactly from run to run; byte 1 is 187.
  for (size_t i = 0; i < d.bits.size(); ++i) d.bits[i] = static_cast<uint8_t>(i * 2654435761u >> 13);
  return d;
}

void set_dib_bits(benchmark::State& state, WORD dib_bpp, DWORD bpp, DWORD r, DWORD g, DWORD b) {
  Surface surface(bpp, r, g, b);
  Dib dib = make_dib(dib_bpp);
  for (auto _ : state) {
    int lines = SetDIBitsToDevice(surface.dc, 0, 0, kWidth, kHeight, 0, 0, 0, kHeight, dib.bits.data(),
                                  reinterpret_cast<const BITMAPINFO*>(dib.info.data()), DIB_RGB_COLORS);
    benchmark::DoNotOptimize(lines);
    // Makes the compiler treat the surface's pixels as observed, so their writes count as needed.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_SetDIBits_8_to_565(benchmark::State& s) { set_dib_bits(s, 8, 16, 0xF800, 0x07E0, 0x001F); }
void BM_SetDIBits_8_to_32(benchmark::State& s) { set_dib_bits(s, 8, 32, 0xFF0000, 0xFF00, 0xFF); }
void BM_SetDIBits_24_to_565(benchmark::State& s) { set_dib_bits(s, 24, 16, 0xF800, 0x07E0, 0x001F); }
void BM_SetDIBits_24_to_32(benchmark::State& s) { set_dib_bits(s, 24, 32, 0xFF0000, 0xFF00, 0xFF); }
BENCHMARK(BM_SetDIBits_8_to_565);
BENCHMARK(BM_SetDIBits_8_to_32);
BENCHMARK(BM_SetDIBits_24_to_565);
BENCHMARK(BM_SetDIBits_24_to_32);

// 200 five-vertex pentagram stars on a grid over the screen, as the star-fill transition
// makes them.
void star_points(std::vector<POINT>& points, std::vector<INT>& counts) {
  // This is 4π/5, or 144 degrees: each step skips a pentagon corner, so the five edges cross into
  // a star.
  const double a = 2.5132741228718345;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 20; ++col) {
      // The radii exceed half the 32 x 48 spacing, so neighbouring stars overlap, and the outer
      // ones pass the screen's edges.
      int x = 16 + col * 32, y = 24 + row * 48, rx = 28, ry = 30;
      // The casts truncate toward zero. For the first star, centred on (16, 24), k = 0 gives (16,
      // -6) and k = 1 gives (32, 48).
      for (int k = 0; k < 5; ++k)
        points.push_back(POINT{x + static_cast<LONG>(rx * std::sin(k * a)), y - static_cast<LONG>(ry * std::cos(k * a))});
      counts.push_back(5);
    }
}

void BM_StarRegion(benchmark::State& state) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  star_points(points, counts);
  for (auto _ : state) {
    // WINDING fills each star's central pentagon, which ALTERNATE would leave as a hole.
    HRGN region = CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), WINDING);
    benchmark::DoNotOptimize(region);
    // Deletion is inside the timing, and keeps regions from piling up over the iterations.
    DeleteObject(region);
  }
}
BENCHMARK(BM_StarRegion);

void BM_StarRegionData(benchmark::State& state) {
  std::vector<POINT> points;
  std::vector<INT> counts;
  star_points(points, counts);
  HRGN region = CreatePolyPolygonRgn(points.data(), counts.data(), static_cast<int>(counts.size()), WINDING);
  // A null buffer makes GetRegionData return the bytes required. The region never changes
  // afterwards, so one allocation serves all iterations.
  std::vector<uint8_t> buffer(GetRegionData(region, 0, nullptr));
  for (auto _ : state) {
    DWORD size = GetRegionData(region, 0, nullptr);
    DWORD got = GetRegionData(region, size, reinterpret_cast<RGNDATA*>(buffer.data()));
    benchmark::DoNotOptimize(got);
  }
  // Reads the header left by the last timed call, so it has to come after the loop.
  state.counters["rectangles"] = static_cast<double>(reinterpret_cast<RGNDATA*>(buffer.data())->rdh.nCount);
  DeleteObject(region);
}
BENCHMARK(BM_StarRegionData);

void text_line(benchmark::State& state, DWORD bpp, DWORD r, DWORD g, DWORD b) {
  Surface surface(bpp, r, g, b);
  LOGFONTA lf{};
  // A negative height asks for 16-pixel characters, not a 16-pixel cell including internal
  // leading.
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ old = SelectObject(surface.dc, font);
  SetBkMode(surface.dc, TRANSPARENT);
  const char line[] = "The quick brown fox jumps over the lazy.";  // 40 characters
  // Ties the literal 40 used below to the string; sizeof also counts the terminator.
  static_assert(sizeof line - 1 == 40);
  for (auto _ : state) {
    BOOL ok = TextOutA(surface.dc, 10, 100, line, 40);
    benchmark::DoNotOptimize(ok);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 40);
  // The font must leave the context before it is deleted.
  SelectObject(surface.dc, old);
  DeleteObject(font);
}

void BM_TextOut40_565(benchmark::State& s) { text_line(s, 16, 0xF800, 0x07E0, 0x001F); }
void BM_TextOut40_32(benchmark::State& s) { text_line(s, 32, 0xFF0000, 0xFF00, 0xFF); }
BENCHMARK(BM_TextOut40_565);
BENCHMARK(BM_TextOut40_32);

}  // namespace

// A full-screen blit between two surfaces of one format by `rop`; SRCCOPY is the peer the
// others compare with.
void blit(benchmark::State& state, DWORD rop, DWORD bpp, DWORD r, DWORD g, DWORD b) {
  Surface source(bpp, r, g, b), destination(bpp, r, g, b);
  // Only the source gets a pattern; the destination starts at zero and carries its result from one
  // iteration into the next.
  for (size_t i = 0; i < source.pixels.size(); ++i) source.pixels[i] = static_cast<uint8_t>(i * 2654435761u >> 11);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BitBlt(destination.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, rop));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_BitBlt_SRCCOPY_565(benchmark::State& s) { blit(s, SRCCOPY, 16, 0xF800, 0x07E0, 0x001F); }
void BM_BitBlt_SRCPAINT_565(benchmark::State& s) { blit(s, SRCPAINT, 16, 0xF800, 0x07E0, 0x001F); }
void BM_BitBlt_SRCINVERT_565(benchmark::State& s) { blit(s, SRCINVERT, 16, 0xF800, 0x07E0, 0x001F); }
void BM_BitBlt_SRCCOPY_32(benchmark::State& s) { blit(s, SRCCOPY, 32, 0xFF0000, 0xFF00, 0xFF); }
void BM_BitBlt_SRCPAINT_32(benchmark::State& s) { blit(s, SRCPAINT, 32, 0xFF0000, 0xFF00, 0xFF); }
BENCHMARK(BM_BitBlt_SRCCOPY_565);
BENCHMARK(BM_BitBlt_SRCPAINT_565);
BENCHMARK(BM_BitBlt_SRCINVERT_565);
BENCHMARK(BM_BitBlt_SRCCOPY_32);
BENCHMARK(BM_BitBlt_SRCPAINT_32);

// A monochrome mask ANDed onto a 16-bit surface: each bit becomes the text or background
// colour first.
void BM_BitBlt_mask_SRCAND_565(benchmark::State& state) {
  Surface destination(16, 0xF800, 0x07E0, 0x001F);
  // One bit a pixel gives 80 bytes a row, which meets the 16-bit row alignment CreateBitmap
  // expects.
  std::vector<uint8_t> mask_bits(static_cast<size_t>(kWidth / 8) * kHeight);
  for (size_t i = 0; i < mask_bits.size(); ++i) mask_bits[i] = static_cast<uint8_t>(i * 40503u >> 7);
  HBITMAP mask = CreateBitmap(kWidth, kHeight, 1, 1, mask_bits.data());
  HDC mask_dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(mask_dc, mask);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BitBlt(destination.dc, 0, 0, kWidth, kHeight, mask_dc, 0, 0, SRCAND));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // Puts back the context's own bitmap first, so the mask is no longer selected when it is
  // deleted.
  SelectObject(mask_dc, old);
  DeleteDC(mask_dc);
  DeleteObject(mask);
}
BENCHMARK(BM_BitBlt_mask_SRCAND_565);

BENCHMARK_MAIN();
