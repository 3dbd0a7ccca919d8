// Lane arithmetic of the narrow translucent kernels with AVX2 (see narrow_rows.h for why it
// equals the reference): each function does one channel of the blend on every lane, every
// intermediate below 2^16. Shared by the row kernels and the masked span kernels; only for
// files built with AVX2. The lighting blends have theirs in lighting_lanes_avx2.h.
#pragma once

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "blit/narrow_rows.h"

namespace zoruvu::avx2 {

// ---- 16-bit pixels: eight u16 lanes ----

struct Layout16 {
  __m128i shift_r, shift_g, shift_b;
  __m128i max_r, max_g, max_b;
  explicit Layout16(const NarrowLayout& L)
      : shift_r(_mm_cvtsi32_si128(static_cast<int>(L.r.shift))),
        shift_g(_mm_cvtsi32_si128(static_cast<int>(L.g.shift))),
        shift_b(_mm_cvtsi32_si128(static_cast<int>(L.b.shift))),
        max_r(_mm_set1_epi16(static_cast<short>(L.r.max))),
        max_g(_mm_set1_epi16(static_cast<short>(L.g.max))),
        max_b(_mm_set1_epi16(static_cast<short>(L.b.max))) {}
};

inline __m128i down16(__m128i v, __m128i shift, __m128i max) {
  return _mm_and_si128(_mm_srl_epi16(v, shift), max);
}

// (S >> 8) << shift with S = d * T + e' * P.
inline __m128i mix16(__m128i d, __m128i e, __m128i shift, __m128i max, __m128i t, __m128i p) {
  const __m128i s = _mm_add_epi16(_mm_mullo_epi16(down16(d, shift, max), t),
                                  _mm_mullo_epi16(_mm_srl_epi16(e, shift), p));
  return _mm_sll_epi16(_mm_srli_epi16(s, 8), shift);
}

inline __m128i load16(const std::byte* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16(std::byte* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// ---- 32-bit pixels: eight u32 lanes, values in their low 16 bits ----

struct Layout32 {
  __m128i shift_r, shift_g, shift_b;
  __m256i max_r, max_g, max_b;
  explicit Layout32(const NarrowLayout& L)
      : shift_r(_mm_cvtsi32_si128(static_cast<int>(L.r.shift))),
        shift_g(_mm_cvtsi32_si128(static_cast<int>(L.g.shift))),
        shift_b(_mm_cvtsi32_si128(static_cast<int>(L.b.shift))),
        max_r(_mm256_set1_epi32(static_cast<int>(L.r.max))),
        max_g(_mm256_set1_epi32(static_cast<int>(L.g.max))),
        max_b(_mm256_set1_epi32(static_cast<int>(L.b.max))) {}
};

inline __m256i down32(__m256i v, __m128i shift, __m256i max) {
  return _mm256_and_si256(_mm256_srl_epi32(v, shift), max);
}

// The products stay below 2^16 and the high half of every lane is 0 on both sides, so the
// 16-bit multiplication is the 32-bit one.
inline __m256i mix32(__m256i d, __m256i e, __m128i shift, __m256i max, __m256i t, __m256i p) {
  const __m256i s = _mm256_add_epi32(_mm256_mullo_epi16(down32(d, shift, max), t),
                                     _mm256_mullo_epi16(_mm256_srl_epi32(e, shift), p));
  return _mm256_sll_epi32(_mm256_srli_epi32(s, 8), shift);
}

inline __m256i load32(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store32(std::byte* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline const uint32_t* words(const void* p) { return static_cast<const uint32_t*>(p); }

// ---- Sixteen u16 lanes in one 256-bit register ----

// Sixteen u16 lanes: (S >> 8) << shift with S = d * T + e' * P.
inline __m256i mix16x2(__m256i d, __m256i e, __m128i shift, __m256i max, __m256i t, __m256i p) {
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi16(d, shift), max);
  const __m256i s = _mm256_add_epi16(_mm256_mullo_epi16(dc, t),
                                     _mm256_mullo_epi16(_mm256_srl_epi16(e, shift), p));
  return _mm256_sll_epi16(_mm256_srli_epi16(s, 8), shift);
}

struct Masks16x2 {
  __m256i r, g, b;
  explicit Masks16x2(const NarrowLayout& L)
      : r(_mm256_set1_epi16(static_cast<short>(L.r.max))),
        g(_mm256_set1_epi16(static_cast<short>(L.g.max))),
        b(_mm256_set1_epi16(static_cast<short>(L.b.max))) {}
};

// One channel of mix16x2 with the 5-6-5 shift and width as constants: the shifts by 0 and
// the mask of the top channel, which keeps every bit, fall away; the lanes are the same.
template <int Shift, int Max>
inline __m256i mix565(__m256i d, __m256i e, __m256i t, __m256i p) {
  __m256i dc = Shift > 0 ? _mm256_srli_epi16(d, Shift) : d;
  if constexpr (Shift != 11) dc = _mm256_and_si256(dc, _mm256_set1_epi16(Max));
  const __m256i ec = Shift > 0 ? _mm256_srli_epi16(e, Shift) : e;
  const __m256i v = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dc, t), _mm256_mullo_epi16(ec, p)), 8);
  return Shift > 0 ? _mm256_slli_epi16(v, Shift) : v;
}

// The translucent blend of sixteen 5-6-5 pixels with their entries' channels.
inline __m256i mix565_pixels(__m256i d, __m256i r, __m256i g, __m256i b, __m256i t, __m256i p) {
  return _mm256_or_si256(_mm256_or_si256(mix565<11, 0x1F>(d, r, t, p), mix565<5, 0x3F>(d, g, t, p)),
                         mix565<0, 0x1F>(d, b, t, p));
}

constexpr bool is_rgb565(const NarrowLayout& L) {
  return L.r.shift == 11 && L.r.max == 0x1F && L.g.shift == 5 && L.g.max == 0x3F &&
         L.b.shift == 0 && L.b.max == 0x1F;
}

constexpr bool is_rgb888(const NarrowLayout& L) {
  return L.r.shift == 16 && L.r.max == 0xFF && L.g.shift == 8 && L.g.max == 0xFF &&
         L.b.shift == 0 && L.b.max == 0xFF;
}

}  // namespace zoruvu::avx2
