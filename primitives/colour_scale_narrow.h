// Colour scaling of the 16-bit formats with constant masks (5-6-5, 5-5-5) in 16-bit lanes.
//
// The general kernel works at 32 bits, where a vector holds four pixels and every quotient
// by a mask is a 32-bit multiply-high the SSE2 set lacks. At 16 bits everything fits in
// 16-bit lanes, eight to a vector, with one multiply-high (pmulhuw) per product:
// - (p AND M) * k / M equals c * k / cmax, with c = (p AND M) >> shift and cmax = M >> shift,
//   and that quotient is ((c << pre) * m) >> 16 for a multiplier m found (and checked for
//   every c) at compile time;
// - (L * T) >> 8 for L below 256 is ((L << 8) * T) >> 16; L = 256 (white) gives T itself.
// The results are the general kernel's to the bit (tests compare every pixel value). The
// compiler does not find pmulhuw in the portable loop, so the row takes eight pixels at a
// time with SSE2 where the target has it, and the portable body for the rest.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "primitives/colour_scale.h"

namespace zoruvu {

// floor(c * k / cmax) for c in 0 .. cmax as ((c << pre) * multiplier) >> 16.
struct NarrowQuotient {
  uint32_t pre = 0;
  uint32_t multiplier = 0;
};

constexpr bool quotient_holds(NarrowQuotient q, uint32_t k, uint32_t cmax) {
  if ((cmax << q.pre) > 0xFFFFu || q.multiplier > 0xFFFFu) return false;
  for (uint32_t c = 0; c <= cmax; ++c)
    if ((((c << q.pre) * q.multiplier) >> 16) != c * k / cmax) return false;
  return true;
}

constexpr NarrowQuotient find_quotient(uint32_t k, uint32_t cmax) {
  for (uint32_t pre = 0; (cmax << pre) <= 0xFFFFu; ++pre) {
    const uint32_t base = static_cast<uint32_t>((uint64_t{k} << (16 - pre)) / cmax);
    for (uint32_t m = base; m <= base + 2; ++m)
      if (quotient_holds(NarrowQuotient{pre, m}, k, cmax)) return NarrowQuotient{pre, m};
  }
  return NarrowQuotient{};  // none: rejected by the static_assert of the user
}

constexpr uint16_t mul_high(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>((uint32_t{a} * b) >> 16);
}

template <uint32_t Mask, uint32_t K>
struct NarrowChannel {
  static constexpr uint32_t shift = static_cast<uint32_t>(std::countr_zero(Mask));
  static constexpr uint32_t cmax = Mask >> shift;
  static constexpr NarrowQuotient quotient = find_quotient(K, cmax);
  static_assert(quotient.multiplier != 0, "no 16-bit multiplier gives this quotient exactly");

  // The channel's share of the luminance: (p AND Mask) * K / Mask.
  static constexpr uint16_t luminance(uint16_t p) {
    const uint16_t c = static_cast<uint16_t>((p >> shift) & cmax);
    return mul_high(static_cast<uint16_t>(c << quotient.pre), static_cast<uint16_t>(quotient.multiplier));
  }
  // ((L * T) >> 8) AND Mask, for L in 0 .. 256 and a tint T up to 0xFFFF.
  static constexpr uint16_t scaled(uint16_t l, uint16_t tint) {
    const uint16_t product = l == 256 ? tint : mul_high(static_cast<uint16_t>(l << 8), tint);
    return static_cast<uint16_t>(product & Mask);
  }
};

template <class Px>
struct NarrowScale {
  using Red = NarrowChannel<Px::red_mask, 80>;
  using Green = NarrowChannel<Px::green_mask, 116>;
  using Blue = NarrowChannel<Px::blue_mask, 60>;

  static constexpr uint16_t pixel(uint16_t p, uint16_t tr, uint16_t tg, uint16_t tb) {
    const uint16_t l = static_cast<uint16_t>(Red::luminance(p) + Green::luminance(p) + Blue::luminance(p));
    return static_cast<uint16_t>(Red::scaled(l, tr) | Green::scaled(l, tg) | Blue::scaled(l, tb));
  }
};

#if defined(__SSE2__)
// Eight pixels of `Px` with the same arithmetic, one pmulhuw per product.
template <class Px>
struct NarrowScaleSse2 {
  template <class Channel>
  static __m128i luminance(__m128i p) {
    const __m128i c = _mm_and_si128(_mm_srli_epi16(p, Channel::shift), _mm_set1_epi16(static_cast<short>(Channel::cmax)));
    return _mm_mulhi_epu16(_mm_slli_epi16(c, Channel::quotient.pre),
                           _mm_set1_epi16(static_cast<short>(Channel::quotient.multiplier)));
  }
  template <class Channel>
  static __m128i scaled(__m128i l8, __m128i white, __m128i tint) {
    const __m128i product = _mm_or_si128(_mm_and_si128(white, tint), _mm_andnot_si128(white, _mm_mulhi_epu16(l8, tint)));
    return _mm_and_si128(product, _mm_set1_epi16(static_cast<short>(Channel::scaled(256, 0xFFFF))));
  }
  static __m128i pixels(__m128i p, __m128i tr, __m128i tg, __m128i tb) {
    using S = NarrowScale<Px>;
    const __m128i l = _mm_add_epi16(_mm_add_epi16(luminance<typename S::Red>(p), luminance<typename S::Green>(p)),
                                    luminance<typename S::Blue>(p));
    const __m128i white = _mm_cmpeq_epi16(l, _mm_set1_epi16(256));
    const __m128i l8 = _mm_slli_epi16(l, 8);
    return _mm_or_si128(_mm_or_si128(scaled<typename S::Red>(l8, white, tr), scaled<typename S::Green>(l8, white, tg)),
                        scaled<typename S::Blue>(l8, white, tb));
  }
};
#endif

// Recolours n pixels of one row of a 16-bit fixed format in place; the tint's components
// are at most their masks, so they fit 16 bits.
template <class Px>
void colour_scale_row_narrow(std::byte* row, int32_t n, ScaleTint tint) {
  const auto tr = static_cast<uint16_t>(tint.red), tg = static_cast<uint16_t>(tint.green),
             tb = static_cast<uint16_t>(tint.blue);
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i vr = _mm_set1_epi16(static_cast<short>(tr)), vg = _mm_set1_epi16(static_cast<short>(tg)),
                vb = _mm_set1_epi16(static_cast<short>(tb));
  for (; i + 8 <= n; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(row + 2 * static_cast<ptrdiff_t>(i));
    _mm_storeu_si128(at, NarrowScaleSse2<Px>::pixels(_mm_loadu_si128(at), vr, vg, vb));
  }
#endif
  for (; i < n; ++i) {
    uint16_t p;
    std::memcpy(&p, row + 2 * static_cast<ptrdiff_t>(i), 2);
    p = NarrowScale<Px>::pixel(p, tr, tg, tb);
    std::memcpy(row + 2 * static_cast<ptrdiff_t>(i), &p, 2);
  }
}

// X-8-8-8 in the same 16-bit lanes: the three bytes of eight pixels are taken apart into
// lanes of their own, where a channel of 0xFF << s has T = component << s, so that
// ((L * T) >> 8) AND M is (((L * component) >> 8) AND 0xFF) << s. The byte outside the masks
// becomes 0, as in the general kernel; the last pixels of a row go to the general kernel.
void colour_scale_row_xrgb(std::byte* row, int32_t n, ScaleTint tint);

}  // namespace zoruvu
