// The rotation's row mapping, four destination offsets at a time in AVX2 doubles.
//
// Each lane performs the operations of sample_index() on the same values in the same
// order: products and sums rounded to double one by one (no fused multiply-add: this file is
// built with -ffp-contract=off and uses separate multiply and add instructions), truncations
// with the rounding instruction, and the comparisons on exact integers held in doubles.
#include <immintrin.h>

#include "blit/rotate_nearest.h"

namespace zoruvu {
namespace {

// sample_index() on four lanes; lanes outside 0 .. size - 1 become -1.
__m128i sample_lanes(__m256d v, __m256d size) {
  const __m256d zero = _mm256_setzero_pd();
  const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(v, zero, _CMP_GE_OQ),
                                       _mm256_cmp_pd(v, size, _CMP_LT_OQ));
  const __m256d n = _mm256_round_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d tenth = _mm256_round_pd(_mm256_mul_pd(v, _mm256_set1_pd(10.0)),
                                        _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m256d d = _mm256_sub_pd(tenth, _mm256_mul_pd(n, _mm256_set1_pd(10.0)));
  const __m256d up = _mm256_and_pd(_mm256_cmp_pd(d, _mm256_set1_pd(5.0), _CMP_GE_OQ),
                                   _mm256_cmp_pd(d, _mm256_set1_pd(10.0), _CMP_LT_OQ));
  const __m256d r = _mm256_add_pd(n, _mm256_and_pd(up, _mm256_set1_pd(1.0)));
  const __m256d keep = _mm256_and_pd(inside, _mm256_cmp_pd(r, size, _CMP_LT_OQ));
  // Lanes not kept are set to -1 before the conversion, so no lane converts out of range.
  const __m256d chosen = _mm256_blendv_pd(_mm256_set1_pd(-1.0), r, keep);
  return _mm256_cvttpd_epi32(chosen);
}

}  // namespace

void map_row_avx2(const Rotation& r, const RowTerms& t, int64_t i0, int n, int32_t* sx,
                  int32_t* sy) {
  const __m256d cx = _mm256_set1_pd(r.cx);
  const __m256d co = _mm256_set1_pd(r.co);
  const __m256d si = _mm256_set1_pd(r.si);
  const __m256d x_row = _mm256_set1_pd(t.x_row);
  const __m256d y_row = _mm256_set1_pd(t.y_row);
  const __m256d w = _mm256_set1_pd(static_cast<double>(r.w));
  const __m256d h = _mm256_set1_pd(static_cast<double>(r.h));
  const __m128i minus_one = _mm_set1_epi32(-1);
  // di = i - cx, exact: both are whole numbers far below 2^53, and so is each step of 4.
  __m256d di = _mm256_add_pd(_mm256_set1_pd(static_cast<double>(i0) - r.cx),
                             _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
  const __m256d four = _mm256_set1_pd(4.0);
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m256d px = _mm256_sub_pd(_mm256_add_pd(cx, _mm256_mul_pd(di, co)), x_row);
    const __m256d py = _mm256_add_pd(y_row, _mm256_mul_pd(di, si));
    const __m128i x = sample_lanes(px, w);
    const __m128i y = sample_lanes(py, h);
    const __m128i outside = _mm_or_si128(_mm_cmpeq_epi32(x, minus_one), _mm_cmpeq_epi32(y, minus_one));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sx + k), _mm_or_si128(x, outside));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(sy + k), _mm_andnot_si128(outside, y));
    di = _mm256_add_pd(di, four);
  }
  if (k < n) map_row_portable(r, t, i0 + k, n - k, sx + k, sy + k);
}

}  // namespace zoruvu
