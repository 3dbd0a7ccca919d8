// Lane arithmetic of the narrow translucent kernels of 32-bit pixels with AVX-512, sixteen
// pixels a step (see narrow_rows.h for why it equals the reference). Shared by the row
// kernels and the masked span kernels; only for files built with AVX-512.
#pragma once

#include "core/avx512_intrinsics.h"

#include <cstdint>

#include "blit/narrow_rows.h"
#include "zoruvu/picture.h"

namespace zoruvu::avx512 {

inline constexpr int kStep32 = 16;

// Word permute indices of one channel: lane k takes word 3k + c of three registers of
// entry words.
struct WordPicks {
  __m512i from_first_two;  // 3k + c, for lanes whose word lies in the first two
  __m512i from_third;      // 3k + c - 32, for the others
  __mmask16 third;
};

inline WordPicks word_picks(int c) {
  alignas(64) int32_t low[kStep32], high[kStep32];
  uint32_t third = 0;
  for (int k = 0; k < kStep32; ++k) {
    const int word = 3 * k + c;
    low[k] = word < 32 ? word : 0;
    high[k] = word >= 32 ? word - 32 : 0;
    if (word >= 32) third |= 1u << k;
  }
  return {_mm512_load_si512(low), _mm512_load_si512(high), static_cast<__mmask16>(third)};
}

struct Entries32 {
  __m512i r, g, b;
};

// 8-8-8 channels are whole bytes: each is (d * T + e * P) >> 8 on the byte; the fourth byte
// (outside the masks) becomes 0.
inline __m512i mix888(__m512i d, __m512i s, __m512i t, __m512i p) {
  const __m512i zero = _mm512_setzero_si512();
  auto half = [&](__m512i dd, __m512i ss) {
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(dd, t), _mm512_mullo_epi16(ss, p)), 8);
  };
  const __m512i lo = half(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(s, zero));
  const __m512i hi = half(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(s, zero));
  return _mm512_and_si512(_mm512_packus_epi16(lo, hi), _mm512_set1_epi32(0x00FFFFFF));
}

// One channel in 32-bit lanes, values in their low 16 bits: the products stay below 2^16 and
// the high half of every lane is 0 on both sides, so the 16-bit multiplication is the 32-bit one.
inline __m512i mix32(__m512i d, __m512i e, __m128i shift, __m512i max, __m512i t, __m512i p) {
  const __m512i dc = _mm512_and_si512(_mm512_srl_epi32(d, shift), max);
  const __m512i s = _mm512_add_epi32(_mm512_mullo_epi16(dc, t), _mm512_mullo_epi16(_mm512_srl_epi32(e, shift), p));
  return _mm512_sll_epi32(_mm512_srli_epi32(s, 8), shift);
}

// At T = 128 the 8-8-8 blend is, per byte, (d * 128 + e * 128) >> 8 = (d + e) >> 1, the
// truncating mean, which (d AND e) + ((d XOR e) >> 1) forms without carrying into the next
// byte; the fourth byte of e is 0, so that of the result is 0 too.
inline __m512i half888(__m512i d, __m512i s) {
  const __m512i halves = _mm512_and_si512(_mm512_srli_epi32(_mm512_xor_si512(d, s), 1),
                                          _mm512_set1_epi32(0x007F7F7F));
  return _mm512_add_epi32(_mm512_and_si512(d, s), halves);
}

inline bool is_rgb888(const NarrowLayout& L) {
  return L.r.shift == 16 && L.r.max == 0xFF && L.g.shift == 8 && L.g.max == 0xFF && L.b.shift == 0 &&
         L.b.max == 0xFF;
}

// The translucent blend of sixteen 32-bit pixels with one narrow layout and weight, its
// constants made once per call.
class Translucent32 {
 public:
  Translucent32(const NarrowLayout& L, uint32_t t)
      : picks_{word_picks(0), word_picks(1), word_picks(2)},
        rgb888_(is_rgb888(L)),
        half_(rgb888_ && t == 128),
        t16_(_mm512_set1_epi16(static_cast<short>(t))),
        p16_(_mm512_set1_epi16(static_cast<short>(256 - t))),
        t_(_mm512_set1_epi32(static_cast<int>(t))),
        p_(_mm512_set1_epi32(static_cast<int>(256 - t))),
        shift_r_(_mm_cvtsi32_si128(static_cast<int>(L.r.shift))),
        shift_g_(_mm_cvtsi32_si128(static_cast<int>(L.g.shift))),
        shift_b_(_mm_cvtsi32_si128(static_cast<int>(L.b.shift))),
        max_r_(_mm512_set1_epi32(static_cast<int>(L.r.max))),
        max_g_(_mm512_set1_epi32(static_cast<int>(L.g.max))),
        max_b_(_mm512_set1_epi32(static_cast<int>(L.b.max))),
        outside_r_(_mm512_set1_epi32(static_cast<int>(~L.r.mask))),
        outside_g_(_mm512_set1_epi32(static_cast<int>(~L.g.mask))),
        outside_b_(_mm512_set1_epi32(static_cast<int>(~L.b.mask))) {}

  // The entries of `count` (0 to 16) pixels from e, split into channels, lane k holding
  // entry k; masked loads read no word past the count, and a register of words all within
  // it is loaded plainly (the masked load costs more on some processors).
  Entries32 entries(const PixelRGB32* e, int count) const {
    const int words = 3 * count;
    auto part = [&](int first) {
      const int n = words - first;
      if (n >= 16) return _mm512_loadu_si512(reinterpret_cast<const uint32_t*>(e) + first);
      const __mmask16 m = n <= 0 ? 0 : static_cast<__mmask16>((1u << n) - 1);
      return _mm512_maskz_loadu_epi32(m, reinterpret_cast<const uint32_t*>(e) + first);
    };
    const __m512i a = part(0), b = part(16), c = part(32);
    auto channel = [&](const WordPicks& q) {
      return _mm512_mask_permutexvar_epi32(_mm512_permutex2var_epi32(a, q.from_first_two, b), q.third,
                                           q.from_third, c);
    };
    return {channel(picks_[0]), channel(picks_[1]), channel(picks_[2])};
  }

  // True when a component of e has a bit outside its channel's mask: the narrow arithmetic
  // does not hold for it (narrow_rows.h), and the block takes the reference's blend. The
  // lanes past the count are 0.
  bool outside_masks(const Entries32& e) const {
    return (_mm512_test_epi32_mask(e.r, outside_r_) | _mm512_test_epi32_mask(e.g, outside_g_) |
            _mm512_test_epi32_mask(e.b, outside_b_)) != 0;
  }

  // Lane k of d blended with entry k.
  __m512i blend(__m512i d, const Entries32& e) const {
    if (rgb888_) return mix888_or_half(d, _mm512_ternarylogic_epi64(e.r, e.g, e.b, 0xFE));
    return _mm512_ternarylogic_epi64(mix32(d, e.r, shift_r_, max_r_, t_, p_), mix32(d, e.g, shift_g_, max_g_, t_, p_),
                                     mix32(d, e.b, shift_b_, max_b_, t_, p_), 0xFE);
  }

  // The lanes set in m of d, in order, blended with entries 0, 1, ... (the others are
  // blended with 0); the entries are moved to their lanes after the channels are joined
  // where the layout allows it.
  __m512i blend_spread(__m512i d, const Entries32& e, __mmask16 m) const {
    if (rgb888_) {
      return mix888_or_half(d, _mm512_maskz_expand_epi32(m, _mm512_ternarylogic_epi64(e.r, e.g, e.b, 0xFE)));
    }
    return blend(d, {_mm512_maskz_expand_epi32(m, e.r), _mm512_maskz_expand_epi32(m, e.g),
                     _mm512_maskz_expand_epi32(m, e.b)});
  }

 private:
  __m512i mix888_or_half(__m512i d, __m512i s) const {
    return half_ ? half888(d, s) : mix888(d, s, t16_, p16_);
  }

  WordPicks picks_[3];
  bool rgb888_;
  bool half_;  // 8-8-8 at T = 128
  __m512i t16_, p16_, t_, p_;
  __m128i shift_r_, shift_g_, shift_b_;
  __m512i max_r_, max_g_, max_b_;
  __m512i outside_r_, outside_g_, outside_b_;  // each channel's complemented mask
};

}  // namespace zoruvu::avx512
