// The rotation's fast row kernel with AVX-512: sixteen destination pixels at a time, for
// 16- and 32-bit pixels, read from rows of the picture held in registers.
//
// The estimate. Sixty-four columns share an anchor: the exact double mapping of the first,
// times 2^16 and truncated (within 1 unit of v 2^16). Column k adds its own offset,
// floor(k co 2^16 + 1/2) or floor(k si 2^16 + 1/2) (within 1/2 unit of k co 2^16 or
// k si 2^16, however large k is), so every lane's estimate e is within 1 + 1/2 units of
// its mapped value times 2^16, plus the double mapping's own rounding (below 2^-5 units while
// every magnitude stays below 2^31). Where e lies at least 2 units from every multiple of
// 2^15 (a multiple of 0.5, 0 and size - 0.5 among them), v lies more than 1/4 unit from
// it, far beyond the error of 10 v in the rule, so the rule rounds v to the nearest integer
// with halves up, and e rounds the same way and falls inside or outside the picture as v
// does. The other lanes (near_boundary) are mapped exactly: a few in a group one by one
// once their row is drawn, more (as at whole multiples of 90 degrees, where every mapped
// value is whole) by the whole group in double lanes, with the operations of sample_index()
// on the same values in the same order (products and sums rounded one by one, no fused
// multiply-add, truncations by the rounding instruction).
//
// The pixels. The sixteen lanes of a group reach at most sixteen columns and, per turn, a
// known number of rows (LaneSteps::window_rows); the group loads those rows, sixteen pixels
// each from its least column and row (moved inside the picture, so that every lane mapped
// into the picture still finds its pixel), and each lane picks its pixel with two-table
// permutes: one permute reads two rows of 32-bit pixels or four rows of 16-bit pixels, and
// a lane takes the permute of its rows. Pictures too small for the windows read the lanes
// by hardware gathers (only the lanes mapped into the picture; a 16-bit pixel as the
// 32-bit word it starts, except the surface's last pixel, read on its own).
//
// The lanes kept (mapped, and not the key) are written by one masked store; the others are
// not touched, so no destination pixel is read. The last group of a row is cut to the row
// by the same mask.
#include <immintrin.h>

#include <cmath>
#include <cstdlib>
#include <type_traits>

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

// std::max is a template: a copy built here must not reach portable code.
int32_t greater(int32_t a, int32_t b) { return a > b ? a : b; }

__mmask16 near_boundary(__m512i u) { return _mm512_testn_epi32_mask(u, _mm512_set1_epi32(kHalf - 4)); }

// The same for lanes mapped beyond the picture's first column and row (e >= 2^15 - 2): only
// halves count, u mod 2^16 < 4. Near a whole number n >= 1 the rule rounds to n on both
// sides: just below n, 10 v is at least 10 ulp(n) / 2 below 10 n, more than half of
// ulp(10 n) <= 8 ulp(n) (n a power of two, where ulp(v) = ulp(n) / 2) or <= 16 ulp(n), so
// it rounds below 10 n and d is 5 .. 9; at or just above n, d is 0 .. 4.
__mmask16 near_half(__m512i u) { return _mm512_testn_epi32_mask(u, _mm512_set1_epi32(kOne - 4)); }

// Lanes that round into 0 .. size - 1: e >= 0 and e < size 2^16 - 2^15.
__mmask16 inside(__m512i u, int32_t size) {
  return _mm512_cmpgt_epi32_mask(u, _mm512_set1_epi32(kBias - 1)) &
         _mm512_cmplt_epi32_mask(u, _mm512_set1_epi32(size * kOne + 2));
}

// sample_index() on eight lanes: the index, or -1 outside 0 .. size - 1.
__m256i sample_lanes(__m512d v, __m512d size) {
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
void store_kept(std::byte* dst, __m256i pixels, __mmask16 mapped, uint32_t key) {
  const __mmask16 keep = key > 0xFFFF ? mapped
      : _mm256_mask_cmpneq_epi16_mask(mapped, pixels, _mm256_set1_epi16(static_cast<int16_t>(key)));
  _mm256_mask_storeu_epi16(dst, keep, pixels);
}

// The pixels of a group from its windows: kPermutes permutes' rows of sixteen pixels from
// `at`; col and dy are each lane's column and row from there. 32-bit pixels: a permute reads
// two rows, bit 4 of a lane's index choosing the row.
template <int kPermutes>
[[gnu::always_inline]] inline __m512i window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i col, __m512i dy,
                                                    std::integral_constant<int, 4>) {
  const __m512i index = _mm512_add_epi32(col, _mm512_slli_epi32(dy, 4));
  const __m512i pair = _mm512_srli_epi32(dy, 1);
  __m512i pixels = _mm512_permutex2var_epi32(_mm512_loadu_si512(at), index, _mm512_loadu_si512(at + pitch));
  for (int p = 1; p < kPermutes; ++p) {
    at += 2 * pitch;
    const __m512i rows =
        _mm512_permutex2var_epi32(_mm512_loadu_si512(at), index, _mm512_loadu_si512(at + pitch));
    pixels = _mm512_mask_mov_epi32(pixels, _mm512_cmpeq_epi32_mask(pair, _mm512_set1_epi32(p)), rows);
  }
  return pixels;
}

// Rows at and at + pitch side by side: sixteen 16-bit pixels of each.
[[gnu::always_inline]] inline __m512i two_rows(const std::byte* at, ptrdiff_t pitch) {
  return _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + pitch)), 1);
}

// 16-bit pixels: a permute of words reads four rows, bits 4 and 5 of a lane's index
// choosing the row; the group's sixteen pixels are the low half of the result.
template <int kPermutes>
[[gnu::always_inline]] inline __m256i window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i col, __m512i dy,
                                                    std::integral_constant<int, 2>) {
  const __m512i index =
      _mm512_castsi256_si512(_mm512_cvtepi32_epi16(_mm512_add_epi32(col, _mm512_slli_epi32(dy, 4))));
  const __m512i quad = _mm512_srli_epi32(dy, 2);
  __m256i pixels = _mm512_castsi512_si256(
      _mm512_permutex2var_epi16(two_rows(at, pitch), index, two_rows(at + 2 * pitch, pitch)));
  for (int q = 1; q < kPermutes; ++q) {
    at += 4 * pitch;
    const __m256i rows = _mm512_castsi512_si256(
        _mm512_permutex2var_epi16(two_rows(at, pitch), index, two_rows(at + 2 * pitch, pitch)));
    pixels = _mm256_mask_mov_epi16(pixels, _mm512_cmpeq_epi32_mask(quad, _mm512_set1_epi32(q)), rows);
  }
  return pixels;
}

// sample_index() without branches: the lanes that come here lie at a rounding boundary, on
// either side of it with no pattern a predictor could learn. Comparisons give masks, out
// of range values are cleared before they are converted.
int32_t exact_index(double v, int32_t size) {
  const __m128d value = _mm_set_sd(v);
  const __m128d in = _mm_and_pd(_mm_cmpge_sd(value, _mm_setzero_pd()),
                                _mm_cmplt_sd(value, _mm_set_sd(static_cast<double>(size))));
  const __m128d u = _mm_and_pd(value, in);
  const int64_t n = _mm_cvttsd_si64(u);
  const int64_t d = _mm_cvttsd_si64(_mm_mul_sd(u, _mm_set_sd(10.0))) - n * 10;
  const int64_t r = n + (static_cast<uint64_t>(d - 5) < 5);
  const int64_t keep = _mm_cvtsi128_si64(_mm_castpd_si128(in)) & -static_cast<int64_t>(r < size);
  return static_cast<int32_t>((r & keep) | ~keep);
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
[[gnu::noinline]] void draw_exact_group(Rotation r, RowTerms t, int64_t i, std::byte* out,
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

// The turn's values for one row, copied into locals of the caller so that no store
// through the destination can change them and they stay in registers.
struct RowConstants {
  Rotation r;
  RowTerms t;
  const std::byte* src;
  ptrdiff_t pitch;
  uint32_t key;
};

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

int32_t clamped(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Columns `column` .. + 15 of the row (lanes), group g of the anchor (ax, ay). kPermutes:
// the permutes that read a group's windows, 0 for gathers.
template <int Bytes, int kPermutes>
[[gnu::always_inline]] inline void draw_group(const LaneSteps& s, const RowConstants& c, int64_t i0,
                                              int64_t column, std::byte* out, __m512i anchor_x, __m512i anchor_y,
                                              int32_t ax, int32_t ay, int g, __mmask16 lanes,
                                              uint16_t* exact_later) {
  const __m512i x = _mm512_add_epi32(anchor_x, _mm512_loadu_si512(s.x + g * kLanes));
  const __m512i y = _mm512_add_epi32(anchor_y, _mm512_loadu_si512(s.y + g * kLanes));
  const __mmask16 exact = (near_boundary(x) | near_boundary(y)) & lanes;
  __mmask16 mapped = lanes & ~exact;
  if constexpr (kPermutes > 0) {
    // Left to draw_exact_later, without a branch here: such lanes come once or twice a row
    // at places no predictor can learn.
    _store_mask16(exact_later + g, exact);
  } else if (exact) {
    draw_exact_group<Bytes>(c.r, c.t, i0 + column, out, c.src, c.pitch, c.key, lanes);
    return;
  }
  const __m512i low = _mm512_set1_epi32(kBias - 1);
  mapped &= _mm512_cmpgt_epi32_mask(x, low) & _mm512_cmplt_epi32_mask(x, _mm512_set1_epi32(c.r.w * kOne + 2)) &
            _mm512_cmpgt_epi32_mask(y, low) & _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(c.r.h * kOne + 2));
  const __m512i sx = _mm512_srai_epi32(x, 16), sy = _mm512_srai_epi32(y, 16);
  if constexpr (kPermutes > 0) {
    const int32_t x0 = clamped((ax + s.least_x[g]) >> 16, 0, c.r.w - kLanes);
    const int32_t y0 = clamped((ay + s.least_y[g]) >> 16, 0, c.r.h - s.window_rows);
    const std::byte* at = c.src + static_cast<ptrdiff_t>(y0) * c.pitch + static_cast<ptrdiff_t>(x0) * Bytes;
    const __m512i col = _mm512_sub_epi32(sx, _mm512_set1_epi32(x0));
    const __m512i dy = _mm512_sub_epi32(sy, _mm512_set1_epi32(y0));
    const auto pixels = window_pixels<kPermutes>(at, c.pitch, col, dy, std::integral_constant<int, Bytes>{});
    if constexpr (Bytes == 4) {
      store_kept<4>(out, pixels, mapped, c.key);
    } else {
      store_kept(out, pixels, mapped, c.key);
    }
  } else {
    const int32_t row_pixels = static_cast<int32_t>(c.pitch / Bytes);
    const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(sy, _mm512_set1_epi32(row_pixels)), sx);
    const int32_t last_index = (c.r.h - 1) * row_pixels + (c.r.w - 1);
    store_kept<Bytes>(out, gather<Bytes>(c.src, index, mapped, last_index), mapped, c.key);
  }
}

// One row, one anchor for each LaneSteps::kColumns columns.
template <int Bytes, int kPermutes>
int64_t draw_row(const LaneSteps& s, const Rotation& r, const RowTerms& t, int64_t i0, int64_t n,
                 std::byte* dst, const std::byte* src, ptrdiff_t pitch, uint32_t key) {
  const RowConstants c{r, t, src, pitch, key};
  for (int64_t base = 0; base < n; base += LaneSteps::kColumns) {
    const double di = static_cast<double>(i0 + base) - c.r.cx;
    const double vx = mapped_x(c.r, c.t, di), vy = mapped_y(c.r, c.t, di);
    if (!anchors_in_range(vx, vy)) return base;
    const int32_t ax = fixed_anchor(vx) + kBias, ay = fixed_anchor(vy) + kBias;
    const __m512i anchor_x = _mm512_set1_epi32(ax), anchor_y = _mm512_set1_epi32(ay);
    const int64_t end = n - base < LaneSteps::kColumns ? n - base : LaneSteps::kColumns;
    uint16_t exact[LaneSteps::kGroups];
    for (int64_t k = 0; k < end; k += kLanes) {
      const uint32_t left = static_cast<uint32_t>(end - k < kLanes ? end - k : kLanes);
      draw_group<Bytes, kPermutes>(s, c, i0, base + k, dst + (base + k) * Bytes, anchor_x, anchor_y, ax, ay,
                                   static_cast<int>(k / kLanes), static_cast<__mmask16>(_bzhi_u32(0xFFFF, left)),
                                   exact);
    }
    if constexpr (kPermutes > 0)
      draw_exact_later<Bytes>(exact, static_cast<int>((end + kLanes - 1) / kLanes), c.r, c.t, i0, base, dst, src,
                              pitch, key);
  }
  return n;
}

// Two rows' groups at the same columns from shared windows: a_* and b_* are each lane's
// column and row from `at` in rows a and b. 16-bit pixels: one permute of words gives both
// groups, row a's in the low half.
constexpr uint16_t kLowWords[32] = {0,  2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
                                    32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58, 60, 62};

template <int kPermutes>
[[gnu::always_inline]] inline __m512i pair_window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i a_col,
                                                         __m512i a_dy, __m512i b_col, __m512i b_dy,
                                                         std::integral_constant<int, 2>) {
  const __m512i index = _mm512_permutex2var_epi16(_mm512_add_epi32(a_col, _mm512_slli_epi32(a_dy, 4)),
                                                  _mm512_loadu_si512(kLowWords),
                                                  _mm512_add_epi32(b_col, _mm512_slli_epi32(b_dy, 4)));
  __m512i c[kPermutes];
#pragma GCC unroll 8
  for (int q = 0; q < kPermutes; ++q, at += 4 * pitch)
    c[q] = _mm512_permutex2var_epi16(two_rows(at, pitch), index, two_rows(at + 2 * pitch, pitch));
  // Each word takes the permute of its four rows, chosen bit by bit of their number.
  const __m512i a_quad = _mm512_srli_epi32(a_dy, 2), b_quad = _mm512_srli_epi32(b_dy, 2);
#pragma GCC unroll 4
  for (int bit = 0, stride = 1; stride < kPermutes; ++bit, stride *= 2) {
    const __m512i test = _mm512_set1_epi32(1 << bit);
    const __mmask32 odd = _mm512_kunpackw(_mm512_test_epi32_mask(b_quad, test), _mm512_test_epi32_mask(a_quad, test));
#pragma GCC unroll 8
    for (int q = 0; q + stride < kPermutes; q += 2 * stride) c[q] = _mm512_mask_mov_epi16(c[q], odd, c[q + stride]);
  }
  return c[0];
}

// 32-bit pixels: the rows are loaded once for both groups. Each lane then takes the
// permute of its pair of rows, chosen bit by bit of the pair's number: kPermutes - 1
// blends on masks of ceil(log2 kPermutes) bit tests.
struct PairPixels {
  __m512i a, b;
};

template <int kPermutes>
[[gnu::always_inline]] inline __m512i pick(__m512i (&c)[kPermutes], __m512i pair) {
#pragma GCC unroll 4
  for (int bit = 0, stride = 1; stride < kPermutes; ++bit, stride *= 2) {
    const __mmask16 odd = _mm512_test_epi32_mask(pair, _mm512_set1_epi32(1 << bit));
#pragma GCC unroll 8
    for (int p = 0; p + stride < kPermutes; p += 2 * stride) c[p] = _mm512_mask_mov_epi32(c[p], odd, c[p + stride]);
  }
  return c[0];
}

template <int kPermutes>
[[gnu::always_inline]] inline PairPixels pair_window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i a_col,
                                                            __m512i a_dy, __m512i b_col, __m512i b_dy,
                                                            std::integral_constant<int, 4>) {
  const __m512i a_index = _mm512_add_epi32(a_col, _mm512_slli_epi32(a_dy, 4));
  const __m512i b_index = _mm512_add_epi32(b_col, _mm512_slli_epi32(b_dy, 4));
  __m512i a[kPermutes], b[kPermutes];
#pragma GCC unroll 8
  for (int p = 0; p < kPermutes; ++p, at += 2 * pitch) {
    const __m512i low = _mm512_loadu_si512(at), high = _mm512_loadu_si512(at + pitch);
    a[p] = _mm512_permutex2var_epi32(low, a_index, high);
    b[p] = _mm512_permutex2var_epi32(low, b_index, high);
  }
  return {pick(a, _mm512_srli_epi32(a_dy, 1)), pick(b, _mm512_srli_epi32(b_dy, 1))};
}

// One row's lanes of a pair group: their estimates, the lanes mapped into the picture by
// them, and (recorded for draw_exact_later) the lanes near a boundary.
struct RowLanes {
  __m512i sx, sy;
  __mmask16 mapped;
};

template <bool kInterior>
[[gnu::always_inline]] inline RowLanes row_lanes(const LaneSteps& s, const Rotation& r, __m512i anchor_x,
                                                 __m512i anchor_y, int g, __mmask16 lanes, uint16_t* exact_later) {
  const __m512i x = _mm512_add_epi32(anchor_x, _mm512_loadu_si512(s.x + g * kLanes));
  const __m512i y = _mm512_add_epi32(anchor_y, _mm512_loadu_si512(s.y + g * kLanes));
  const __mmask16 exact = (kInterior ? near_half(x) | near_half(y) : near_boundary(x) | near_boundary(y)) & lanes;
  _store_mask16(exact_later + g, exact);
  __mmask16 mapped = lanes & ~exact;
  if constexpr (!kInterior) {
    const __m512i low = _mm512_set1_epi32(kBias - 1);
    mapped &= _mm512_cmpgt_epi32_mask(x, low) & _mm512_cmplt_epi32_mask(x, _mm512_set1_epi32(r.w * kOne + 2)) &
              _mm512_cmpgt_epi32_mask(y, low) & _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(r.h * kOne + 2));
  }
  return {_mm512_srai_epi32(x, 16), _mm512_srai_epi32(y, 16), mapped};
}

// The groups (bit g) among the first `groups` of an anchor whose windows, unmoved, lie
// inside the picture with a column and a row to spare before its first: 1 <= x0 <= x_last
// and 1 <= y0 <= y_last. Each condition holds for a run of groups, as x0 and y0 move one
// way along the row, so the groups found form one run too.
uint32_t interior_groups(const LaneSteps& s, int32_t ax, int32_t ay, int32_t x_last, int32_t y_last, int groups) {
  uint32_t interior = 0;
  for (int g = 0; g < LaneSteps::kGroups; g += kLanes) {
    const __m512i x0 = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(ax), _mm512_loadu_si512(s.least_x + g)), 16);
    const __m512i y0 = _mm512_srai_epi32(_mm512_add_epi32(_mm512_set1_epi32(ay), _mm512_loadu_si512(s.least_y + g)), 16);
    const __m512i one = _mm512_set1_epi32(1);
    const __mmask16 inside = _mm512_cmpge_epi32_mask(x0, one) & _mm512_cmple_epi32_mask(x0, _mm512_set1_epi32(x_last)) &
                             _mm512_cmpge_epi32_mask(y0, one) & _mm512_cmple_epi32_mask(y0, _mm512_set1_epi32(y_last));
    interior |= static_cast<uint32_t>(inside) << g;
  }
  return interior & _bzhi_u32(~0u, static_cast<uint32_t>(groups));
}

// Rows a and b, one anchor each for each LaneSteps::kColumns columns.
template <int Bytes, int kPermutes>
int64_t draw_pair(const LaneSteps& s, const Rotation& turn, const RowTerms& a_terms, const RowTerms& b_terms,
                  int64_t i0, int64_t n, std::byte* a_dst, std::byte* b_dst, const std::byte* src, ptrdiff_t pitch,
                  uint32_t key) {
  const Rotation r = turn;
  const RowTerms ta = a_terms, tb = b_terms;
  const int32_t x_last = r.w - kLanes, y_last = r.h - s.pair_window_rows;
  for (int64_t base = 0; base < n; base += LaneSteps::kColumns) {
    const double di = static_cast<double>(i0 + base) - r.cx;
    const double avx = mapped_x(r, ta, di), avy = mapped_y(r, ta, di);
    const double bvx = mapped_x(r, tb, di), bvy = mapped_y(r, tb, di);
    if (!anchors_in_range(avx, avy) || !anchors_in_range(bvx, bvy)) return base;
    const int32_t aax = fixed_anchor(avx) + kBias, aay = fixed_anchor(avy) + kBias;
    const int32_t bax = fixed_anchor(bvx) + kBias, bay = fixed_anchor(bvy) + kBias;
    const __m512i a_anchor_x = _mm512_set1_epi32(aax), a_anchor_y = _mm512_set1_epi32(aay);
    const __m512i b_anchor_x = _mm512_set1_epi32(bax), b_anchor_y = _mm512_set1_epi32(bay);
    // The windows start at the least column and row of both rows' lanes.
    const int32_t least_ax = aax < bax ? aax : bax, least_ay = aay < bay ? aay : bay;
    const int64_t end = n - base < LaneSteps::kColumns ? n - base : LaneSteps::kColumns;
    const int groups = static_cast<int>((end + kLanes - 1) / kLanes);
    uint16_t a_exact[LaneSteps::kGroups], b_exact[LaneSteps::kGroups];
    // Interior groups: windows that lie inside the picture as they are, one column and row
    // away from its first, so that every lane maps into it (e >= 2^15). Their lanes need
    // no test against the picture's sides, and they come in one run, as the windows move
    // steadily along the row.
    const uint32_t interior = interior_groups(s, least_ax, least_ay, r.w - kLanes, y_last, groups);
    const int first = interior ? __builtin_ctz(interior) : groups;
    const int last = interior ? 31 - __builtin_clz(interior) : groups - 1;
    const auto draw = [&](auto inner, int g) __attribute__((always_inline)) {
      constexpr bool kInterior = decltype(inner)::value;
      const int64_t k = static_cast<int64_t>(g) * kLanes;
      const uint32_t left = static_cast<uint32_t>(end - k < kLanes ? end - k : kLanes);
      const __mmask16 lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, left));
      const RowLanes a = row_lanes<kInterior>(s, r, a_anchor_x, a_anchor_y, g, lanes, a_exact);
      const RowLanes b = row_lanes<kInterior>(s, r, b_anchor_x, b_anchor_y, g, lanes, b_exact);
      int32_t x0 = (least_ax + s.least_x[g]) >> 16, y0 = (least_ay + s.least_y[g]) >> 16;
      if constexpr (!kInterior) {
        x0 = clamped(x0, 0, x_last);
        y0 = clamped(y0, 0, y_last);
      }
      const std::byte* at = src + static_cast<ptrdiff_t>(y0) * pitch + static_cast<ptrdiff_t>(x0) * Bytes;
      const __m512i x0v = _mm512_set1_epi32(x0), y0v = _mm512_set1_epi32(y0);
      const auto pixels = pair_window_pixels<kPermutes>(at, pitch, _mm512_sub_epi32(a.sx, x0v), _mm512_sub_epi32(a.sy, y0v),
                                                        _mm512_sub_epi32(b.sx, x0v), _mm512_sub_epi32(b.sy, y0v),
                                                        std::integral_constant<int, Bytes>{});
      std::byte* const a_out = a_dst + (base + k) * Bytes;
      std::byte* const b_out = b_dst + (base + k) * Bytes;
      if constexpr (Bytes == 4) {
        store_kept<4>(a_out, pixels.a, a.mapped, key);
        store_kept<4>(b_out, pixels.b, b.mapped, key);
      } else {
        store_kept(a_out, _mm512_castsi512_si256(pixels), a.mapped, key);
        store_kept(b_out, _mm512_extracti64x4_epi64(pixels, 1), b.mapped, key);
      }
    };
    int g = 0;
    for (; g < first; ++g) draw(std::false_type{}, g);
    for (; g <= last; ++g) draw(std::true_type{}, g);
    for (; g < groups; ++g) draw(std::false_type{}, g);
    draw_exact_later<Bytes>(a_exact, groups, r, ta, i0, base, a_dst, src, pitch, key);
    draw_exact_later<Bytes>(b_exact, groups, r, tb, i0, base, b_dst, src, pitch, key);
  }
  return n;
}

}  // namespace

void lane_steps_avx512(const Rotation& r, int bytes, LaneSteps* steps) {
  LaneSteps& s = *steps;
  const __m512d co = _mm512_set1_pd(r.co * kOne), si = _mm512_set1_pd(r.si * kOne), half = _mm512_set1_pd(0.5);
  for (int k = 0; k < LaneSteps::kColumns; k += 8) {
    const __m512d column = _mm512_cvtepi32_pd(_mm256_add_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
    const auto offset = [&](__m512d step) {
      return _mm512_cvttpd_epi32(_mm512_roundscale_pd(_mm512_add_pd(_mm512_mul_pd(column, step), half),
                                                      _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
    };
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.x + k), offset(co));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(s.y + k), offset(si));
  }
  const int least_x = r.co >= 0 ? 0 : kLanes - 1, least_y = r.si >= 0 ? 0 : kLanes - 1;
  // Within a group the last lane's estimate and the first's differ by D units, and their
  // rounded values by at most ceil(D / 2^16).
  // The next row's anchors differ from this row's by -si 2^16 and co 2^16, within 3 units
  // (the truncations and the double mappings' rounding).
  const int32_t x_shift = static_cast<int32_t>(std::fabs(r.si) * kOne) + 4;
  const int32_t y_shift = static_cast<int32_t>(std::fabs(r.co) * kOne) + 4;
  int32_t columns = 0, rows = 0, pair_columns = 0, pair_rows = 0;
  const auto reach = [](int32_t spread) { return ((spread + kOne - 1) >> 16) + 1; };
  for (int g = 0; g < LaneSteps::kGroups; ++g) {
    const int32_t* x = s.x + g * kLanes;
    const int32_t* y = s.y + g * kLanes;
    s.least_x[g] = x[least_x];
    s.least_y[g] = y[least_y];
    const int32_t dx = std::abs(x[kLanes - 1] - x[0]), dy = std::abs(y[kLanes - 1] - y[0]);
    columns = greater(columns, reach(dx));
    rows = greater(rows, reach(dy));
    pair_columns = greater(pair_columns, reach(dx + x_shift));
    pair_rows = greater(pair_rows, reach(dy + y_shift));
  }
  const int32_t per_permute = bytes == 4 ? 2 : 4;
  const auto whole = [&](int32_t n) { return (n + per_permute - 1) / per_permute * per_permute; };
  s.window_rows = columns <= kLanes ? whole(rows) : 0;
  // Pairs take at most seven permutes, and windows need the picture to hold them.
  const bool pairs = pair_columns <= kLanes && whole(pair_rows) <= 7 * per_permute && r.w >= kLanes &&
                     r.h >= whole(pair_rows);
  s.pair_window_rows = pairs ? whole(pair_rows) : 0;
}

template <int Bytes>
int64_t rotate_row_fast_avx512(const LaneSteps& s, const Rotation& r, const RowTerms& t,
                               int64_t i0, int64_t n, std::byte* dst, const std::byte* src,
                               ptrdiff_t pitch, uint32_t key) {
  // Windows need sixteen columns and the turn's rows inside the picture.
  const bool windows = s.window_rows > 0 && r.w >= kLanes && r.h >= s.window_rows;
  constexpr int kRowsPerPermute = Bytes == 4 ? 2 : 4;
  switch (windows ? s.window_rows / kRowsPerPermute : 0) {
    case 1: return draw_row<Bytes, 1>(s, r, t, i0, n, dst, src, pitch, key);
    case 2: return draw_row<Bytes, 2>(s, r, t, i0, n, dst, src, pitch, key);
    case 3: return draw_row<Bytes, 3>(s, r, t, i0, n, dst, src, pitch, key);
    case 4: return draw_row<Bytes, 4>(s, r, t, i0, n, dst, src, pitch, key);
    case 5: return draw_row<Bytes, 5>(s, r, t, i0, n, dst, src, pitch, key);
    case 6: return draw_row<Bytes, 6>(s, r, t, i0, n, dst, src, pitch, key);
    default: return draw_row<Bytes, 0>(s, r, t, i0, n, dst, src, pitch, key);
  }
}

template <int Bytes>
int64_t rotate_row_pair_avx512(const LaneSteps& s, const Rotation& r, const RowTerms& ta, const RowTerms& tb,
                               int64_t i0, int64_t n, std::byte* dst_a, std::byte* dst_b, const std::byte* src,
                               ptrdiff_t pitch, uint32_t key) {
  constexpr int kRowsPerPermute = Bytes == 4 ? 2 : 4;
  switch (s.pair_window_rows / kRowsPerPermute) {
    case 1: return draw_pair<Bytes, 1>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 2: return draw_pair<Bytes, 2>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 3: return draw_pair<Bytes, 3>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 4: return draw_pair<Bytes, 4>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 5: return draw_pair<Bytes, 5>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 6: return draw_pair<Bytes, 6>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    case 7: return draw_pair<Bytes, 7>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    default: return 0;
  }
}

template int64_t rotate_row_pair_avx512<2>(const LaneSteps&, const Rotation&, const RowTerms&, const RowTerms&,
                                           int64_t, int64_t, std::byte*, std::byte*, const std::byte*, ptrdiff_t,
                                           uint32_t);
template int64_t rotate_row_pair_avx512<4>(const LaneSteps&, const Rotation&, const RowTerms&, const RowTerms&,
                                           int64_t, int64_t, std::byte*, std::byte*, const std::byte*, ptrdiff_t,
                                           uint32_t);

template int64_t rotate_row_fast_avx512<2>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);
template int64_t rotate_row_fast_avx512<4>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
