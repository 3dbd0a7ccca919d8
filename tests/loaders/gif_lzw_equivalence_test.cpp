// The decoder against a plain reference: the prefix-chain walk onto a stack for every code,
// pixel by pixel into the image. Both must give the same result and the same pixels on
// well-formed streams and on damaged ones (flipped bits, random codes, codes beyond the
// table, strings cut at the image's end, streams that end early), at any stride and in
// both row orders. Pixel buffers are exactly stride x height, so AddressSanitizer sees any
// write outside them.
#include <gtest/gtest.h>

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

// The decoding algorithm one step at a time, on its own copy of the prefix and suffix
// tables (stale entries included, as the decoder's thread block holds them).
int reference_decode(Bytes tables, const Bytes& codes, size_t code_bytes, Bytes& pixels,
                     int min_code_size, int stride, int width, int height, bool interlaced) {
  auto* prefix = reinterpret_cast<uint16_t*>(tables.data() + zoruvu::kLzwPrefixOffset);
  uint8_t* suffix = tables.data() + zoruvu::kLzwSuffixOffset;
  uint8_t* stack = tables.data() + zoruvu::kLzwStackOffset;
  const int clear = 1 << min_code_size, end = clear + 1;
  int size = min_code_size + 1, next = clear + 2, previous = clear;
  uint64_t bit = 0;
  int column = 0, row = 0;
  const int64_t total = static_cast<int64_t>(width) * height;
  int64_t written = 0;
  while (written < total) {
    if (bit + size > code_bytes * 8) return 0;
    uint32_t word;
    std::memcpy(&word, codes.data() + (bit >> 3), 4);
    const int code = static_cast<int>((word >> (bit & 7)) & ((1u << size) - 1));
    bit += size;
    if (code == end) break;
    if (code == clear) {
      size = min_code_size + 1, next = clear + 2, previous = clear;
      continue;
    }
    int current = code < next ? code : previous;
    int depth = code < next ? 0 : 1;
    while (current >= clear + 2) {
      if (depth > zoruvu::kLzwMaxDepth) return 0;
      stack[depth++] = suffix[current];
      current = prefix[current];
    }
    if (depth > zoruvu::kLzwMaxDepth) return 0;
    stack[depth++] = static_cast<uint8_t>(current);
    if (code >= next) stack[0] = static_cast<uint8_t>(current);
    if (previous != clear) {
      prefix[next] = static_cast<uint16_t>(previous);
      suffix[next] = static_cast<uint8_t>(current);
      if (++next == zoruvu::kLzwTableEntries) return 0;
      if (next >= (1 << size) && size < 12) ++size;
    }
    previous = code;
    const int n = depth > total - written ? static_cast<int>(total - written) : depth;
    for (int i = n - 1; i >= 0; --i) {
      if (column == width) {
        row = zoruvu::next_gif_row(row, height, interlaced);
        column = 0;
      }
      pixels[static_cast<size_t>(row) * stride + column++] = stack[i];
    }
    written += n;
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
  Bytes expected(n, 0);
  const int expected_result = reference_decode(thread_tables(), data, codes.size(), expected,
                                               im.min_code_size, im.stride, im.width, im.height,
                                               im.interlaced);
  std::vector<uint8_t> pixels(n, 0);
  const int result = zoruvu::GifLzwDecode(data.data(), codes.size(), pixels.data(),
                                          im.min_code_size, im.stride, im.width, im.height,
                                          im.interlaced);
  const std::string where = std::string(kind) + " run " + std::to_string(run) + ": " +
                            std::to_string(im.width) + "x" + std::to_string(im.height) +
                            " stride " + std::to_string(im.stride) + " min code size " +
                            std::to_string(im.min_code_size) + (im.interlaced ? " interlaced" : "");
  ASSERT_EQ(result, expected_result) << where;
  if (result != 0) ASSERT_EQ(Bytes(pixels.begin(), pixels.end()), expected) << where;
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
