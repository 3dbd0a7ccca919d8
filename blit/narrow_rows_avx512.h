// The narrow row kernels compiled for AVX-512 (processor_has_avx512); each gives the bytes
// of its portable twin in narrow_rows.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blit/narrow_rows.h"

namespace zoruvu {

// The translucent row of 16-bit pixels with any narrow layout, any width.
void translucent_row16_avx512(std::byte* dst, const PixelRGB16* colours, int n,
                              const NarrowLayout& L, uint32_t t);

// The translucent row of 32-bit pixels with any narrow layout, any width.
void translucent_row32_avx512(std::byte* dst, const PixelRGB32* colours, int n,
                              const NarrowLayout& L, uint32_t t);

// True when the processor has AVX-512 and no test asked for the AVX2 or portable kernels.
bool effect_avx512_enabled();
// Test hook: true keeps the effect rows off the AVX-512 kernels.
void force_avx2_effect_rows(bool avx2);

}  // namespace zoruvu
