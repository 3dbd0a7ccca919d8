// The lanes of the rotation's AVX-512 kernels (rotate_fast_avx512.cpp for single rows,
// rotate_pairs_avx512.cpp for pairs of rows): the fixed-point estimate of each lane's mapped
// value, the exact mapping of the lanes near a rounding boundary, gathers and masked stores.
//
// The estimate. A row has one anchor for each LaneSteps::kColumns columns: the exact double
// mapping of its first column, times 2^16 and truncated (within 1 unit of v 2^16). Column k
// adds its own offset, floor(k co 2^16 + 1/2) or floor(k si 2^16 + 1/2) (within 1/2 unit of
// k co 2^16 or k si 2^16, however large k is), so every lane's estimate e is within 1 + 1/2
// units of its mapped value times 2^16, plus the double mapping's own rounding (below 2^-5
// units while every magnitude stays below 2^31). Where e lies at least 2 units from every
// multiple of 2^15 (a multiple of 0.5, 0 and size - 0.5 among them), v lies more than 1/4
// unit from it, far beyond the error of 10 v in the rule, so the rule rounds v to the
// nearest integer with halves up, and e rounds the same way and falls inside or outside the
// picture as v does. The other lanes (near_boundary) are mapped exactly once their row's
// groups are drawn: a few in a group one by one, more (as at whole multiples of 90 degrees,
// where every mapped value is whole) by the whole group in double lanes, with the operations
// of sample_index() on the same values in the same order (products and sums rounded one by
// one, no fused multiply-add, truncations by the rounding instruction).
//
// Only for those files, each built with AVX-512: everything here has internal linkage, as in
// rotate_fixed_point.h.
#pragma once

#include "core/avx512_intrinsics.h"

#include <cstddef>
#include <cstdint>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"

namespace zoruvu {
namespace {

constexpr int kLanes = 16;
static_assert(LaneSteps::kColumns == LaneSteps::kGroups * kLanes);
// A lane holds u = e + 2^15 + 2: u >> 16 is e rounded, and u mod 2^15 < 4 exactly when e
// lies less than 2 units from a multiple of 2^15.
constexpr int32_t kBias = kHalf + 2;
// Groups with more lanes near a boundary are mapped exactly as a whole.
constexpr int kFewExactLanes = 2;

// std::max and std::clamp are templates: a copy built here must not reach portable code.
inline int32_t greater(int32_t a, int32_t b) { return a > b ? a : b; }

inline __mmask16 near_boundary(__m512i u) { return _mm512_testn_epi32_mask(u, _mm512_set1_epi32(kHalf - 4)); }

// The same for lanes mapped beyond the picture's first column and row (e >= 2^15 - 2): only
// halves count, u mod 2^16 < 4. Near a whole number n >= 1 the rule rounds to n on both
// sides: just below n, 10 v is at least 10 ulp(n) / 2 below 10 n, more than half of
// ulp(10 n) <= 8 ulp(n) (n a power of two, where ulp(v) = ulp(n) / 2) or <= 16 ulp(n), so
// it rounds below 10 n and d is 5 .. 9; at or just above n, d is 0 .. 4.
inline __mmask16 near_half(__m512i u) { return _mm512_testn_epi32_mask(u, _mm512_set1_epi32(kOne - 4)); }

// The same with 0 too, for lanes that may map near the picture's first column or row: e
// within 2 units of 0, u - 2^15 below 4.
inline __mmask16 near_half_or_zero(__m512i u) {
  return near_half(u) | _mm512_cmplt_epu32_mask(_mm512_sub_epi32(u, _mm512_set1_epi32(kHalf)), _mm512_set1_epi32(4));
}

// sample_index() on eight lanes: the index, or -1 outside 0 .. size - 1.
inline __m256i sample_lanes(__m512d v, __m512d size) {
  const __mmask8 in = _mm512_cmp_pd_mask(v, _mm512_setzero_pd(), _CMP_GE_OQ) &
                      _mm512_cmp_pd_mask(v, size, _CMP_LT_OQ);
  const __m512d n = _mm512_roundscale_pd(v, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m512d tenth = _mm512_roundscale_pd(_mm512_mul_pd(v, _mm512_set1_pd(10.0)),
                                             _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  const __m512d d = _mm512_sub_pd(tenth, _mm512_mul_pd(n, _mm512_set1_pd(10.0)));
  const __mmask8 up = _mm512_cmp_pd_mask(d, _mm512_set1_pd(5.0), _CMP_GE_OQ) &
                      _mm512_cmp_pd_mask(d, _mm512_set1_pd(10.0), _CMP_LT_OQ);
  const __m512d r = _mm512_mask_add_pd(n, up, n, _mm512_set1_pd(1.0));
  const __mmask8 keep = in & _mm512_cmp_pd_mask(r, size, _CMP_LT_OQ);
  // Lanes not kept are -1 before the conversion, so no lane converts out of range.
  return _mm512_cvttpd_epi32(_mm512_mask_mov_pd(_mm512_set1_pd(-1.0), keep, r));
}

// The exact source column and row of the sixteen columns from i0, -1 where the point falls
// outside the picture.
struct ExactLanes {
  __m512i x, y;
};

inline ExactLanes exact_lanes(const Rotation& r, const RowTerms& t, int64_t i0) {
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

// The source pixels of the lanes in `mapped`, zero-extended, by a hardware gather; the
// other lanes are 0.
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

// Writes the lanes of `pixels` (one per 32-bit lane) in `mapped` that are not the key.
template <int Bytes>
void store_kept(std::byte* dst, __m512i pixels, __mmask16 mapped, uint32_t key) {
  const __mmask16 keep = _mm512_mask_cmpneq_epi32_mask(mapped, pixels, _mm512_set1_epi32(static_cast<int32_t>(key)));
  if constexpr (Bytes == 4) {
    _mm512_mask_storeu_epi32(dst, keep, pixels);
  } else {
    _mm256_mask_storeu_epi16(dst, keep, _mm512_cvtepi32_epi16(pixels));
  }
}

// The same for sixteen 16-bit pixels; no 16-bit pixel is a key above 0xFFFF, the one that
// stands for no key.
inline void store_kept(std::byte* dst, __m256i pixels, __mmask16 mapped, uint32_t key) {
  const __mmask16 keep = key > 0xFFFF ? mapped
      : _mm256_mask_cmpneq_epi16_mask(mapped, pixels, _mm256_set1_epi16(static_cast<int16_t>(key)));
  _mm256_mask_storeu_epi16(dst, keep, pixels);
}

inline int32_t clamped(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }


// sample_index() without branches: the lanes that come here lie at a rounding boundary, on
// either side of it with no pattern a predictor could learn. Comparisons give masks, out
// of range values are cleared before they are converted; the picture's sides are below
// 2^14 (fast_rotation_applies), so 10 v fits 32 bits, on 32-bit builds too.
inline int32_t exact_index(double v, int32_t size) {
  const __m128d value = _mm_set_sd(v);
  const __m128d in = _mm_and_pd(_mm_cmpge_sd(value, _mm_setzero_pd()),
                                _mm_cmplt_sd(value, _mm_set_sd(static_cast<double>(size))));
  const __m128d u = _mm_and_pd(value, in);
  const int32_t n = _mm_cvttsd_si32(u);
  const int32_t d = _mm_cvttsd_si32(_mm_mul_sd(u, _mm_set_sd(10.0))) - n * 10;
  const int32_t r = n + (static_cast<uint32_t>(d - 5) < 5);
  const int32_t keep = _mm_cvtsi128_si32(_mm_castpd_si128(in)) & -static_cast<int32_t>(r < size);
  return (r & keep) | ~keep;
}

// One column of a row mapped and drawn exactly, as the portable kernel does; the pixel at
// `out` is read and written back when nothing is drawn.
template <int Bytes>
void draw_exact_column(const Rotation& r, const RowTerms& t, int64_t i, std::byte* out, const std::byte* src,
                       ptrdiff_t pitch, uint32_t key) {
  const double di = static_cast<double>(i) - r.cx;
  const int32_t sx = exact_index(mapped_x(r, t, di), r.w);
  const int32_t sy = exact_index(mapped_y(r, t, di), r.h);
  // Selections by masks: whether the point maps into the picture and whether its pixel is
  // the key are as unpredictable as the rounding.
  const int64_t mapped = -static_cast<int64_t>((sx | sy) >= 0);
  const ptrdiff_t at = (static_cast<ptrdiff_t>(sy) * pitch + static_cast<ptrdiff_t>(sx) * Bytes) & mapped;
  uint32_t p = 0, old = 0;
  __builtin_memcpy(&p, src + at, Bytes);
  __builtin_memcpy(&old, out, Bytes);
  const uint32_t take = static_cast<uint32_t>(mapped) & -static_cast<uint32_t>(p != key);
  const uint32_t drawn = old ^ ((p ^ old) & take);
  __builtin_memcpy(out, &drawn, Bytes);
}

// A group mapped exactly in double lanes and read by a gather.
template <int Bytes>
[[gnu::always_inline]] inline void draw_exact_group(Rotation r, RowTerms t, int64_t i, std::byte* out,
                                        const std::byte* src, ptrdiff_t pitch, uint32_t key,
                                        __mmask16 lanes) {
  const ExactLanes e = exact_lanes(r, t, i);
  const __m512i minus_one = _mm512_set1_epi32(-1);
  const __mmask16 mapped =
      _mm512_mask_cmpneq_epi32_mask(_mm512_cmpneq_epi32_mask(e.x, minus_one), e.y, minus_one) & lanes;
  const int32_t row_pixels = static_cast<int32_t>(pitch / Bytes);
  const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(e.y, _mm512_set1_epi32(row_pixels)), e.x);
  store_kept<Bytes>(out, gather<Bytes>(src, index, mapped, (r.h - 1) * row_pixels + (r.w - 1)), mapped, key);
}

// The lanes of the first `groups` groups from column `base` that draw_group left to the
// exact mapping: a few of a group one by one, more by the whole group in double lanes.
template <int Bytes>
[[gnu::always_inline]] inline void draw_exact_later(const uint16_t* exact, int groups, Rotation r, RowTerms t, int64_t i0,
                                        int64_t base, std::byte* dst, const std::byte* src, ptrdiff_t pitch,
                                        uint32_t key) {
  static_assert(LaneSteps::kGroups == 32);
  const __m512i all = _mm512_maskz_loadu_epi16(_bzhi_u32(~0u, static_cast<uint32_t>(groups)), exact);
  for (uint32_t held = _mm512_test_epi16_mask(all, all); held != 0; held &= held - 1) {
    const int g = __builtin_ctz(held);
    const int64_t column = base + g * kLanes;
    unsigned lanes = exact[g];
    if (__builtin_popcount(lanes) > kFewExactLanes) {
      draw_exact_group<Bytes>(r, t, i0 + column, dst + column * Bytes, src, pitch, key, static_cast<__mmask16>(lanes));
      continue;
    }
    for (; lanes != 0; lanes &= lanes - 1) {
      const int64_t i = column + __builtin_ctz(lanes);
      draw_exact_column<Bytes>(r, t, i0 + i, dst + i * Bytes, src, pitch, key);
    }
  }
}

// One row's lanes of a group that reads windows: their rounded estimates, the lanes mapped
// into the picture by them, and (recorded for draw_exact_later) the lanes near a boundary.
// kInterior: the group's windows lie inside the picture with a column and a row to spare
// (interior_groups), so every lane maps into it and only halves are boundaries.
struct RowLanes {
  __m512i sx, sy;
  __mmask16 mapped;
};

template <bool kInterior>
[[gnu::always_inline]] inline RowLanes row_lanes(const LaneSteps& s, const Rotation& r, __m512i anchor_x,
                                                 __m512i anchor_y, int g, __mmask16 lanes, uint16_t* exact_later) {
  const __m512i x = _mm512_add_epi32(anchor_x, _mm512_loadu_si512(s.x + g * kLanes));
  const __m512i y = _mm512_add_epi32(anchor_y, _mm512_loadu_si512(s.y + g * kLanes));
  const __mmask16 exact =
      (kInterior ? near_half(x) | near_half(y) : near_half_or_zero(x) | near_half_or_zero(y)) & lanes;
  _store_mask16(exact_later + g, exact);
  __mmask16 mapped = lanes & ~exact;
  if constexpr (!kInterior) {
    const __m512i low = _mm512_set1_epi32(kBias - 1);
    mapped &= _mm512_cmpgt_epi32_mask(x, low) & _mm512_cmplt_epi32_mask(x, _mm512_set1_epi32(r.w * kOne + 2)) &
              _mm512_cmpgt_epi32_mask(y, low) & _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(r.h * kOne + 2));
  }
  return {_mm512_srai_epi32(x, 16), _mm512_srai_epi32(y, 16), mapped};
}

}  // namespace
}  // namespace zoruvu
