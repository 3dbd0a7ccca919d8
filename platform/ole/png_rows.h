// PNG rows of 8-bit R, G, B bytes into the image's words, 0xFFRRGGBB: what libpng's BGR and
// filler transformations make of them, written by the decoder itself because libpng's run
// pixel by pixel (a twelfth of a 640 x 480 picture's decoding). Vector shuffles where the
// CPU has AVX2; the portable loop otherwise and for the last pixels.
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

// One pixel: R, G, B bytes to 0xFFRRGGBB.
inline uint32_t rgb_word(const BYTE* p) {
  return 0xFF000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

}  // namespace zp::ole
