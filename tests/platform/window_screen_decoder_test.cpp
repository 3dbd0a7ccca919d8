// Screen rows for presentation give GDI's colours in every format: the 16-bit table for all
// 65536 values at 5-6-5 and 5-5-5 (and again after the format changes), 24 and 32 bits, and
// rows that start at an odd address.
#include <gtest/gtest.h>

#include <vector>

#include "gdi/pixel_format.h"
#include "window/screen_decoder.h"

namespace {

zp::PixelMemory memory(std::vector<BYTE>& bytes, LONG width, LONG height, DWORD bits,
                       DWORD red, DWORD green, DWORD blue, LONG offset = 0) {
  zp::PixelMemory screen;
  screen.bits = bytes.data() + offset;
  screen.width = width;
  screen.height = height;
  screen.pitch = width * static_cast<LONG>(bits / 8);
  screen.bits_per_pixel = bits;
  screen.red_mask = red;
  screen.green_mask = green;
  screen.blue_mask = blue;
  return screen;
}

TEST(ScreenDecoder, GivesGdisColoursInEveryFormat) {
  struct Case {
    DWORD bits, red, green, blue;
    LONG offset;
  };
  const Case cases[] = {{16, 0xF800, 0x07E0, 0x001F, 0}, {16, 0x7C00, 0x03E0, 0x001F, 1},
                        {16, 0xF800, 0x07E0, 0x001F, 1}, {24, 0xFF0000, 0xFF00, 0xFF, 0},
                        {32, 0xFF0000, 0xFF00, 0xFF, 0}, {32, 0x3FF00000, 0xFFC00, 0x3FF, 0}};
  zp::ScreenDecoder decoder;  // one decoder across formats, as a window across mode changes
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits, red " << std::hex << c.red);
    const LONG width = 256, height = 256;  // every 16-bit value once
    const DWORD bytes_per_pixel = c.bits / 8;
    std::vector<BYTE> bytes(static_cast<size_t>(width * height) * bytes_per_pixel + 1);
    zp::PixelMemory screen = memory(bytes, width, height, c.bits, c.red, c.green, c.blue, c.offset);
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
      screen.bits[i] = static_cast<BYTE>(c.bits == 16 ? (i & 1 ? i >> 9 : i >> 1) : i * 37 + (i >> 8));
    const RECT area{3, 1, width, height};
    std::vector<uint32_t> out(static_cast<size_t>(width * height));
    decoder.decode(screen, area, reinterpret_cast<BYTE*>(out.data()), width * 4);
    const zp::gdi::PixelFormat format = zp::gdi::format_of(screen, 0);
    int differences = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) {
        const uint32_t pixel = zp::gdi::load_pixel(screen.bits + y * screen.pitch, x, c.bits);
        const uint32_t got = out[static_cast<size_t>((y - area.top) * width + (x - area.left))];
        differences += got != zp::gdi::rgb_from_pixel(format, pixel);
      }
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace
