// Drawing primitives: colour scaling, picture regions and outlined text.
//
// Each benchmark times its peer in the same iteration, under the same cache conditions, and
// reports the ratio (above 1: the library is faster):
//   ColorScale       vs_memcpy    memcpy of the same bytes / vek_ColorScale_F of 640 x 480
//   PictureRegion    vs_one_call  ExtCreateRegion of every run's rectangle at once /
//                                 vek_GetPictureRegion_F's one combine per run, on the
//                                 256 x 256 benchmark sprite (solid or fragmented)
//   OutlinedText     vs_sdl_ttf   SDL_ttf / vek_TextOut_F: the thick outline of a 40-character
//                                 Latin line or a 20-character Big5 one at 16 pixels into a
//                                 5-6-5 surface. SDL_ttf renders the line with a 2-pixel
//                                 outline and again plain (TTF_RenderUTF8_Solid, two fonts
//                                 from the same file so neither flushes its glyph cache) and
//                                 blits both to a 16-bit surface.
// Run it pinned to one core (scripts/bench.sh does) so that both sides share it.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "picture_bench_setup.h"
#include "gdi/font_match.h"
#include "zoruvu/primitives.h"
#include "zoruvu/text.h"

#ifdef BENCH_HAVE_SDL2_TTF
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// ---- Colour scaling -------------------------------------------------------------------

void ColorScale(benchmark::State& state, int bits) {
  bench_support::Scene scene(bits, false, false);
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  scene.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  scene.back->Unlock(nullptr);
  const auto* bits_of_back = static_cast<const uint8_t*>(desc.lpSurface);
  const size_t row_bytes = desc.dwWidth * (bits / 8);
  std::vector<uint8_t> copy(row_bytes * desc.dwHeight);
  double memcpy_seconds = 0, scale_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (DWORD y = 0; y < desc.dwHeight; ++y)
      std::memcpy(copy.data() + y * row_bytes, bits_of_back + y * desc.lPitch, row_bytes);
    benchmark::ClobberMemory();
    memcpy_seconds += seconds_since(start);
    start = Clock::now();
    Param1 = reinterpret_cast<INT_PTR>(scene.back);
    Param2 = 0;
    Param3 = 0x40C0FF;
    const HRESULT result = vek_ColorScale_F();
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
    scale_seconds += seconds_since(start);
  }
  state.counters["vs_memcpy"] = memcpy_seconds / scale_seconds;
  state.counters["Mpixel/s"] =
      static_cast<double>(state.iterations()) * desc.dwWidth * desc.dwHeight / scale_seconds / 1e6;
}
BENCHMARK_CAPTURE(ColorScale, 16, 16);
BENCHMARK_CAPTURE(ColorScale, 32, 32);

// ---- Picture regions ------------------------------------------------------------------

// The sprite's runs as one rectangle list, for the one-call reference.
std::vector<uint8_t> runs_as_region_data(IDirectDrawSurface* surface) {
  DescSurface = surface;
  HRGN region = vek_GetPictureRegion_F();
  std::vector<uint8_t> runs;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
  std::vector<RECT> rects;
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch;
    auto covered = [&](DWORD x) {
      uint32_t v = 0;
      std::memcpy(&v, row + x * bytes, bytes);
      return v != 0;  // the benchmark sprite's key is 0
    };
    for (DWORD x = 0; x < desc.dwWidth;) {
      if (!covered(x)) {
        ++x;
        continue;
      }
      const DWORD start = x;
      while (x < desc.dwWidth && covered(x)) ++x;
      rects.push_back(RECT{static_cast<LONG>(start), static_cast<LONG>(y), static_cast<LONG>(x),
                           static_cast<LONG>(y + 1)});
    }
  }
  surface->Unlock(nullptr);
  DeleteObject(region);
  runs.resize(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
  RGNDATAHEADER header{};
  header.dwSize = sizeof header;
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  std::memcpy(runs.data(), &header, sizeof header);
  std::memcpy(runs.data() + sizeof header, rects.data(), rects.size() * sizeof(RECT));
  return runs;
}

void PictureRegion(benchmark::State& state, bool fragmented) {
  bench_support::Scene scene(16, fragmented, false);
  const std::vector<uint8_t> runs = runs_as_region_data(scene.sprite->Surface);
  double one_call_seconds = 0, region_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    HRGN reference = ExtCreateRegion(nullptr, static_cast<DWORD>(runs.size()),
                                     reinterpret_cast<const RGNDATA*>(runs.data()));
    benchmark::DoNotOptimize(reference);
    one_call_seconds += seconds_since(start);
    start = Clock::now();
    DescSurface = scene.sprite->Surface;
    HRGN region = vek_GetPictureRegion_F();
    benchmark::DoNotOptimize(region);
    region_seconds += seconds_since(start);
    DeleteObject(reference);
    DeleteObject(region);
  }
  state.counters["vs_one_call"] = one_call_seconds / region_seconds;
  state.counters["runs"] =
      static_cast<double>(reinterpret_cast<const RGNDATAHEADER*>(runs.data())->nCount);
  state.counters["ms"] = region_seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(PictureRegion, solid, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PictureRegion, fragmented, true)->Unit(benchmark::kMicrosecond);

// ---- Outlined text --------------------------------------------------------------------

struct TextCase {
  const char* face;
  BYTE charset;
  std::string utf8;
};

const TextCase kLatin{"DejaVu Sans", ANSI_CHARSET, "The quick brown fox jumps over the lazy."};
const TextCase kBig5{"AR PL UMing TW", CHINESEBIG5_CHARSET,
                     "\xE9\x81\x8A\xE6\x88\xB2\xE9\x96\x8B\xE5\xA7\x8B\xE5\x8B\x87\xE8\x80\x85"
                     "\xE7\x9A\x84\xE5\x86\x92\xE9\x9A\xAA\xE6\x97\x85\xE7\xA8\x8B\xE5\xBE\x9E"
                     "\xE9\x80\x99\xE8\xA3\xA1\xE5\xB1\x95\xE9\x96\x8B\xE5\x90\xA7\xE5\x8A\xA0"
                     "\xE6\xB2\xB9\xEF\xBC\x81"};  // 20 characters

// The text in the font's ANSI code page (Big5 for the Chinese face).
std::string ansi_text(const TextCase& c) {
  if (c.charset != CHINESEBIG5_CHARSET) return c.utf8;
  iconv_t to_big5 = iconv_open("BIG5", "UTF-8");
  std::string in = c.utf8, out(in.size() * 2, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t in_left = in.size(), out_left = out.size();
  iconv(to_big5, &from, &in_left, &to, &out_left);
  iconv_close(to_big5);
  out.resize(out.size() - out_left);
  return out;
}

#ifdef BENCH_HAVE_SDL2_TTF
// SDL_ttf's outlined line: the text with a 2-pixel outline in the outline colour, the
// plain text on top, each rendered and blitted into a 16-bit surface.
struct SdlTtfOutline {
  TTF_Font* outline = nullptr;
  TTF_Font* plain = nullptr;
  SDL_Surface* target = nullptr;

  explicit SdlTtfOutline(const TextCase& c) {
    TTF_Init();
    LOGFONTA lf{};
    lf.lfHeight = -16;
    lf.lfCharSet = c.charset;
    std::strcpy(lf.lfFaceName, c.face);
    zp::gdi::FontFile file;  // the very file the platform draws with
    zp::gdi::match_font(lf, c.charset == CHINESEBIG5_CHARSET ? 950 : 1252, file);
    outline = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
    plain = TTF_OpenFontIndex(file.path.c_str(), 16, file.index);
    if (outline) TTF_SetFontOutline(outline, 2);
    target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
  }
  ~SdlTtfOutline() {
    if (outline) TTF_CloseFont(outline);
    if (plain) TTF_CloseFont(plain);
    SDL_FreeSurface(target);
    TTF_Quit();
  }
  bool ready() const { return outline && plain && target; }

  void draw(const std::string& utf8) {
    SDL_Surface* ring = TTF_RenderUTF8_Solid(outline, utf8.c_str(), SDL_Color{255, 0, 0, 255});
    SDL_Surface* text = TTF_RenderUTF8_Solid(plain, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Rect at{10, 100, 0, 0};
    SDL_BlitSurface(ring, nullptr, target, &at);
    SDL_Rect inner{12, 102, 0, 0};
    SDL_BlitSurface(text, nullptr, target, &inner);
    SDL_FreeSurface(ring);
    SDL_FreeSurface(text);
  }
};
#endif

void OutlinedText(benchmark::State& state, const TextCase& c) {
  bench_support::Scene scene(16, false, false);
  const std::string text = ansi_text(c);
  Param1 = reinterpret_cast<INT_PTR>(c.face);
  Param2 = 16;
  Param3 = 0;
  Param4 = 0;
  Param5 = c.charset;
  HFONT font = vek_CreateFont_F();
#ifdef BENCH_HAVE_SDL2_TTF
  SdlTtfOutline peer(c);
  if (!peer.ready()) state.SkipWithError("SDL_ttf cannot open the font file");
#endif
  double peer_seconds = 0, text_seconds = 0;
  for (auto _ : state) {
#ifdef BENCH_HAVE_SDL2_TTF
    auto peer_start = Clock::now();
    peer.draw(c.utf8);
    benchmark::ClobberMemory();
    peer_seconds += seconds_since(peer_start);
#endif
    const auto start = Clock::now();
    HDC dc = nullptr;
    scene.back->GetDC(&dc);
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    Param1 = reinterpret_cast<INT_PTR>(dc);
    Param2 = reinterpret_cast<INT_PTR>(text.data());
    Param3 = static_cast<INT_PTR>(text.size());
    Param4 = 0x0000FF;
    Param5 = 0xFFFFFF;
    DX = 10;
    DY = 100;
    const BOOL drawn = vek_TextOut_F();
    benchmark::DoNotOptimize(drawn);
    SelectObject(dc, previous);
    scene.back->ReleaseDC(dc);
    benchmark::ClobberMemory();
    text_seconds += seconds_since(start);
  }
  if (peer_seconds > 0) state.counters["vs_sdl_ttf"] = peer_seconds / text_seconds;
  state.counters["us"] = text_seconds * 1e6 / static_cast<double>(state.iterations());
  DeleteObject(font);
}
BENCHMARK_CAPTURE(OutlinedText, latin_40, kLatin)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OutlinedText, big5_20, kBig5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
