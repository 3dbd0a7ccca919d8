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

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"

namespace zoruvu {
namespace {

constexpr int kLanes = 16;
constexpr int kGroupsPerAnchor = 4;
constexpr int kAnchorColumns = kLanes * kGroupsPerAnchor;
static_assert(kAnchorColumns == sizeof(LaneSteps::x) / sizeof(LaneSteps::x[0]));
// A lane holds u = e + 2^15 + 2: u >> 16 is e rounded, and u mod 2^15 < 4 exactly when e
// lies less than 2 units from a multiple of 2^15.
constexpr int32_t kBias = kHalf + 2;
// Groups with more lanes near a boundary are mapped exactly as a whole.
constexpr int kFewExactLanes = 2;

__mmask16 near_boundary(__m512i u) { return _mm512_testn_epi32_mask(u, _mm512_set1_epi32(kHalf - 4)); }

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

// The pixels of a group from its windows: `window_rows` rows of sixteen pixels from `at`;
// col and dy are each lane's column and row from there. 32-bit pixels: a permute reads two
// rows, bit 4 of a lane's index choosing the row.
__m512i window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i col, __m512i dy,
                      int window_rows, std::integral_constant<int, 4>) {
  const __m512i index = _mm512_add_epi32(col, _mm512_slli_epi32(dy, 4));
  const __m512i pair = _mm512_srli_epi32(dy, 1);
  __m512i pixels = _mm512_permutex2var_epi32(_mm512_loadu_si512(at), index, _mm512_loadu_si512(at + pitch));
  for (int p = 1; p < window_rows / 2; ++p) {
    at += 2 * pitch;
    const __m512i rows =
        _mm512_permutex2var_epi32(_mm512_loadu_si512(at), index, _mm512_loadu_si512(at + pitch));
    pixels = _mm512_mask_mov_epi32(pixels, _mm512_cmpeq_epi32_mask(pair, _mm512_set1_epi32(p)), rows);
  }
  return pixels;
}

// Rows at and at + pitch side by side: sixteen 16-bit pixels of each.
__m512i two_rows(const std::byte* at, ptrdiff_t pitch) {
  return _mm512_inserti64x4(_mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at))),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + pitch)), 1);
}

// 16-bit pixels: a permute of words reads four rows, bits 4 and 5 of a lane's index
// choosing the row; the group's sixteen pixels are the low half of the result.
__m256i window_pixels(const std::byte* at, ptrdiff_t pitch, __m512i col, __m512i dy,
                      int window_rows, std::integral_constant<int, 2>) {
  const __m512i index =
      _mm512_castsi256_si512(_mm512_cvtepi32_epi16(_mm512_add_epi32(col, _mm512_slli_epi32(dy, 4))));
  const __m512i quad = _mm512_srli_epi32(dy, 2);
  __m256i pixels = _mm512_castsi512_si256(
      _mm512_permutex2var_epi16(two_rows(at, pitch), index, two_rows(at + 2 * pitch, pitch)));
  for (int q = 1; q < window_rows / 4; ++q) {
    at += 4 * pitch;
    const __m256i rows = _mm512_castsi512_si256(
        _mm512_permutex2var_epi16(two_rows(at, pitch), index, two_rows(at + 2 * pitch, pitch)));
    pixels = _mm256_mask_mov_epi16(pixels, _mm512_cmpeq_epi32_mask(quad, _mm512_set1_epi32(q)), rows);
  }
  return pixels;
}

// Lanes left to the exact mapping one by one, kept while their row is drawn: each group's
// column (from the row's first) and lanes.
class ExactLater {
 public:
  bool full() const { return count_ == kCapacity; }
  void keep(int64_t column, __mmask16 lanes) { groups_[count_++] = {column, lanes}; }

  template <int Bytes>
  void draw(const Rotation& r, const RowTerms& t, int64_t i0, std::byte* dst, const std::byte* src,
            ptrdiff_t pitch, uint32_t key) {
    for (int g = 0; g < count_; ++g) {
      for (unsigned lanes = groups_[g].lanes; lanes != 0; lanes &= lanes - 1) {
        const int64_t i = groups_[g].column + __builtin_ctz(lanes);
        rotate_columns_exact<Bytes>(r, t, i0 + i, 1, dst + i * Bytes, src, pitch, key);
      }
    }
    count_ = 0;
  }

 private:
  static constexpr int kCapacity = 32;
  struct Group {
    int64_t column;
    unsigned lanes;
  };
  Group groups_[kCapacity];
  int count_ = 0;
};

// One row: the turn's constants, the row's terms, and where it is drawn.
template <int Bytes>
class RowGroups {
 public:
  RowGroups(const LaneSteps& s, const Rotation& r, const RowTerms& t, int64_t i0, std::byte* dst,
            const std::byte* src, ptrdiff_t pitch, uint32_t key)
      : s_(s), r_(r), t_(t), i0_(i0), dst_(dst), src_(src), pitch_(pitch), key_(key),
        windows_(s.window_rows > 0 && r.w >= kLanes && r.h >= s.window_rows) {}

  // Draws columns done .. done + 63 (up to n) from their anchor; false when the anchor's
  // values leave the fixed-point range.
  bool draw_anchor(int64_t done, int64_t n) {
    const double di = static_cast<double>(i0_ + done) - r_.cx;
    const double vx = mapped_x(r_, t_, di), vy = mapped_y(r_, t_, di);
    if (!anchors_in_range(vx, vy)) return false;
    const int32_t ax = fixed_anchor(vx) + kBias, ay = fixed_anchor(vy) + kBias;
    if (n - done >= kAnchorColumns) {
      for (int g = 0; g < kAnchorColumns; g += kLanes) draw_group(done + g, ax, ay, g, 0xFFFF);
    } else {
      for (int g = 0; done + g < n; g += kLanes) {
        const int64_t left = n - done - g;
        draw_group(done + g, ax, ay, g, left < kLanes ? static_cast<__mmask16>((1u << left) - 1) : 0xFFFF);
      }
    }
    return true;
  }

  void finish() { later_.template draw<Bytes>(r_, t_, i0_, dst_, src_, pitch_, key_); }

 private:
  // Columns `column` .. + 15 of the row (lanes), offset g from their anchor (ax, ay).
  void draw_group(int64_t column, int32_t ax, int32_t ay, int g, __mmask16 lanes) {
    std::byte* const out = dst_ + column * Bytes;
    const __m512i x = _mm512_add_epi32(_mm512_set1_epi32(ax), _mm512_load_si512(s_.x + g));
    const __m512i y = _mm512_add_epi32(_mm512_set1_epi32(ay), _mm512_load_si512(s_.y + g));
    __mmask16 mapped = lanes;
    if (const __mmask16 exact = (near_boundary(x) | near_boundary(y)) & lanes) [[unlikely]] {
      if (__builtin_popcount(exact) > kFewExactLanes || !windows_) {
        draw_exact_group(column, out, lanes);
        return;
      }
      if (later_.full()) finish();
      later_.keep(column, exact);
      mapped &= ~exact;
    }
    mapped &= inside(x, r_.w) & inside(y, r_.h);
    const __m512i sx = _mm512_srai_epi32(x, 16), sy = _mm512_srai_epi32(y, 16);
    if (windows_) {
      const int32_t x0 = std::clamp((ax + s_.x[g + s_.least_x_lane]) >> 16, 0, r_.w - kLanes);
      const int32_t y0 = std::clamp((ay + s_.y[g + s_.least_y_lane]) >> 16, 0, r_.h - s_.window_rows);
      const std::byte* at = src_ + static_cast<ptrdiff_t>(y0) * pitch_ + static_cast<ptrdiff_t>(x0) * Bytes;
      const __m512i col = _mm512_sub_epi32(sx, _mm512_set1_epi32(x0));
      const __m512i dy = _mm512_sub_epi32(sy, _mm512_set1_epi32(y0));
      const auto pixels = window_pixels(at, pitch_, col, dy, s_.window_rows, std::integral_constant<int, Bytes>{});
      if constexpr (Bytes == 4) {
        store_kept<4>(out, pixels, mapped, key_);
      } else {
        store_kept(out, pixels, mapped, key_);
      }
    } else {
      const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(sy, _mm512_set1_epi32(row_pixels())), sx);
      store_kept<Bytes>(out, gather<Bytes>(src_, index, mapped, last_index()), mapped, key_);
    }
  }

  [[gnu::noinline]] void draw_exact_group(int64_t column, std::byte* out, __mmask16 lanes) {
    const ExactLanes e = exact_lanes(r_, t_, i0_ + column);
    const __m512i minus_one = _mm512_set1_epi32(-1);
    const __mmask16 mapped =
        _mm512_mask_cmpneq_epi32_mask(_mm512_cmpneq_epi32_mask(e.x, minus_one), e.y, minus_one) & lanes;
    const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(e.y, _mm512_set1_epi32(row_pixels())), e.x);
    store_kept<Bytes>(out, gather<Bytes>(src_, index, mapped, last_index()), mapped, key_);
  }

  int32_t row_pixels() const { return static_cast<int32_t>(pitch_ / Bytes); }
  int32_t last_index() const { return (r_.h - 1) * row_pixels() + (r_.w - 1); }

  const LaneSteps& s_;
  const Rotation& r_;
  const RowTerms& t_;
  const int64_t i0_;
  std::byte* const dst_;
  const std::byte* const src_;
  const ptrdiff_t pitch_;
  const uint32_t key_;
  const bool windows_;
  ExactLater later_;
};

}  // namespace

LaneSteps lane_steps_avx512(const Rotation& r, int bytes) {
  LaneSteps s{};
  for (int k = 0; k < kAnchorColumns; ++k) {
    s.x[k] = static_cast<int32_t>(std::floor(static_cast<double>(k) * r.co * kOne + 0.5));
    s.y[k] = static_cast<int32_t>(std::floor(static_cast<double>(k) * r.si * kOne + 0.5));
  }
  s.least_x_lane = r.co >= 0 ? 0 : kLanes - 1;
  s.least_y_lane = r.si >= 0 ? 0 : kLanes - 1;
  // Within a group the last lane's estimate and the first's differ by D units, and their
  // rounded values by at most ceil(D / 2^16).
  int32_t columns = 0, rows = 0;
  for (int g = 0; g < kAnchorColumns; g += kLanes) {
    const int32_t dx = std::abs(s.x[g + kLanes - 1] - s.x[g]), dy = std::abs(s.y[g + kLanes - 1] - s.y[g]);
    columns = std::max(columns, ((dx + kOne - 1) >> 16) + 1);
    rows = std::max(rows, ((dy + kOne - 1) >> 16) + 1);
  }
  const int32_t per_permute = bytes == 4 ? 2 : 4;
  s.window_rows = columns <= kLanes ? (rows + per_permute - 1) / per_permute * per_permute : 0;
  return s;
}

template <int Bytes>
int64_t rotate_row_fast_avx512(const LaneSteps& s, const Rotation& r, const RowTerms& t,
                               int64_t i0, int64_t n, std::byte* dst, const std::byte* src,
                               ptrdiff_t pitch, uint32_t key) {
  RowGroups<Bytes> row(s, r, t, i0, dst, src, pitch, key);
  int64_t done = 0;
  while (done < n && row.draw_anchor(done, n)) done = std::min(n, done + kAnchorColumns);
  row.finish();
  return done;
}

template int64_t rotate_row_fast_avx512<2>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);
template int64_t rotate_row_fast_avx512<4>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
