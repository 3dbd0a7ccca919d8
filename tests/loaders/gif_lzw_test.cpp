// The LZW decoder on hand-made and encoded code streams: string building, the code that
// is not yet in the table, row order, stride, and every way a stream can fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "loaders/gif_lzw.h"
#include "support/gif_builder.h"

namespace {

using gif_test::Bytes;
using gif_test::CodeWriter;
using zoruvu::GifLzwDecode;

// Code data with the spare bytes the decoder's 32-bit loads may touch.
struct CodeData {
  explicit CodeData(const Bytes& codes) : bytes(codes) { bytes.resize(codes.size() + 4, 0); }
  const uint8_t* data() const { return bytes.data(); }
  size_t size() const { return bytes.size() - 4; }
  Bytes bytes;
};

int decode(const Bytes& codes, Bytes& pixels, int min_code_size, int stride, int width,
           int height, bool interlaced = false) {
  CodeData data(codes);
  return GifLzwDecode(data.data(), data.size(), pixels.data(), min_code_size, stride, width,
                      height, interlaced);
}

TEST(NextGifRow, InterlacedOrderForSmallHeights) {
  struct Case {
    int height;
    std::vector<int> rows;
  } cases[] = {
      {1, {0}},
      {2, {0, 1}},
      {3, {0, 2, 1}},
      {5, {0, 4, 2, 1, 3}},
      {9, {0, 8, 4, 2, 6, 1, 3, 5, 7}},
      {16, {0, 8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15}},
  };
  for (const Case& c : cases) {
    std::vector<int> rows{0};
    while (static_cast<int>(rows.size()) < c.height) {
      rows.push_back(zoruvu::next_gif_row(rows.back(), c.height, true));
    }
    EXPECT_EQ(rows, c.rows) << "height " << c.height;
    EXPECT_EQ(zoruvu::next_gif_row(rows.back(), c.height, true), c.height) << "height " << c.height;
  }
}

TEST(GifLzwDecode, CodeEqualToNextFreeCodeRepeatsPreviousStringsFirstPixel) {
  // Minimum code size 2: clear 4, end 5, first free code 6.
  //   0 -> a; 1 -> b (adds 6 = ab); 6 -> ab (adds 7 = ba, the size grows to 4 bits);
  //   8 = next free code -> previous string ab plus its first pixel: a b a.
  CodeWriter w;
  w.put(4, 3);
  w.put(0, 3);
  w.put(1, 3);
  w.put(6, 3);
  w.put(8, 4);
  w.put(5, 4);
  Bytes pixels(7, 0xEE);
  EXPECT_EQ(decode(w.bytes(), pixels, 2, 7, 7, 1), 16);  // complete: no end code read
  EXPECT_EQ(pixels, (Bytes{0, 1, 0, 1, 0, 1, 0}));
}

TEST(GifLzwDecode, InterlacedRowsLandInPassOrder) {
  for (int height : {3, 5}) {
    // Storage row k holds the value k; with interlace it lands on row order[k].
    Bytes stored;
    for (int k = 0; k < height; ++k) stored.insert(stored.end(), 4, static_cast<uint8_t>(k));
    Bytes pixels(4 * height, 0xEE);
    ASSERT_GT(decode(gif_test::lzw_encode(stored, 3), pixels, 3, 4, 4, height, true), 0);
    const std::vector<int> order = height == 3 ? std::vector<int>{0, 2, 1}
                                               : std::vector<int>{0, 4, 2, 1, 3};
    for (int k = 0; k < height; ++k) {
      EXPECT_EQ(pixels[order[k] * 4], k) << "height " << height << " storage row " << k;
    }
  }
}

TEST(GifLzwDecode, WritesOnlyTheImageColumnsOfEachStrideRow) {
  Bytes image = {1, 2, 3, 1, 2, 3, 1, 2, 3, 1};
  Bytes pixels(8 * 2 + 32, 0xEE);  // stride 8 for width 5, and guard bytes after the rows
  ASSERT_GT(decode(gif_test::lzw_encode(image, 2), pixels, 2, 8, 5, 2), 0);
  const Bytes expected = {1, 2, 3, 1, 2, 0xEE, 0xEE, 0xEE, 3, 1, 2, 3, 1, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 16), expected);
  for (size_t i = 16; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xEE) << "guard byte " << i;
}

TEST(GifLzwDecode, RoundTripsEncodedImages) {
  const unsigned seed = 20261222;
  std::mt19937 random(seed);
  for (int min_code_size : {2, 3, 4, 5, 6, 7, 8, 11}) {
    for (int width : {1, 3, 17, 64, 301}) {
      const int height = 1 + static_cast<int>(random() % 40);
      const int colours = std::min(1 << min_code_size, 256);
      Bytes image(static_cast<size_t>(width) * height);
      // Runs of repeated pixels as well as noise, so the table fills and clears.
      for (size_t i = 0; i < image.size(); ++i) {
        image[i] = (random() % 3 == 0 && i > 0) ? image[i - 1]
                                                : static_cast<uint8_t>(random() % colours);
      }
      for (bool interlaced : {false, true}) {
        const Bytes stored = interlaced ? gif_test::interlace_rows(image, width, height) : image;
        const int stride = (width + 3) & ~3;
        Bytes pixels(static_cast<size_t>(stride) * height, 0);
        ASSERT_GT(decode(gif_test::lzw_encode(stored, min_code_size), pixels, min_code_size,
                         stride, width, height, interlaced),
                  0)
            << "seed " << seed << " min code size " << min_code_size << " width " << width;
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            ASSERT_EQ(pixels[y * stride + x], image[y * width + x])
                << "seed " << seed << " min code size " << min_code_size << " width " << width
                << " interlaced " << interlaced << " at " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(GifLzwDecode, EndCodeBeforeTheLastPixelKeepsWhatWasDecoded) {
  CodeWriter w;
  w.put(4, 3);
  w.put(2, 3);
  w.put(5, 3);
  Bytes pixels(4, 0);
  EXPECT_EQ(decode(w.bytes(), pixels, 2, 4, 4, 1), 9);
  EXPECT_EQ(pixels, (Bytes{2, 0, 0, 0}));
}

TEST(GifLzwDecode, EarlyEndZeroesThePixelsNotDecodedButNotThePadding) {
  // Width 5 at stride 8, five rows: the stream's 12 pixels fill rows 0 and 4 and two
  // pixels of row 2 (interlaced order 0, 4, 2, 1, 3) or rows 0, 1 and two of row 2.
  Bytes image(12);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(1 + i % 3);
  for (bool interlaced : {false, true}) {
    Bytes pixels(8 * 5, 0xEE);
    ASSERT_GT(decode(gif_test::lzw_encode(image, 2), pixels, 2, 8, 5, 5, interlaced), 0);
    const std::vector<int> order = interlaced ? std::vector<int>{0, 4, 2, 1, 3}
                                              : std::vector<int>{0, 1, 2, 3, 4};
    for (int k = 0; k < 5; ++k) {
      for (int x = 0; x < 8; ++x) {
        const size_t i = static_cast<size_t>(k) * 5 + x;
        const int expected = x >= 5 ? 0xEE : i < image.size() ? image[i] : 0;
        ASSERT_EQ(pixels[order[k] * 8 + x], expected)
            << "interlaced " << interlaced << " row " << order[k] << " column " << x;
      }
    }
  }
}

TEST(GifLzwDecode, Failures) {
  const Bytes image(64 * 64, 1);
  const Bytes full = gif_test::lzw_encode(image, 2);
  Bytes truncated(full.begin(), full.begin() + full.size() / 2);

  // A stream of 12-bit root codes without a clear code: the next free code reaches 5120.
  CodeWriter no_clear;
  {
    int size = 3, next = 6;
    no_clear.put(4, size);
    for (int i = 0; i < 6000; ++i) {
      no_clear.put(0, size);
      if (i > 0) ++next;
      if (next >= (1 << size) && size < 12) ++size;
    }
  }
  // 7 twice makes entry 7 its own prefix; the third 7 walks that loop.
  CodeWriter loop;
  loop.put(4, 3);
  loop.put(0, 3);
  loop.put(7, 3);
  loop.put(7, 3);
  loop.put(7, 4);
  loop.put(5, 4);

  struct Case {
    const char* name;
    Bytes codes;
    int min_code_size, stride, width, height;
  } cases[] = {
      {"no pixels", full, 2, 4, 0, 64},
      {"negative height", full, 2, 64, 64, -1},
      {"stride below width", full, 2, 60, 64, 64},
      {"minimum code size 12", full, 12, 64, 64, 64},
      {"negative minimum code size", full, -1, 64, 64, 64},
      {"codes end before the image", truncated, 2, 64, 64, 64},
      {"no code data", {}, 2, 64, 64, 64},
      {"next free code reaches 5120", no_clear.bytes(), 2, 100, 100, 100},
      {"a table that loops", loop.bytes(), 2, 100, 100, 100},
  };
  for (const Case& c : cases) {
    Bytes pixels(static_cast<size_t>(std::max(c.stride, 1)) * std::max(c.height, 1) + 32, 0xEE);
    EXPECT_EQ(decode(c.codes, pixels, c.min_code_size, c.stride, c.width, c.height), 0) << c.name;
  }
}

TEST(GifLzwDecode, CompletesWithoutEndCodeWhenTheImageIsFull) {
  CodeWriter w;
  w.put(4, 3);
  w.put(3, 3);
  w.put(3, 3);
  Bytes pixels(2, 0);
  EXPECT_EQ(decode(w.bytes(), pixels, 2, 2, 2, 1), 9);
  EXPECT_EQ(pixels, (Bytes{3, 3}));
}

}  // namespace
