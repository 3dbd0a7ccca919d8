// The narrow row kernels compiled for AVX2, and the choice between them and the portable
// ones, made once per call.
#pragma once

#include <cstddef>
#include <type_traits>

#include "blit/narrow_rows.h"

namespace zoruvu {

// True when the processor has AVX2 and tests or benchmarks have not asked for the
// portable kernels.
bool effect_avx2_enabled();
// Test hook: true forces the portable kernels (also when AVX2 is there).
void force_portable_effect_rows(bool portable);

// Instantiated for (2, PixelRGB16), (3, PixelRGB32) and (4, PixelRGB32): the pairs a
// destination and a picture of the same masks can form.
template <int Bytes, class Entry>
void translucent_row_avx2(std::byte* dst, const Entry* colours, int n, const NarrowLayout& L,
                          uint32_t t);
template <int Bytes, class Entry>
void crystal_row_avx2(std::byte* dst, const Entry* colours, const uint32_t* weights, int n,
                      const NarrowLayout& L);
template <int Bytes, class Entry>
void black_scale_row_avx2(std::byte* dst, const Entry* colours, const ChannelWeights* weights,
                          int n, const NarrowLayout& L);
// The lighting blends of 16-bit pixels in u16 lanes (lighting_lanes16_avx2.cpp): the
// reference's pixels for any colour entries and weight words, with any narrow layout.
void crystal_row16_avx2(std::byte* dst, const PixelRGB16* colours, const uint32_t* weights,
                        int n, const NarrowLayout& L);
void black_scale_row16_avx2(std::byte* dst, const PixelRGB16* colours,
                            const ChannelWeights* weights, int n, const NarrowLayout& L);
void multiply_row16_avx2(std::byte* dst, const ChannelWeights* weights, int n,
                         const NarrowLayout& L);
template <int Bytes>
void multiply_row_avx2(std::byte* dst, const ChannelWeights* weights, int n,
                       const NarrowLayout& L);

template <int Bytes, class Entry>
constexpr bool has_avx2_rows() {
  return (Bytes == 2) == std::is_same_v<Entry, PixelRGB16>;
}

}  // namespace zoruvu
