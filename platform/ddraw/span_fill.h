// Colour fills of one row of pixels: the portable fill (fill_row in pixel_rows.h, the
// reference) and a fill by 32-byte stores for 2- and 4-byte pixels, which the colour-fill
// Blt takes where the CPU has AVX2 (a full-screen clear moves twice as many bytes a cycle
// as with the 16-byte stores of the portable loop).
#pragma once

#include <cstdint>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

// Fills `n` pixels of `bytes_per_pixel` (1 to 4) from `dst` with `value`.
using FillRow = void (*)(BYTE* dst, int n, DWORD value);

// Only on CPUs with AVX2; 2- and 4-byte pixels.
void fill_row_avx2_16(BYTE* dst, int n, DWORD value);
void fill_row_avx2_32(BYTE* dst, int n, DWORD value);

// The fill a colour-fill Blt takes for this pixel size on this CPU.
FillRow chosen_fill_row(int bytes_per_pixel);

}  // namespace zp::ddraw
