// PNG rows as stored into the image's words, 0xFFRRGGBB, written by the decoder itself
// because libpng's transformations run pixel by pixel, several passes over every row (a
// twelfth of decoding a 640 x 480 RGB picture, three quarters of a palette one):
// - 8-bit R, G, B bytes: what libpng's BGR and filler transformations make of them. Vector
//   shuffles where the CPU has AVX2; the portable loop otherwise and for the last pixels.
// - palette indices and grey levels of up to 8 bits, one byte a pixel (libpng unpacks
//   smaller ones): each a look-up in a table of the words libpng's expansions give.
#pragma once

#include <cstdint>

#include "zoruvu_platform/wintypes.h"

namespace zp::ole {

using RgbRowFn = void (*)(const BYTE* rgb, uint32_t* words, int count);

// The converter for this CPU.
RgbRowFn choose_rgb_row();

// Tests: keep to the portable converter (true) or choose by the CPU again (false).
void set_rgb_rows_portable_only(bool portable_only);

// The portable converter, and the AVX2 one (png_rows_avx2.cpp, only on CPUs with AVX2).
void rgb_row(const BYTE* rgb, uint32_t* words, int count);
RgbRowFn rgb_row_avx2();

// The words of the 256 bytes of an indexed row. A palette index beyond the palette is
// black, as libpng expands it (its palette is 256 entries, cleared past the file's). A grey
// level v of `bits` bits is v * 255 / (2^bits - 1) in every channel: libpng widens 1, 2
// and 4 bits to 8 by repeating them, which is that product.
struct IndexTable {
  uint32_t words[256];
};
IndexTable palette_table(const BYTE* rgb_entries, int count);
IndexTable grey_table(int bits);

// Indexed row to words.
void index_row(const BYTE* indices, const IndexTable& table, uint32_t* words, int count);

// One pixel: R, G, B bytes to 0xFFRRGGBB.
inline uint32_t rgb_word(const BYTE* p) {
  return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

}  // namespace zp::ole
