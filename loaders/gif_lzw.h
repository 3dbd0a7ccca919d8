// The library's own GIF LZW decoder.
//
// Codes are packed least significant bit first. The decoder keeps a prefix and a suffix
// table, and beside them each code's whole string (its first 8 pixels, its length and a
// place in the image where it already lies), so most strings go down in one or two 8-byte
// copies; longer ones are copied from that place or built on a small stack (last pixel
// first) from the prefix chain, and so is every string of a damaged stream whose codes run
// ahead of the table. Pixels go row by row at a given stride, in plain or interlaced row
// order. The tables live in one scratch block per thread, kept in the DecoderTlsIndex slot
// from a thread's first decode until the thread ends, so decoding allocates nothing after
// the first image.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zoruvu {

// Layout of the per-thread scratch block: 5120 u16 prefixes, 5120 u8 suffixes, then the
// output stack, 20482 bytes in all.
constexpr int kLzwTableEntries = 5120;
constexpr size_t kLzwPrefixOffset = 0;
constexpr size_t kLzwSuffixOffset = 10240;
constexpr size_t kLzwStackOffset = 15360;
constexpr size_t kLzwScratchBytes = 20482;
// After those tables, at an 8-byte boundary, the decoder keeps each code's whole string
// (first pixels, length and an earlier place in the image) for codes up to 12 bits.
constexpr int kLzwStringCodes = 4096;
constexpr size_t kLzwStringTableOffset = (kLzwScratchBytes + 7) & ~size_t{7};
constexpr size_t kLzwBlockBytes = kLzwStringTableOffset + kLzwStringCodes * (8 + 4 + 2);
// Deepest stack index a string may use; a deeper string can only come from a table that
// loops, and fails the decode.
constexpr int kLzwMaxDepth = 5120;

// Larger minimum code sizes would put the clear code beyond the tables.
constexpr int kLzwMaxMinCodeSize = 11;

// Every code is read as one unaligned 32-bit load, so the code data must be followed by
// this many readable bytes (their values do not matter).
constexpr size_t kLzwSpareBytes = 4;

// The row after `row` in GIF row order. Without interlace that is row + 1. With interlace
// the four passes are rows 0, 8, 16, ...; 4, 12, ...; 2, 6, 10, ...; 1, 3, 5, ...; when a
// pass runs off the image the first row of the next pass inside the image follows. Returns
// `height` when no row is left.
constexpr int next_gif_row(int row, int height, bool interlaced) {
  if (!interlaced) return row + 1;
  auto first_inside = [height](int a, int b, int c) {
    if (a < height) return a;
    if (b < height) return b;
    if (c < height) return c;
    return height;
  };
  if (row % 8 == 0) return row + 8 < height ? row + 8 : first_inside(4, 2, 1);
  if (row % 4 == 0) return row + 8 < height ? row + 8 : first_inside(2, 1, height);
  if (row % 2 == 0) return row + 4 < height ? row + 4 : first_inside(1, height, height);
  return row + 2 < height ? row + 2 : height;
}

// Decodes `code_bytes` bytes of joined code data (followed by kLzwSpareBytes readable
// bytes) into `pixels`, which holds `height` rows of `stride` bytes; width <= stride.
// Returns the number of code bits consumed (above 0), or 0 on failure: no scratch block,
// an image without pixels, a minimum code size above 11, a stride below the width, a
// string deeper than the stack, the next free code reaching 5120, or code data that ends
// before the image is complete (nothing beyond `code_bytes` is read as a code). Pixels are
// written only inside the width x height area. When the end code comes before the image is
// full, the pixels after the last one decoded are set to zero; the stride's padding after
// each row is never touched. After a failure the buffer holds no useful pixels.
int GifLzwDecode(const uint8_t* codes, size_t code_bytes, uint8_t* pixels, int min_code_size,
                 int stride, int width, int height, bool interlaced);

}  // namespace zoruvu
