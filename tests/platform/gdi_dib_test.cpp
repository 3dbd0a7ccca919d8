// SetDIBitsToDevice on hand-made DIBs: RLE escapes, placement, short palettes, bounds and
// malformed headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include "gdi/set_dib_bits.h"
#include "gdi_test_support.h"

namespace {

using gdi_test::TestSurface;

constexpr uint32_t kUntouched = 0xA5A5A5A5;

// A BITMAPINFOHEADER with a colour table.
struct DibHeader {
  BITMAPINFOHEADER header{};
  RGBQUAD colours[256]{};
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

DibHeader make_header(LONG width, LONG height, WORD bpp, DWORD compression = BI_RGB,
                      DWORD colours = 0) {
  DibHeader h;
  h.header.biSize = sizeof(BITMAPINFOHEADER);
  h.header.biWidth = width;
  h.header.biHeight = height;
  h.header.biPlanes = 1;
  h.header.biBitCount = bpp;
  h.header.biCompression = compression;
  h.header.biClrUsed = colours;
  // Entry i is (i, 2i, 3i) so that every index is recognisable.
  for (int i = 0; i < 256; ++i)
    h.colours[i] = RGBQUAD{static_cast<BYTE>(3 * i), static_cast<BYTE>(2 * i), static_cast<BYTE>(i), 0};
  return h;
}

uint32_t colour_of_index(int i) { return static_cast<uint32_t>(i << 16 | (2 * i & 0xFF) << 8 | (3 * i & 0xFF)); }

TEST(SetDIBitsToDevice, Rle8EscapesKeepSkippedPixels) {
  // 6 x 3, bottom-up. Scan 0: run of 2 x index 1, delta (+1, +0), absolute 3 pixels 4 5 6.
  // Scan 1: end of line straight away. Scan 2: run of 1 x index 7, end of bitmap.
  const uint8_t rle[] = {2, 1, 0, 2, 1, 0, 0, 3, 4, 5, 6, 0, 0, 0, 0, 0, 1, 7, 0, 1};
  DibHeader h = make_header(6, 3, 8, BI_RLE8);
  h.header.biSizeImage = sizeof rle;
  TestSurface s(gdi_test::kXrgb32, 6, 3);
  EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 6, 3, 0, 0, 0, 3, rle, h.info(), DIB_RGB_COLORS), 3);
  const int64_t expected[3][6] = {{7, -1, -1, -1, -1, -1},
                                  {-1, -1, -1, -1, -1, -1},
                                  {1, 1, -1, 4, 5, 6}};  // top row first
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      uint32_t want = expected[y][x] < 0 ? kUntouched : colour_of_index(static_cast<int>(expected[y][x]));
      EXPECT_EQ(s.pixel(x, y) & (expected[y][x] < 0 ? 0xFFFFFFFFu : 0xFFFFFFu), want) << x << "," << y;
    }
}

TEST(SetDIBitsToDevice, Rle4AbsoluteRunsAndDeltasAcrossRows) {
  // 5 x 2. Scan 0: absolute run of 3 nibbles 1 2 3 (2 bytes, padded to 2), encoded run of
  // 2 alternating 4/5. Delta (0, +1) keeps x = 5: then end of line; scan 1: run of 5 x 0x6.
  const uint8_t rle[] = {0, 3, 0x12, 0x30, 2, 0x45, 0, 0, 5, 0x66, 0, 1};
  DibHeader h = make_header(5, 2, 4, BI_RLE4);
  h.header.biSizeImage = sizeof rle;
  TestSurface s(gdi_test::kXrgb32, 5, 2);
  SetDIBitsToDevice(s.dc(), 0, 0, 5, 2, 0, 0, 0, 2, rle, h.info(), DIB_RGB_COLORS);
  const int bottom[5] = {1, 2, 3, 4, 5};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(s.pixel(x, 1) & 0xFFFFFF, colour_of_index(bottom[x])) << x;
    EXPECT_EQ(s.pixel(x, 0) & 0xFFFFFF, colour_of_index(6)) << x;
  }
}

TEST(SetDIBitsToDevice, RleWithoutAnyKnownSizeIsRefusedButTheSizedCallDraws) {
  const uint8_t rle[] = {2, 1, 0, 1};
  DibHeader h = make_header(2, 1, 8, BI_RLE8);  // biSizeImage 0
  TestSurface s(gdi_test::kXrgb32, 2, 1);
  EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, rle, h.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(s.touched_pixels(), 0);
  zp::set_dib_bits_checked(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, rle, sizeof rle, h.info(), SIZE_MAX,
                           DIB_RGB_COLORS);
  EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, colour_of_index(1));
}

TEST(SetDIBitsToDevice, RleStopsAtTheEndOfItsBytes) {
  // The stream promises an absolute run of 200 bytes but holds 3; its stated size is exact.
  auto rle = std::make_unique<uint8_t[]>(5);
  const uint8_t bytes[] = {0, 200, 9, 9, 9};
  std::memcpy(rle.get(), bytes, 5);
  DibHeader h = make_header(8, 1, 8, BI_RLE8);
  h.header.biSizeImage = 5;
  TestSurface s(gdi_test::kXrgb32, 8, 1);
  SetDIBitsToDevice(s.dc(), 0, 0, 8, 1, 0, 0, 0, 1, rle.get(), h.info(), DIB_RGB_COLORS);
  EXPECT_EQ(s.touched_pixels(), 3);
}

TEST(SetDIBitsToDevice, SourceRectangleAndBandAreInDibCoordinates) {
  // 4 x 4 bottom-up, pixel value = 10 * scan + column (scan 0 is the bottom row).
  uint8_t bits[4][4];
  for (int scan = 0; scan < 4; ++scan)
    for (int x = 0; x < 4; ++x) bits[scan][x] = static_cast<uint8_t>(10 * scan + x);
  DibHeader h = make_header(4, 4, 8);
  {
    // Source origin (1, 1) is the lower-left corner of a 2 x 2 rectangle.
    TestSurface s(gdi_test::kXrgb32, 4, 4);
    SetDIBitsToDevice(s.dc(), 1, 0, 2, 2, 1, 1, 0, 4, bits, h.info(), DIB_RGB_COLORS);
    EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, colour_of_index(21));
    EXPECT_EQ(s.pixel(2, 1) & 0xFFFFFF, colour_of_index(12));
    EXPECT_EQ(s.touched_pixels(), 4);
  }
  {
    // A band of scans 2 and 3 (the top two rows), given alone.
    TestSurface s(gdi_test::kXrgb32, 4, 4);
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 4, 4, 0, 0, 2, 2, bits[2], h.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, colour_of_index(30));
    EXPECT_EQ(s.pixel(3, 1) & 0xFFFFFF, colour_of_index(23));
    EXPECT_EQ(s.touched_pixels(), 8);
  }
  {
    // Top-down: the same bytes read with the first row on top.
    DibHeader top = make_header(4, -4, 8);
    TestSurface s(gdi_test::kXrgb32, 4, 4);
    SetDIBitsToDevice(s.dc(), 0, 0, 4, 4, 0, 0, 0, 4, bits, top.info(), DIB_RGB_COLORS);
    EXPECT_EQ(s.pixel(2, 0) & 0xFFFFFF, colour_of_index(2));
    EXPECT_EQ(s.pixel(1, 3) & 0xFFFFFF, colour_of_index(31));
  }
}

TEST(SetDIBitsToDevice, ClipsToTheSurface) {
  uint8_t bits[4][4] = {};
  DibHeader h = make_header(4, 4, 8);
  TestSurface s(gdi_test::kRgb565, 3, 3);
  SetDIBitsToDevice(s.dc(), -2, 1, 4, 4, 0, 0, 0, 4, bits, h.info(), DIB_RGB_COLORS);
  EXPECT_EQ(s.touched_pixels(), 4);  // columns 0-1, rows 1-2
  EXPECT_TRUE(s.guards_intact());
}

TEST(SetDIBitsToDevice, ShortPaletteIndicesBeyondTheTableAreBlack) {
  DibHeader h = make_header(3, 1, 8, BI_RGB, 2);
  uint8_t bits[4] = {0, 1, 200, 0};
  TestSurface s(gdi_test::kXrgb32, 3, 1);
  SetDIBitsToDevice(s.dc(), 0, 0, 3, 1, 0, 0, 0, 1, bits, h.info(), DIB_RGB_COLORS);
  EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, colour_of_index(1));
  EXPECT_EQ(s.pixel(2, 0) & 0xFFFFFF, 0u);
}

TEST(SetDIBitsToDevice, SizedCallLeavesRowsItsDataDoesNotReach) {
  // 24-bit, 3 x 4: each row is 9 bytes of pixels padded to 12. The data ends inside the
  // third row's padding, so three rows are whole and the fourth is missing.
  const size_t size = 12 * 2 + 9;
  auto bits = std::make_unique<uint8_t[]>(size);  // exact allocation: overreads trap
  std::memset(bits.get(), 0x40, size);
  DibHeader h = make_header(3, -4, 24);
  TestSurface s(gdi_test::kXrgb32, 3, 4);
  EXPECT_EQ(zp::set_dib_bits_checked(s.dc(), 0, 0, 3, 4, 0, 0, 0, 4, bits.get(), size, h.info(),
                                     sizeof(BITMAPINFOHEADER), DIB_RGB_COLORS),
            3);
  EXPECT_EQ(s.touched_pixels(), 9);
  EXPECT_EQ(s.pixel(2, 2) & 0xFFFFFF, 0x404040u);
}

TEST(SetDIBitsToDevice, MalformedHeadersDrawNothing) {
  struct Case {
    const char* what;
    void (*spoil)(BITMAPINFOHEADER&);
  };
  const Case cases[] = {
      {"zero header size", [](BITMAPINFOHEADER& h) { h.biSize = 0; }},
      {"huge header size", [](BITMAPINFOHEADER& h) { h.biSize = 0x7FFFFFFF; }},
      {"three bits per pixel", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
      {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
      {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
      {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
      {"most negative height", [](BITMAPINFOHEADER& h) { h.biHeight = INT32_MIN; }},
      {"giant width", [](BITMAPINFOHEADER& h) { h.biWidth = 0x7FFFFFFF; }},
      {"RLE8 at 4 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biBitCount = 4; }},
      {"top-down RLE", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; h.biHeight = -2; h.biSizeImage = 4; }},
      {"bit fields at 24 bits", [](BITMAPINFOHEADER& h) { h.biCompression = BI_BITFIELDS; h.biBitCount = 24; }},
      {"JPEG data", [](BITMAPINFOHEADER& h) { h.biCompression = BI_JPEG; }},
  };
  uint8_t bits[64] = {};
  for (const Case& c : cases) {
    DibHeader h = make_header(2, 2, 8);
    c.spoil(h.header);
    TestSurface s(gdi_test::kXrgb32, 4, 4);
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, h.info(), DIB_RGB_COLORS), 0) << c.what;
    EXPECT_EQ(s.touched_pixels(), 0) << c.what;
  }
}

TEST(SetDIBitsToDevice, SizedCallRefusesAColourTableItWasNotGiven) {
  DibHeader h = make_header(2, 2, 8);  // promises 256 colours
  uint8_t bits[8] = {};
  TestSurface s(gdi_test::kXrgb32, 2, 2);
  EXPECT_EQ(zp::set_dib_bits_checked(s.dc(), 0, 0, 2, 2, 0, 0, 0, 2, bits, sizeof bits, h.info(),
                                     sizeof(BITMAPINFOHEADER) + 16, DIB_RGB_COLORS),
            0);
  EXPECT_EQ(s.touched_pixels(), 0);
}

TEST(SetDIBitsToDevice, BitFieldsWithWideMasks) {
  // 32-bit 10-10-10 masks: the top 8 bits of each channel land.
  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } info{};
  info.header = make_header(1, 1, 32, BI_BITFIELDS).header;
  info.masks[0] = 0x3FF00000, info.masks[1] = 0x000FFC00, info.masks[2] = 0x000003FF;
  const DWORD pixel = (0x3FFu << 20) | (0x200u << 10) | 0x004u;
  TestSurface s(gdi_test::kXrgb32, 1, 1);
  SetDIBitsToDevice(s.dc(), 0, 0, 1, 1, 0, 0, 0, 1, &pixel, reinterpret_cast<const BITMAPINFO*>(&info),
                    DIB_RGB_COLORS);
  EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0xFF8001u);
}

TEST(SetDIBitsToDevice, EveryHeaderKindReadsTheSamePixels) {
  // One 2 x 1 image (red, blue) described by each header kind; 16-bit 5-6-5 masks sit inside
  // V4 and V5 headers and after an info header.
  const uint8_t bgr[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  const uint16_t rgb565[2] = {0xF800, 0x001F};
  struct Case {
    const char* what;
    std::vector<uint8_t> info;
    const void* bits;
  };
  auto header = [](DWORD size, WORD bpp, DWORD compression) {
    std::vector<uint8_t> h(size + 12, 0);
    BITMAPV5HEADER v5{};
    v5.bV5Size = size;
    v5.bV5Width = 2;
    v5.bV5Height = -1;
    v5.bV5Planes = 1;
    v5.bV5BitCount = bpp;
    v5.bV5Compression = compression;
    v5.bV5RedMask = 0xF800, v5.bV5GreenMask = 0x07E0, v5.bV5BlueMask = 0x001F;
    std::memcpy(h.data(), &v5, std::min<size_t>(size, sizeof v5));
    if (size == sizeof(BITMAPINFOHEADER)) std::memcpy(h.data() + size, &v5.bV5RedMask, 12);
    return h;
  };
  BITMAPCOREHEADER core{sizeof(BITMAPCOREHEADER), 2, 1, 1, 24};
  std::vector<uint8_t> core_bytes(sizeof core);
  std::memcpy(core_bytes.data(), &core, sizeof core);
  const Case cases[] = {
      {"core 24", core_bytes, bgr},
      {"info 24", header(sizeof(BITMAPINFOHEADER), 24, BI_RGB), bgr},
      {"V4 24", header(sizeof(BITMAPV4HEADER), 24, BI_RGB), bgr},
      {"V5 24", header(sizeof(BITMAPV5HEADER), 24, BI_RGB), bgr},
      {"info 565", header(sizeof(BITMAPINFOHEADER), 16, BI_BITFIELDS), rgb565},
      {"V4 565", header(sizeof(BITMAPV4HEADER), 16, BI_BITFIELDS), rgb565},
      {"V5 565", header(sizeof(BITMAPV5HEADER), 16, BI_BITFIELDS), rgb565},
  };
  for (const Case& c : cases) {
    TestSurface s(gdi_test::kXrgb32, 2, 1);
    EXPECT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, c.bits,
                                reinterpret_cast<const BITMAPINFO*>(c.info.data()), DIB_RGB_COLORS),
              1)
        << c.what;
    EXPECT_EQ(s.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << c.what;
    EXPECT_EQ(s.pixel(1, 0) & 0xFFFFFF, 0x0000FFu) << c.what;
  }
}

TEST(SetDIBitsToDevice, EightBitSurfacesTakeTheNearestPaletteEntry) {
  DibHeader h = make_header(2, 1, 24);
  const uint8_t bits[8] = {0, 0, 250, /**/ 100, 100, 100, 0, 0};  // BGR: red-ish, grey 100
  TestSurface s(gdi_test::kPal8, 2, 1);
  SetDIBitsToDevice(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, bits, h.info(), DIB_RGB_COLORS);
  EXPECT_EQ(s.palette[s.pixel(0, 0)], 0xFF0000u);
  EXPECT_EQ(s.palette[s.pixel(1, 0)], 0x666666u);  // cube level 102 beats ramp 96 and 102
}

}  // namespace
