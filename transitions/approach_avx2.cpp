// The approach in AVX2 on the channel form (approach_blend.h): every product is a 16 x
// 16-bit multiply-add, eight 32-bit lanes at a time; 16-bit pixels are widened to 32-bit
// lanes and narrowed back. Equal to approach_pixel_channels() lane by lane; the few pixels
// after the last whole vector go through that function.
#include <immintrin.h>

#include <cstring>

#include "transitions/approach_blend.h"

namespace zoruvu {
namespace {

struct Constants {
  __m256i red_mask, green_mask, blue_mask, red_width, green_width, blue_width;
  __m128i red_shift, green_shift, blue_shift, red_scale;
  __m256i red_high, red_rest, red_rest_inexact, green_target, blue_target, amount;

  explicit Constants(const ApproachChannels& c)
      : red_mask(_mm256_set1_epi32(static_cast<int>(c.red_mask))),
        green_mask(_mm256_set1_epi32(static_cast<int>(c.green_mask))),
        blue_mask(_mm256_set1_epi32(static_cast<int>(c.blue_mask))),
        red_width(_mm256_set1_epi32(static_cast<int>(c.red_width))),
        green_width(_mm256_set1_epi32(static_cast<int>(c.green_width))),
        blue_width(_mm256_set1_epi32(static_cast<int>(c.blue_width))),
        red_shift(_mm_cvtsi32_si128(c.red_shift)),
        green_shift(_mm_cvtsi32_si128(c.green_shift)),
        blue_shift(_mm_cvtsi32_si128(c.blue_shift)),
        red_scale(_mm_cvtsi32_si128(c.red_shift - 8)),
        red_high(_mm256_set1_epi32(c.red_high)),
        red_rest(_mm256_set1_epi32(c.red_rest)),
        red_rest_inexact(_mm256_set1_epi32(c.red_rest_inexact ? -1 : 0)),
        green_target(_mm256_set1_epi32(static_cast<int>(c.green_target))),
        blue_target(_mm256_set1_epi32(static_cast<int>(c.blue_target))),
        amount(_mm256_set1_epi32(c.amount)) {}
};

// Channel values are below 2^8 and the amount at most 256, so madd's 16-bit operands hold
// them (and the red difference, -255 .. 255) and its 32-bit sums are the products.
__m256i toward(__m256i s, __m256i mask, __m256i width, __m128i shift, __m256i target,
               __m256i amount) {
  const __m256i v = _mm256_and_si256(_mm256_srl_epi32(s, shift), width);
  const __m256i scaled = _mm256_sll_epi32(_mm256_madd_epi16(v, amount), shift);
  const __m256i step = _mm256_srli_epi32(_mm256_sub_epi32(target, scaled), 8);
  return _mm256_and_si256(_mm256_add_epi32(_mm256_and_si256(s, mask), step), mask);
}

__m256i approach_lanes(__m256i s, const Constants& k) {
  const __m256i r = _mm256_and_si256(_mm256_srl_epi32(s, k.red_shift), k.red_width);
  const __m256i x = _mm256_add_epi32(
      _mm256_sll_epi32(_mm256_madd_epi16(_mm256_sub_epi32(k.red_high, r), k.amount), k.red_scale),
      k.red_rest);
  // x < 0 and the rest inexact: one more, toward zero.
  const __m256i q = _mm256_sub_epi32(x, _mm256_and_si256(_mm256_srai_epi32(x, 31), k.red_rest_inexact));
  const __m256i red = _mm256_and_si256(_mm256_add_epi32(_mm256_and_si256(s, k.red_mask), q), k.red_mask);
  const __m256i green = toward(s, k.green_mask, k.green_width, k.green_shift, k.green_target, k.amount);
  const __m256i blue = toward(s, k.blue_mask, k.blue_width, k.blue_shift, k.blue_target, k.amount);
  return _mm256_or_si256(red, _mm256_or_si256(green, blue));
}

template <class Word>
__attribute__((flatten)) void tail(std::byte* dst, const std::byte* src, int from, int n, const ApproachChannels& c) {
  for (int x = from; x < n; ++x) {
    Word w;
    std::memcpy(&w, src + static_cast<ptrdiff_t>(x) * sizeof(Word), sizeof(Word));
    const Word v = static_cast<Word>(approach_pixel_channels(w, c));
    std::memcpy(dst + static_cast<ptrdiff_t>(x) * sizeof(Word), &v, sizeof(Word));
  }
}

}  // namespace

__attribute__((flatten)) void approach_channels_row_avx2_32(std::byte* dst, const std::byte* src, int n,
                                   const ApproachChannels& c) {
  const Constants k(c);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 4));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x * 4), approach_lanes(s, k));
  }
  tail<uint32_t>(dst, src, x, n, c);
}

__attribute__((flatten)) void approach_channels_row_avx2_16(std::byte* dst, const std::byte* src, int n,
                                   const ApproachChannels& c) {
  const Constants k(c);
  int x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x * 2));
    const __m256i lo = approach_lanes(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(s)), k);
    const __m256i hi = approach_lanes(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(s, 1)), k);
    // packus works within 128-bit halves: put the eight results of each half back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(lo, hi), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + x * 2), packed);
  }
  tail<uint16_t>(dst, src, x, n, c);
}

}  // namespace zoruvu
