// The X-8-8-8 to 5-6-5, 5-5-5 and X-8-8-8 converters of fast_rows.cpp with AVX2, sixteen
// (eight) pixels a step: each channel's top bits shifted into place and masked, which is
// what the portable converter computes pixel by pixel; the last pixels by this file's own
// loop.
//   5-6-5: (p >> 8) & 0xF800 | (p >> 5) & 0x07E0 | (p >> 3) & 0x001F
//   5-5-5: (p >> 9) & 0x7C00 | (p >> 6) & 0x03E0 | (p >> 3) & 0x001F
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "gdi/fast_rows.h"

namespace zp::gdi {
namespace {

template <int RedShift, uint32_t RedMask, int GreenShift, uint32_t GreenMask>
struct Pack16 {
  static uint16_t pixel(uint32_t p) {
    return static_cast<uint16_t>(((p >> RedShift) & RedMask) | ((p >> GreenShift) & GreenMask) |
                                 ((p >> 3) & 0x1Fu));
  }
  static __m256i lanes(__m256i p) {
    const __m256i r = _mm256_and_si256(_mm256_srli_epi32(p, RedShift), _mm256_set1_epi32(RedMask));
    const __m256i g = _mm256_and_si256(_mm256_srli_epi32(p, GreenShift), _mm256_set1_epi32(GreenMask));
    const __m256i b = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x1F));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
  }
};

using To565 = Pack16<8, 0xF800, 5, 0x07E0>;
using To555 = Pack16<9, 0x7C00, 6, 0x03E0>;

template <class Pack>
void xrgb32_to_16(const BYTE* src, BYTE* dst, int count) {
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i a = Pack::lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i)));
    const __m256i b = Pack::lanes(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i + 32)));
    // Lanes hold values below 2^16, so the saturating pack keeps them; it interleaves the
    // 128-bit halves, which the permute puts back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i), packed);
  }
  for (; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, src + 4 * i, 4);
    const uint16_t v = Pack::pixel(p);
    std::memcpy(dst + 2 * i, &v, 2);
  }
}

// X-8-8-8 to X-8-8-8: the pixel with its fourth byte cleared.
void xrgb32_to_32(const BYTE* src, BYTE* dst, int count) {
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 4 * i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 4 * i), _mm256_and_si256(p, rgb));
  }
  for (; i < count; ++i) {
    uint32_t p;
    std::memcpy(&p, src + 4 * i, 4);
    p &= 0x00FFFFFFu;
    std::memcpy(dst + 4 * i, &p, 4);
  }
}

}  // namespace

FastRowFn xrgb32_to_32_avx2() { return xrgb32_to_32; }
FastRowFn xrgb32_to_565_avx2() { return xrgb32_to_16<To565>; }
FastRowFn xrgb32_to_555_avx2() { return xrgb32_to_16<To555>; }

}  // namespace zp::gdi
