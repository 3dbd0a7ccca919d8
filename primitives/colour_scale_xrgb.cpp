// X-8-8-8 colour scaling in 16-bit lanes (colour_scale_narrow.h), eight pixels a step.
#include "primitives/colour_scale_narrow.h"

namespace zoruvu {

// Replaces each pixel by the tint scaled with the pixel's own weighted brightness: the channel
// quotients for weights 80, 116 and 60 are summed, and each tint channel is multiplied by that sum
// over 256. With SSE2, blocks of eight pixels are done here and colour_scale_row takes the rest;
// without it, colour_scale_row takes the whole row.
void colour_scale_row_xrgb(std::byte* row, int32_t n, ScaleTint tint) {
  int32_t i = 0;
#if defined(__SSE2__)
  using Byte80 = NarrowChannel<0xFF, 80>;
  using Byte116 = NarrowChannel<0xFF, 116>;
  using Byte60 = NarrowChannel<0xFF, 60>;
  const __m128i byte = _mm_set1_epi32(0xFF);
  const __m128i tr = _mm_set1_epi16(static_cast<short>(tint.red >> 16));
  const __m128i tg = _mm_set1_epi16(static_cast<short>(tint.green >> 8));
  const __m128i tb = _mm_set1_epi16(static_cast<short>(tint.blue));
  // One channel of eight pixels in 16-bit lanes.
  auto lanes = [&](__m128i lo, __m128i hi, int shift) {
    const __m128i s = _mm_cvtsi32_si128(shift);
    // Each value is at most 255, so the signed saturation of the pack never alters one.
    return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(lo, s), byte), _mm_and_si128(_mm_srl_epi32(hi, s), byte));
  };
  auto quotient = [](__m128i c, const NarrowQuotient& q) {
    return _mm_mulhi_epu16(_mm_sll_epi16(c, _mm_cvtsi32_si128(static_cast<int>(q.pre))),
                           _mm_set1_epi16(static_cast<short>(q.multiplier)));
  };
  for (; i + 8 <= n; i += 8) {
    auto* at = reinterpret_cast<__m128i*>(row + 4 * static_cast<ptrdiff_t>(i));
    const __m128i lo = _mm_loadu_si128(at), hi = _mm_loadu_si128(at + 1);
    const __m128i l = _mm_add_epi16(_mm_add_epi16(quotient(lanes(lo, hi, 16), Byte80::quotient),
                                                  quotient(lanes(lo, hi, 0), Byte60::quotient)),
                                    quotient(lanes(lo, hi, 8), Byte116::quotient));
    // A sum of 256 shifted left by 8 leaves 0 in a 16-bit lane, so those lanes take t itself. The
    // others get l * t / 256 from the high half: l = 128 and t = 200 give 32768 * 200 >> 16 = 100.
    const __m128i white = _mm_cmpeq_epi16(l, _mm_set1_epi16(256));
    const __m128i l8 = _mm_slli_epi16(l, 8);
    auto scaled = [&](__m128i t) {
      const __m128i product = _mm_or_si128(_mm_and_si128(white, t), _mm_andnot_si128(white, _mm_mulhi_epu16(l8, t)));
      return _mm_and_si128(product, _mm_set1_epi16(0xFF));
    };
    const __m128i red = scaled(tr), green_blue = _mm_or_si128(scaled(tb), _mm_slli_epi16(scaled(tg), 8));
    // The red lanes stay below 256, so the top byte of each stored pixel becomes 0.
    _mm_storeu_si128(at, _mm_unpacklo_epi16(green_blue, red));
    _mm_storeu_si128(at + 1, _mm_unpackhi_epi16(green_blue, red));
  }
#endif
  colour_scale_row(row + 4 * static_cast<ptrdiff_t>(i), n - i, Xrgb8888{}, tint);
}

}  // namespace zoruvu
