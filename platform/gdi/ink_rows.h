// The row kernel of composed text lines: the text colour wherever the line's mask has ink,
// the destination elsewhere. It is written once as a select, which the compiler vectorises;
// the AVX2 build of the same body (ink_rows_avx2.cpp) is chosen when the CPU has it, and
// gives the same bytes.
#pragma once

#include <cstdint>

#include "gdi/pixel_format.h"

namespace zp::gdi {

// count pixels of `Bytes` bytes from `row`; mask holds one byte a pixel, non-zero = ink.
using InkRowFn = void (*)(BYTE* row, const uint8_t* mask, int64_t count, uint32_t value);

// The kernel for 1, 2, 3 or 4 bytes a pixel.
InkRowFn choose_ink_row(int bytes);

// Tests: keep to the portable kernels (true) or choose by the CPU again (false).
void set_ink_rows_portable_only(bool portable_only);

// Inlined into each build's own wrappers, so that no out-of-line copy of one build is
// shared with the other.
template <int Bytes>
[[gnu::always_inline]] inline void ink_row_body(BYTE* row, const uint8_t* mask, int64_t count, uint32_t value) {
  for (int64_t i = 0; i < count; ++i) {
    BYTE* p = row + i * Bytes;
    PixelStore<Bytes>::store(p, mask[i] ? value : PixelStore<Bytes>::load(p));
  }
}

InkRowFn ink_row_avx2(int bytes);

}  // namespace zp::gdi
