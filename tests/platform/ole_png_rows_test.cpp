// PNG rows as stored into the image's words: worked pixels of R, G, B rows and of palette
// and grey bytes, and the AVX2 converter equal to the portable one at every width and
// offset, never writing past its row nor reading past its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "ole/png_rows.h"

namespace {

using zp::ole::RgbRowFn;

TEST(PngRows, PixelsBecomeOpaqueWordsInTheImagesOrder) {
  const struct {
    const char* name;
    BYTE r, g, b;
    uint32_t word;
  } cases[] = {
      {"black", 0, 0, 0, 0xFF000000u},
      {"white", 0xFF, 0xFF, 0xFF, 0xFFFFFFFFu},
      {"red first in the file, second from the top in the word", 0x12, 0x34, 0x56, 0xFF123456u},
      {"blue alone", 0, 0, 0x80, 0xFF000080u},
  };
  for (const auto& c : cases) {
    const BYTE rgb[3] = {c.r, c.g, c.b};
    EXPECT_EQ(zp::ole::rgb_word(rgb), c.word) << c.name;
    uint32_t word = 0;
    zp::ole::rgb_row(rgb, &word, 1);
    EXPECT_EQ(word, c.word) << c.name;
  }
}

TEST(PngRows, IndexedBytesLookUpTheWordsLibpngsExpansionsGive) {
  const BYTE palette[] = {0x10, 0x20, 0x30, 0xFF, 0x00, 0x80};
  const zp::ole::IndexTable colours = zp::ole::palette_table(palette, 2);
  const struct {
    const char* name;
    zp::ole::IndexTable table;
    BYTE index;
    uint32_t word;
  } cases[] = {
      {"palette entry 0", colours, 0, 0xFF102030u},
      {"palette entry 1", colours, 1, 0xFFFF0080u},
      {"past the palette: black", colours, 2, 0xFF000000u},
      {"past the palette, last index", colours, 255, 0xFF000000u},
      {"1-bit grey 1 is white", zp::ole::grey_table(1), 1, 0xFFFFFFFFu},
      {"2-bit grey 1: the bits repeated, 0x55", zp::ole::grey_table(2), 1, 0xFF555555u},
      {"2-bit grey 2, 0xAA", zp::ole::grey_table(2), 2, 0xFFAAAAAAu},
      {"4-bit grey 9, 0x99", zp::ole::grey_table(4), 9, 0xFF999999u},
      {"8-bit grey as it is", zp::ole::grey_table(8), 0x7E, 0xFF7E7E7Eu},
      {"grey 0 is black", zp::ole::grey_table(4), 0, 0xFF000000u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.table.words[c.index], c.word) << c.name;
    uint32_t word = 0;
    zp::ole::index_row(&c.index, c.table, &word, 1);
    EXPECT_EQ(word, c.word) << c.name;
  }
}

// Each row sits at the very end of its own allocation, so that AddressSanitizer sees any
// read past its pixels; the words are followed by guards that must stay as they were.
TEST(PngRows, VectorConverterEqualsThePortableOneAndStaysInItsRows) {
  const unsigned seed = 2027;
  std::mt19937 random(seed);
  constexpr int kGuards = 8;
  std::vector<RgbRowFn> converters = {zp::ole::rgb_row};
  if (__builtin_cpu_supports("avx2")) converters.push_back(zp::ole::rgb_row_avx2());
  for (RgbRowFn convert : converters) {
    for (int width = 0; width <= 70; ++width) {
      for (int offset = 0; offset < 16; ++offset) {
        const size_t bytes = static_cast<size_t>(width) * 3;
        std::unique_ptr<BYTE[]> storage(new BYTE[static_cast<size_t>(offset) + bytes + 1]);
        BYTE* rgb = storage.get() + offset + 1;  // ends with the allocation
        for (size_t i = 0; i < bytes; ++i) rgb[i] = static_cast<BYTE>(random());
        std::vector<uint32_t> expected(static_cast<size_t>(width) + kGuards, 0xA5A5A5A5u), actual = expected;
        for (int x = 0; x < width; ++x) expected[static_cast<size_t>(x)] = zp::ole::rgb_word(rgb + 3 * x);
        convert(rgb, actual.data(), width);
        ASSERT_EQ(actual, expected) << "seed " << seed << " width " << width << " offset " << offset
                                    << (convert == zp::ole::rgb_row ? ", portable" : ", avx2");
      }
    }
  }
}

TEST(PngRows, TheChoiceFollowsTheCpuAndTheTestSwitch) {
  zp::ole::set_rgb_rows_portable_only(true);
  EXPECT_EQ(zp::ole::choose_rgb_row(), zp::ole::rgb_row);
  zp::ole::set_rgb_rows_portable_only(false);
  EXPECT_EQ(zp::ole::choose_rgb_row(),
            __builtin_cpu_supports("avx2") ? zp::ole::rgb_row_avx2() : zp::ole::rgb_row);
}

}  // namespace
