// Lane arithmetic of the lighting blends with AVX2 that gives the reference's channel for
// any weight word and any colour component a host may have written into the tables, shared
// by the row kernels and the masked span kernels. Only for files built with AVX2.
//
// The reference is ((((D AND M) * w) >> 8) + e) AND M at 64 bits (multiply: without e), M =
// max << s a run of at most 8 bits. Only the sum's bits below s + width (at most s + 8)
// reach the channel. With d = (D >> s) AND max and P = d * w, (D AND M) * w = P << s, so
//
//   s <= 8:  kept = P >> (8 - s), whose bits below 8 + s are bits 8 - s ... 15 of P;
//   s > 8:   kept = P << (s - 8), whose bits below 8 + s are bits 0 ... 15 of P.
//
// Either way only P mod 2^16 = (d * (w mod 2^16)) mod 2^16 counts: the 16-bit product of the
// lanes. Adding the whole component and masking with M then gives the channel, inside its
// mask or not; the channels are formed apart and ORed, as the reference does, so masks may
// even overlap.
#pragma once

#include <immintrin.h>

#include "blit/narrow_rows.h"

namespace zoruvu::avx2 {

// ---- 16-bit pixels: sixteen u16 lanes ----

// With a = min(s, 8), the pixel shifted down by a and masked to the channel's field is
// d << (s - a); the 16-bit product is then (P << (s - a)) mod 2^16, and shifting it down by
// 8 - a gives kept's bits below 16. Bits at 16 or above give 0 in the lanes, as they give
// nothing of a 16-bit pixel in the reference.
struct ChannelLanes16 {
  __m128i down, kept_down;
  __m256i field, mask;
  explicit ChannelLanes16(const ChannelLayout& c)
      : down(_mm_cvtsi32_si128(static_cast<int>(c.shift < 8 ? c.shift : 8))),
        kept_down(_mm_cvtsi32_si128(static_cast<int>(c.shift < 8 ? 8 - c.shift : 0))),
        field(_mm256_set1_epi16(static_cast<short>(c.shift < 8 ? c.max : c.max << (c.shift - 8)))),
        mask(_mm256_set1_epi16(static_cast<short>(c.shift < 16 ? c.max << c.shift : 0))) {}
};

struct Lanes16 {
  ChannelLanes16 r, g, b;
  explicit Lanes16(const NarrowLayout& L) : r(L.r), g(L.g), b(L.b) {}
};

// (((D >> a) AND field) * w) >> (8 - a) in 16 bits: kept, modulo what reaches the channel.
inline __m256i kept_lanes16(__m256i pixels, __m256i w, const ChannelLanes16& c) {
  const __m256i d = _mm256_and_si256(_mm256_srl_epi16(pixels, c.down), c.field);
  return _mm256_srl_epi16(_mm256_mullo_epi16(d, w), c.kept_down);
}

inline __m256i lighten_lanes16(__m256i pixels, __m256i w, __m256i e, const ChannelLanes16& c) {
  return _mm256_and_si256(_mm256_add_epi16(kept_lanes16(pixels, w, c), e), c.mask);
}

inline __m256i multiply_lanes16(__m256i pixels, __m256i w, const ChannelLanes16& c) {
  return _mm256_and_si256(kept_lanes16(pixels, w, c), c.mask);
}

// Sixteen u32 weights, given as two registers of eight, as the low 16 bits of each in u16
// lanes in pixel order.
inline __m256i low_weights16(__m256i first, __m256i second) {
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  return _mm256_permute4x64_epi64(
      _mm256_packus_epi32(_mm256_and_si256(first, low), _mm256_and_si256(second, low)), 0xD8);
}

// ---- 32-bit pixels: eight u32 lanes ----

// q = d * w mod 2^16 (the 16-bit product of the low halves, d being below 2^8, the high
// halves giving 0), then kept = (q >> down) << up with down = 8 - min(s, 8) and
// up = max(s, 8) - 8.
struct ChannelLanes32 {
  __m128i shift, down, up;
  __m256i max, mask;
  explicit ChannelLanes32(const ChannelLayout& c)
      : shift(_mm_cvtsi32_si128(static_cast<int>(c.shift))),
        down(_mm_cvtsi32_si128(static_cast<int>(c.shift < 8 ? 8 - c.shift : 0))),
        up(_mm_cvtsi32_si128(static_cast<int>(c.shift > 8 ? c.shift - 8 : 0))),
        max(_mm256_set1_epi32(static_cast<int>(c.max))),
        mask(_mm256_set1_epi32(static_cast<int>(c.max << c.shift))) {}
};

struct Lanes32 {
  ChannelLanes32 r, g, b;
  explicit Lanes32(const NarrowLayout& L) : r(L.r), g(L.g), b(L.b) {}
};

inline __m256i kept_lanes32(__m256i d, __m256i w, const ChannelLanes32& c) {
  const __m256i q = _mm256_mullo_epi16(_mm256_and_si256(_mm256_srl_epi32(d, c.shift), c.max), w);
  return _mm256_sll_epi32(_mm256_srl_epi32(q, c.down), c.up);
}

inline __m256i lighten_lanes32(__m256i d, __m256i w, __m256i e, const ChannelLanes32& c) {
  return _mm256_and_si256(_mm256_add_epi32(kept_lanes32(d, w, c), e), c.mask);
}

inline __m256i multiply_lanes32(__m256i d, __m256i w, const ChannelLanes32& c) {
  return _mm256_and_si256(kept_lanes32(d, w, c), c.mask);
}

}  // namespace zoruvu::avx2
