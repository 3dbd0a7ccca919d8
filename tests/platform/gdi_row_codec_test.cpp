// Row converters against the one-pixel conversions they speed up, and the direct converters
// against the general ones.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "gdi/fast_rows.h"
#include "gdi/row_codec.h"

namespace {

using zp::gdi::PixelFormat;

// Fills in just the depth and the masks; m{} leaves the rest zero, so the result describes a pixel
// layout with no pixels behind it.
PixelFormat direct(int bpp, uint32_t r, uint32_t g, uint32_t b) {
  zp::PixelMemory m{};
  m.bits_per_pixel = static_cast<DWORD>(bpp);
  m.red_mask = r, m.green_mask = g, m.blue_mask = b;
  return zp::gdi::format_of(m, 0);
}

// The last two entries are the unusual 32-bit layouts: red in the low byte, and ten bits a
// channel.
std::vector<PixelFormat> direct_formats() {
  return {direct(16, 0xF800, 0x07E0, 0x001F), direct(16, 0x7C00, 0x03E0, 0x001F),
          direct(16, 0x0F00, 0x00F0, 0x000F), direct(24, 0xFF0000, 0xFF00, 0xFF),
          direct(32, 0xFF0000, 0xFF00, 0xFF), direct(32, 0xFF, 0xFF00, 0xFF0000),
          direct(32, 0x3FF00000, 0xFFC00, 0x3FF)};
}

TEST(RowCodec, DecoderAndEncoderEqualTheOnePixelConversions) {
  const unsigned seed = 4242;
  std::mt19937 random(seed);
  uint32_t palette[256];
  for (auto& p : palette) p = random() & 0xFFFFFF;
  std::vector<PixelFormat> formats = direct_formats();
  PixelFormat indexed;
  indexed.bits_per_pixel = 8;
  indexed.palette = palette;
  indexed.palette_size = 200;  // short: indices past it read as black
  formats.push_back(indexed);
  for (const PixelFormat& f : formats) {
    const int n = 300, bytes = f.bits_per_pixel / 8;
    std::vector<BYTE> row(static_cast<size_t>(n * bytes));
    // In the indexed format a random byte can be 200 to 255, past palette_size, so the short
    // palette is reached too.
    for (auto& b : row) b = static_cast<BYTE>(random());
    std::vector<uint32_t> colours(n);
    zp::gdi::RowDecoder(f).decode(row.data(), 0, n, colours.data());
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(colours[i], zp::gdi::rgb_from_pixel(f, zp::gdi::load_pixel(row.data(), i, f.bits_per_pixel)))
          << "seed " << seed << " bpp " << f.bits_per_pixel << " pixel " << i;
    // Fresh colours, because the decoded ones are already exact levels of the format and would not
    // show how a colour between two levels is narrowed.
    for (auto& c : colours) c = random() & 0xFFFFFF;
    zp::gdi::RowEncoder(f).encode(colours.data(), n, row.data(), 0);
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(zp::gdi::load_pixel(row.data(), i, f.bits_per_pixel), zp::gdi::pixel_from_rgb(f, colours[i]))
          << "seed " << seed << " bpp " << f.bits_per_pixel << " colour " << i;
  }
}

// Both the converters the CPU picks (AVX2 for X-8-8-8 into 16 bits where it has it) and the
// portable ones.
TEST(RowCodec, DirectConvertersEqualTheGeneralPathAndStayInTheirRows) {
  const unsigned seed = 777;
  std::mt19937 random(seed);
  const PixelFormat sources[] = {direct(24, 0xFF0000, 0xFF00, 0xFF), direct(32, 0xFF0000, 0xFF00, 0xFF)};
  int chosen = 0;
  for (const bool portable : {false, true}) {
    // Set before choose_fast_row runs, since that call picks the converter for this pass.
    zp::gdi::set_fast_rows_portable_only(portable);
    for (const PixelFormat& src : sources) {
      for (const PixelFormat& dst : direct_formats()) {
        zp::gdi::FastRowFn fast = zp::gdi::choose_fast_row(src, dst);
        // A null result means the pair has no direct converter; the count at the end keeps such
        // skips from hiding a lost one.
        if (!fast) continue;
        ++chosen;
        // Starts at the empty row and takes in widths that are no multiple of a vector block: with
        // sixteen pixels to a block, 70 is four blocks and six left over.
        for (int width = 0; width <= 70; ++width) {
          const int sb = src.bits_per_pixel / 8, db = dst.bits_per_pixel / 8;
          std::vector<BYTE> in(static_cast<size_t>(width * sb));
          for (auto& b : in) b = static_cast<BYTE>(random());
          // Both buffers start alike, with 32 spare bytes of 0xEE. At width 3 into 16 bits that is
          // 6 + 32 bytes, and a converter writing a seventh byte makes the whole-buffer comparison
          // fail.
          std::vector<BYTE> expected(static_cast<size_t>(width * db) + 32, 0xEE), actual = expected;
          std::vector<uint32_t> colours(static_cast<size_t>(width));
          zp::gdi::RowDecoder(src).decode(in.data(), 0, width, colours.data());
          zp::gdi::RowEncoder(dst).encode(colours.data(), width, expected.data(), 0);
          fast(in.data(), actual.data(), width);
          ASSERT_EQ(actual, expected) << "seed " << seed << " width " << width << " to "
                                      << dst.bits_per_pixel << (portable ? ", portable" : "");
        }
      }
    }
  }
  zp::gdi::set_fast_rows_portable_only(false);
  // Two passes, two sources and four of the seven destinations make 16.
  EXPECT_EQ(chosen, 2 * 2 * 4);  // 5-6-5, 5-5-5, 8-8-8, X-8-8-8 from both sources, both ways
}

}  // namespace
