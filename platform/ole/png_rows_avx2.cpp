// rgb_row with AVX2, eight pixels a step: each 128-bit lane takes four pixels (twelve bytes)
// and one shuffle puts every pixel's bytes in B, G, R order with a zero above, which the
// alpha byte fills. A step reads four bytes past its pixels, so steps stop while that is
// still within the row; the last pixels go pixel by pixel.
#include <immintrin.h>

#include "ole/png_rows.h"

namespace zp::ole {
namespace {

void rgb_row_vector(const BYTE* __restrict rgb, uint32_t* __restrict words, int count) {
  // For pixel k of a lane: bytes 3k + 2, 3k + 1, 3k, then zero (-1).
  const __m256i order = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1,
                                         2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  int i = 0;
  // Pixels i to i + 7 take bytes 3i to 3i + 23; the upper lane's load reaches 3i + 27.
  for (; (i + 8) * 3 + 4 <= count * 3; i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 3 * i + 12));
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i bgra = _mm256_or_si256(_mm256_shuffle_epi8(both, order), alpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + i), bgra);
  }
  for (; i < count; ++i) words[i] = rgb_word(rgb + 3 * i);
}

}  // namespace

RgbRowFn rgb_row_avx2() { return rgb_row_vector; }

}  // namespace zp::ole
