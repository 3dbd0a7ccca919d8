// The rotation's fast row kernel with AVX-512: sixteen destination pixels at a time, for
// 16- and 32-bit pixels, on the same fixed-point argument as the AVX2 kernel
// (rotate_fast_avx2.cpp), with one anchor for thirty-two columns instead of eight.
//
// Why thirty-two columns can share an anchor: the anchor (the exact double mapping of the
// first column, truncated to 16.16 fixed point) is within one unit of the mapped value, and
// each step of cos or sin rounded to 16.16 adds at most 1/2 unit of error, so the last lane,
// 31 steps on, is within 1 + 31/2 = 16.5 units (plus the double mapping's ~1e-12) of its
// mapped value, inside the margin of 17 units. A lane whose estimate lies farther than the
// margin from every multiple of 0.5 (0 and size - 0.5 among them) then rounds, and falls
// inside or outside the picture, as the exact rule does; a group of sixteen holding a lane
// within the margin is mapped exactly instead.
//
// A group near a boundary is mapped exactly in double lanes, by the operations of
// sample_index() on the same values in the same order (as map_row_avx2 does, eight lanes
// at a time): products and sums rounded one by one, no fused multiply-add, truncations by
// the rounding instruction, comparisons on whole numbers held in doubles.
//
// The group's pixels are read by one hardware gather (the lanes that map outside the
// picture are not read) and written by one masked store: the lanes kept (mapped, and not
// the key) are written, the others are not touched, so no destination pixel is read. The
// last group of a row is cut to the row by the same mask.
#include <immintrin.h>

#include <cmath>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"

namespace zoruvu {
namespace {

constexpr int kLanes = 16;
// Two groups of sixteen columns share an anchor: the last lane is 31 steps on, within
// 1 + 31 / 2 = 16.5 units of its mapped value, inside the margin of 17 units.
constexpr int kGroupsPerAnchor = 2;
constexpr int32_t kMargin = 17;


// The lanes of one coordinate whose estimate is within the margin of a multiple of 0.5.
__mmask16 near_boundary(__m512i v) {
  const __m512i phase = _mm512_and_si512(_mm512_add_epi32(v, _mm512_set1_epi32(kMargin)),
                                         _mm512_set1_epi32(kHalf - 1));
  return _mm512_cmplt_epi32_mask(phase, _mm512_set1_epi32(2 * kMargin));
}

// Lanes that round into 0 .. size - 1: v >= 0 and v + 1/2 < size.
__mmask16 inside(__m512i v, int32_t size) {
  return _mm512_cmpgt_epi32_mask(v, _mm512_set1_epi32(-1)) &
         _mm512_cmplt_epi32_mask(v, _mm512_set1_epi32(size * kOne - kHalf));
}

__m512i rounded(__m512i v) {
  return _mm512_srai_epi32(_mm512_add_epi32(v, _mm512_set1_epi32(kHalf)), 16);
}

// The source pixels of the lanes in `mapped`, zero-extended; the others are 0. A 16-bit
// pixel is read as the 32-bit word it starts, except the surface's very last pixel, whose
// word would reach two bytes past the memory: that lane is read on its own.
// sample_index() on eight lanes: the index, or -1 outside 0 .. size - 1.
__m256i sample_lanes(__m512d v, __m512d size) {
  const __mmask8 inside = _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ) &
                          _mm512_cmp_pd_mask(v, size, _CMP_LT_OQ);
  const __m512d n = _mm512_roundscale_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m512d tenth = _mm512_roundscale_pd(_mm512_mul_pd(v, _mm512_set1_pd(10.0)),
                                             _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m512d d = _mm512_sub_pd(tenth, _mm512_mul_pd(n, _mm512_set1_pd(10.0)));
  const __mmask8 up = _mm512_cmp_pd_mask(d, _mm512_set1_pd(5.0), _CMP_GE_OQ) &
                      _mm512_cmp_pd_mask(d, _mm512_set1_pd(10.0), _CMP_LT_OQ);
  const __m512d r = _mm512_mask_add_pd(n, up, n, _mm512_set1_pd(1.0));
  const __mmask8 keep = inside & _mm512_cmp_pd_mask(r, size, _CMP_LT_OQ);
  // Lanes not kept are -1 before the conversion, so no lane converts out of range.
  return _mm512_cvttpd_epi32(_mm512_mask_mov_pd(_mm512_set1_pd(-1.0), keep, r));
}

// The exact source column and row of the sixteen columns from i0, -1 where the point falls
// outside the picture.
struct ExactLanes {
  __m512i x, y;
};

ExactLanes exact_lanes(const Rotation& r, const RowTerms& t, int64_t i0) {
  const __m512d cx = _mm512_set1_pd(r.cx), co = _mm512_set1_pd(r.co), si = _mm512_set1_pd(r.si);
  const __m512d x_row = _mm512_set1_pd(t.x_row), y_row = _mm512_set1_pd(t.y_row);
  const __m512d w = _mm512_set1_pd(static_cast<double>(r.w));
  const __m512d h = _mm512_set1_pd(static_cast<double>(r.h));
  // di = i - cx, exact: both are whole numbers far below 2^53, and so is each step.
  const __m512d first = _mm512_set1_pd(static_cast<double>(i0) - r.cx);
  __m256i x[2], y[2];
  for (int half = 0; half < 2; ++half) {
    const __m512d di = _mm512_add_pd(
        first, _mm512_add_pd(_mm512_set1_pd(8.0 * half), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7)));
    x[half] = sample_lanes(_mm512_sub_pd(_mm512_add_pd(cx, _mm512_mul_pd(di, co)), x_row), w);
    y[half] = sample_lanes(_mm512_add_pd(y_row, _mm512_mul_pd(di, si)), h);
  }
  return {_mm512_inserti64x4(_mm512_castsi256_si512(x[0]), x[1], 1),
          _mm512_inserti64x4(_mm512_castsi256_si512(y[0]), y[1], 1)};
}

template <int Bytes>
__m512i gather(const std::byte* src, __m512i index, __mmask16 mapped, int32_t last_index) {
  if constexpr (Bytes == 4) {
    return _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), mapped, index, src, 4);
  } else {
    const __mmask16 last = _mm512_mask_cmpeq_epi32_mask(mapped, index, _mm512_set1_epi32(last_index));
    __m512i words = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), mapped & ~last, index, src, 2);
    if (last) {
      uint16_t p;
      __builtin_memcpy(&p, src + static_cast<ptrdiff_t>(last_index) * 2, 2);
      words = _mm512_mask_mov_epi32(words, last, _mm512_set1_epi32(p));
    }
    return _mm512_and_si512(words, _mm512_set1_epi32(0xFFFF));
  }
}

template <int Bytes>
void store_kept(std::byte* dst, __m512i pixels, __mmask16 keep) {
  if constexpr (Bytes == 4) {
    _mm512_mask_storeu_epi32(dst, keep, pixels);
  } else {
    _mm256_mask_storeu_epi16(dst, keep, _mm512_cvtepi32_epi16(pixels));
  }
}

}  // namespace

template <int Bytes>
int64_t rotate_row_fast_avx512(const Rotation& r, const RowTerms& t, int64_t i0, int64_t n,
                               std::byte* dst, const std::byte* src, ptrdiff_t pitch,
                               uint32_t key) {
  const __m512i k = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m512i x_steps = _mm512_mullo_epi32(k, _mm512_set1_epi32(fixed(r.co)));
  const __m512i y_steps = _mm512_mullo_epi32(k, _mm512_set1_epi32(fixed(r.si)));
  const int32_t row_pixels = static_cast<int32_t>(pitch / Bytes);
  const __m512i rows = _mm512_set1_epi32(row_pixels);
  const int32_t last_index = (r.h - 1) * row_pixels + (r.w - 1);
  const __m512i keys = _mm512_set1_epi32(static_cast<int32_t>(key));
  const __m512i x_group = _mm512_set1_epi32(kLanes * fixed(r.co));
  const __m512i y_group = _mm512_set1_epi32(kLanes * fixed(r.si));
  int64_t done = 0;
  while (done < n) {
    const double di = static_cast<double>(i0 + done) - r.cx;
    const double vx = mapped_x(r, t, di), vy = mapped_y(r, t, di);
    if (!anchors_in_range(vx, vy)) break;
    __m512i x = _mm512_add_epi32(_mm512_set1_epi32(fixed_anchor(vx)), x_steps);
    __m512i y = _mm512_add_epi32(_mm512_set1_epi32(fixed_anchor(vy)), y_steps);
    for (int group = 0; group < kGroupsPerAnchor && done < n; ++group) {
      const int64_t left = n - done;
      const int count = left < kLanes ? static_cast<int>(left) : kLanes;
      const __mmask16 lanes = static_cast<__mmask16>((1u << count) - 1);
      __mmask16 mapped;
      __m512i index;
      if ((near_boundary(x) | near_boundary(y)) & lanes) {
        const ExactLanes exact = exact_lanes(r, t, i0 + done);
        const __m512i minus_one = _mm512_set1_epi32(-1);
        mapped = _mm512_mask_cmpneq_epi32_mask(_mm512_cmpneq_epi32_mask(exact.x, minus_one),
                                               exact.y, minus_one) & lanes;
        index = _mm512_add_epi32(_mm512_mullo_epi32(exact.y, rows), exact.x);
      } else {
        mapped = inside(x, r.w) & inside(y, r.h) & lanes;
        index = _mm512_add_epi32(_mm512_mullo_epi32(rounded(y), rows), rounded(x));
      }
      const __m512i pixels = gather<Bytes>(src, index, mapped, last_index);
      store_kept<Bytes>(dst + done * Bytes, pixels, _mm512_mask_cmpneq_epi32_mask(mapped, pixels, keys));
      done += count;
      x = _mm512_add_epi32(x, x_group);
      y = _mm512_add_epi32(y, y_group);
    }
  }
  return done;
}

template int64_t rotate_row_fast_avx512<2>(const Rotation&, const RowTerms&, int64_t, int64_t,
                                           std::byte*, const std::byte*, ptrdiff_t, uint32_t);
template int64_t rotate_row_fast_avx512<4>(const Rotation&, const RowTerms&, int64_t, int64_t,
                                           std::byte*, const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
