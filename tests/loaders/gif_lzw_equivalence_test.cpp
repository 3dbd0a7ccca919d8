// The decoder against a reference written from the format's rules alone (its own row
// order, limits and end-of-data rules), pixel by pixel into the image. Both must give the same result and the same pixels on
// well-formed streams and on damaged ones (flipped bits, random codes, codes beyond the
// table, strings cut at the image's end, streams that end early), at any stride and in
// both row orders. Pixel buffers are exactly stride x height, so AddressSanitizer sees any
// write outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/library_state.h"
#include "loaders/gif_lzw.h"
#include "support/gif_builder.h"
#include "zoruvu/win32.h"

namespace {

using gif_test::Bytes;

// The limits the decoder keeps to, written here from its rules rather than taken from it.
constexpr int kLargestCodeBits = 12;       // codes never grow past 12 bits
constexpr int kTableEnd = 5120;            // adding the entry that makes the next code 5120 fails
constexpr size_t kLongestString = 5121;    // a longer string only comes from a table that loops
constexpr uint8_t kUntouched = 0xCD;       // what the pixel buffers hold before a decode

// The image's rows in the order the data gives them: top to bottom, or the four passes of
// an interlaced image.
std::vector<int> rows_in_data_order(int height, bool interlaced) {
  if (interlaced) return gif_test::interlaced_row_order(height);
  std::vector<int> rows;
  for (int r = 0; r < height; ++r) rows.push_back(r);
  return rows;
}

// GIF LZW from the format's rules: codes least significant bit first, growing from
// min_code_size + 1 bits; the clear code restarts the table, the end code ends the image;
// every code after the first adds the entry {previous code, first pixel of this string}; a
// code not yet in the table stands for the previous string and its own first pixel. The
// table is prefix codes and suffix pixels, started from `tables` (what the decoder's
// thread block holds, which a damaged stream can reach). Strings are built whole, not on a
// stack. Returns the bits consumed, or 0 when the data ends before the image is complete or
// a limit above is passed; after an early end code the image's remaining pixels are zero,
// and a string cut at the image's end gives its last pixels. The padding after each row is
// never written.
int reference_decode(Bytes tables, const Bytes& codes, size_t code_bytes, Bytes& pixels,
                     int min_code_size, int stride, int width, int height, bool interlaced) {
  auto* prefix = reinterpret_cast<uint16_t*>(tables.data() + zoruvu::kLzwPrefixOffset);
  uint8_t* suffix = tables.data() + zoruvu::kLzwSuffixOffset;
  const int clear = 1 << min_code_size, end = clear + 1;
  int size = min_code_size + 1, next = clear + 2, previous = clear;
  uint64_t bit = 0;
  const std::vector<int> rows = rows_in_data_order(height, interlaced);
  const size_t total = static_cast<size_t>(width) * height;
  size_t written = 0;
  auto put = [&](uint8_t value) {
    pixels[static_cast<size_t>(rows[written / width]) * stride + written % width] = value;
    ++written;
  };
  // The string of a table code, first pixel first; empty when it would be too long.
  auto string_of = [&](int code, Bytes* out) {
    out->clear();
    while (code >= clear + 2) {
      if (out->size() >= kLongestString) return false;
      out->push_back(suffix[code]);
      code = prefix[code];
    }
    out->push_back(static_cast<uint8_t>(code));
    std::reverse(out->begin(), out->end());
    return out->size() <= kLongestString;
  };
  Bytes string;
  while (written < total) {
    uint32_t value = 0;
    for (int i = 0; i < size; ++i, ++bit) {
      if (bit >= code_bytes * 8) return 0;  // the data ends inside the image
      value |= static_cast<uint32_t>((codes[bit / 8] >> (bit % 8)) & 1) << i;
    }
    const int code = static_cast<int>(value);
    if (code == end) {
      while (written < total) put(0);
      break;
    }
    if (code == clear) {
      size = min_code_size + 1, next = clear + 2, previous = clear;
      continue;
    }
    if (code < next) {
      if (!string_of(code, &string)) return 0;
    } else {
      if (!string_of(previous, &string)) return 0;
      string.push_back(string.front());
      if (string.size() > kLongestString) return 0;
    }
    if (previous != clear) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = string.front();
      if (++next == kTableEnd) return 0;
      if (next >= (1 << size) && size < kLargestCodeBits) ++size;
    }
    previous = code;
    // A string longer than what the image still needs gives its last pixels (the rule the
    // decoder documents for data that codes more pixels than the image has).
    const size_t n = std::min(string.size(), total - written);
    for (size_t i = string.size() - n; i < string.size(); ++i) put(string[i]);
  }
  return static_cast<int>(bit);
}

// The prefix and suffix tables the decoder will start from on this thread.
Bytes thread_tables() {
  Bytes tables(zoruvu::kLzwScratchBytes, 0);
  if (DecoderTlsIndex != TLS_OUT_OF_INDEXES) {
    if (const void* block = TlsGetValue(DecoderTlsIndex)) {
      std::memcpy(tables.data(), block, tables.size());
    }
  }
  return tables;
}

struct Image {
  int min_code_size, stride, width, height;
  bool interlaced;
};

void expect_same_as_reference(const Bytes& codes, const Image& im, const char* kind, int run) {
  Bytes data = codes;
  data.resize(codes.size() + zoruvu::kLzwSpareBytes, 0);
  const size_t n = static_cast<size_t>(im.stride) * im.height;
  Bytes expected(n, kUntouched);
  const int expected_result = reference_decode(thread_tables(), data, codes.size(), expected,
                                               im.min_code_size, im.stride, im.width, im.height,
                                               im.interlaced);
  std::vector<uint8_t> pixels(n, kUntouched);
  const int result = zoruvu::GifLzwDecode(data.data(), codes.size(), pixels.data(),
                                          im.min_code_size, im.stride, im.width, im.height,
                                          im.interlaced);
  const std::string where = std::string(kind) + " run " + std::to_string(run) + ": " +
                            std::to_string(im.width) + "x" + std::to_string(im.height) +
                            " stride " + std::to_string(im.stride) + " min code size " +
                            std::to_string(im.min_code_size) + (im.interlaced ? " interlaced" : "");
  ASSERT_EQ(result, expected_result) << where;
  if (result == 0) return;
  for (size_t i = 0; i < n; ++i) {
    ASSERT_EQ(pixels[i], expected[i]) << where << ": row " << i / im.stride << ", column "
                                      << i % im.stride;
  }
}

Image random_image(std::mt19937& random, int min_code_size) {
  Image im;
  im.min_code_size = min_code_size;
  im.width = 1 + static_cast<int>(random() % 90);
  im.height = 1 + static_cast<int>(random() % 24);
  im.stride = ((im.width + 3) & ~3) + 4 * static_cast<int>(random() % 2);
  im.interlaced = random() % 2 == 0;
  return im;
}

// Runs of repeats as well as noise, so strings of every length up to a few hundred arise.
Bytes random_indices(std::mt19937& random, size_t count, int colours) {
  Bytes out(count);
  const int repeat = static_cast<int>(random() % 4);  // 0: noise, 3: long runs
  for (size_t i = 0; i < count; ++i) {
    const bool same = i > 0 && static_cast<int>(random() % 4) < repeat;
    out[i] = same ? out[i - 1] : static_cast<uint8_t>(random() % colours);
  }
  return out;
}

TEST(GifLzwEquivalence, WellFormedStreamsOfEveryShape) {
  std::mt19937 random(1222);
  for (int run = 0; run < 1500; ++run) {
    const int min_code_size = 2 + static_cast<int>(random() % 7);
    Image im = random_image(random, min_code_size);
    // The stream holds the image's pixels, fewer (an early end code) or more (cut off).
    const size_t pixels = static_cast<size_t>(im.width) * im.height;
    const size_t count = run % 3 == 0 ? pixels : 1 + random() % (pixels * 2);
    const Bytes codes = gif_test::lzw_encode(
        random_indices(random, count, 1 << min_code_size), min_code_size);
    expect_same_as_reference(codes, im, "well-formed", run);
  }
}

TEST(GifLzwEquivalence, LongStringsAcrossRowEnds) {
  // Long runs of one colour make strings of hundreds of pixels that start near row ends,
  // cross them and repeat the previous string.
  std::mt19937 random(31);
  for (int run = 0; run < 300; ++run) {
    Image im = random_image(random, 2 + static_cast<int>(random() % 3));
    im.width = 1 + static_cast<int>(random() % 300);
    im.stride = (im.width + 3) & ~3;
    im.height = 1 + static_cast<int>(random() % 40);
    Bytes indices(static_cast<size_t>(im.width) * im.height);
    for (size_t i = 0; i < indices.size(); ++i) {
      indices[i] = static_cast<uint8_t>((i / (1 + run % 97)) % 3 == 0 ? 1 : random() % 2);
    }
    expect_same_as_reference(gif_test::lzw_encode(indices, im.min_code_size), im, "long", run);
  }
}

TEST(GifLzwEquivalence, RunsCutAtTheImageEnd) {
  // A run of one colour codes as a chain of next free codes, each one pixel longer: the
  // image's end cuts one of them, short or long, at every possible place.
  for (int pixels = 1; pixels <= 140; ++pixels) {
    for (int run : {pixels + 1, pixels + 9, 3 * pixels}) {
      const Image im{2, (pixels + 3) & ~3, pixels, 1, false};
      expect_same_as_reference(gif_test::lzw_encode(Bytes(static_cast<size_t>(run), 3), 2), im,
                               "run", run);
    }
  }
}

// A code beyond the table sends the decoder to the walk of the prefix chains, which then
// takes every later code: literals that each add an entry grow the table from there through
// every code size to 12 bits, and on until the table is full, which fails the image.
TEST(GifLzwEquivalence, WalkedStreamsGrowThroughEveryCodeSize) {
  for (const int min_code_size : {2, 5, 8}) {
    for (const int last_entry : {600, 2100, 3000, zoruvu::kLzwTableEntries}) {
      const int clear = 1 << min_code_size;
      gif_test::CodeWriter w;
      int size = min_code_size + 1, next = clear + 2;
      auto put = [&](int code) {
        w.put(code, size);
        if (++next >= (1 << size) && size < kLargestCodeBits) ++size;
      };
      w.put(clear, size);
      w.put(1, size);  // the first literal makes no entry
      put(next + 5);   // beyond the table
      for (int k = 0; next < last_entry; ++k) put(k % clear);
      w.put(clear + 1, size);
      const Image im{min_code_size, 96, 96, 64, false};
      expect_same_as_reference(w.bytes(), im, "walked", last_entry);
    }
  }
}

TEST(GifLzwEquivalence, DamagedStreams) {
  std::mt19937 random(2026);
  for (int run = 0; run < 3000; ++run) {
    const int min_code_size = static_cast<int>(random() % (zoruvu::kLzwMaxMinCodeSize + 1));
    const Image im = random_image(random, min_code_size);
    const int colours = 1 << (min_code_size < 8 ? min_code_size : 8);
    Bytes codes = gif_test::lzw_encode(random_indices(random, 1 + random() % 3000, colours),
                                       min_code_size);
    if (run % 4 == 0) {
      for (uint8_t& b : codes) b = static_cast<uint8_t>(random());  // codes of any value
    } else {
      const int flips = 1 + static_cast<int>(random() % 6);
      for (int i = 0; i < flips; ++i) codes[random() % codes.size()] ^= 1u << (random() % 8);
    }
    if (run % 5 == 0) codes.resize(random() % (codes.size() + 1));
    expect_same_as_reference(codes, im, "damaged", run);
  }
}

}  // namespace
