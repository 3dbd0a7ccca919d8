// The rotation's AVX-512 kernel for one row: sixteen destination pixels at a time, for 16-
// and 32-bit pixels, each group's pixels read from its windows (rotate_windows_avx512.h) or,
// in pictures too small for them, by hardware gathers (only the lanes mapped into the
// picture; a 16-bit pixel as the 32-bit word it starts, except the surface's last pixel,
// read on its own). Lanes and their estimates: rotate_lanes_avx512.h.
//
// The lanes kept (mapped, and not the key) are written by one masked store; the others are
// not touched, so no destination pixel is read. The last group of a row is cut to the row
// by the same mask.
#include "core/avx512_intrinsics.h"

#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"
#include "blit/rotate_lanes_avx512.h"
#include "blit/rotate_windows_avx512.h"

namespace zoruvu {
namespace {

// One row of a picture too small for the windows, or of a turn whose groups reach more rows
// than the windows hold: the lanes by hardware gathers, a group with a lane near a boundary
// mapped exactly as a whole.
template <int Bytes>
int64_t draw_row_by_gathers(const LaneSteps& s, const Rotation& turn, const RowTerms& terms, int64_t i0, int64_t n,
                            std::byte* dst, const std::byte* src, ptrdiff_t pitch, uint32_t key) {
  const Rotation r = turn;
  const RowTerms t = terms;
  const int32_t row_pixels = static_cast<int32_t>(pitch / Bytes);
  const int32_t last_index = (r.h - 1) * row_pixels + (r.w - 1);
  for (int64_t base = 0; base < n; base += LaneSteps::kColumns) {
    const double di = static_cast<double>(i0 + base) - r.cx;
    const double vx = mapped_x(r, t, di), vy = mapped_y(r, t, di);
    if (!anchors_in_range(vx, vy)) return base;
    const __m512i anchor_x = _mm512_set1_epi32(fixed_anchor(vx) + kBias);
    const __m512i anchor_y = _mm512_set1_epi32(fixed_anchor(vy) + kBias);
    const int64_t end = n - base < LaneSteps::kColumns ? n - base : LaneSteps::kColumns;
    for (int64_t k = 0; k < end; k += kLanes) {
      const uint32_t left = static_cast<uint32_t>(end - k < kLanes ? end - k : kLanes);
      const __mmask16 lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, left));
      std::byte* const out = dst + (base + k) * Bytes;
      const __m512i x = _mm512_add_epi32(anchor_x, _mm512_loadu_si512(s.x + k));
      const __m512i y = _mm512_add_epi32(anchor_y, _mm512_loadu_si512(s.y + k));
      if ((near_boundary(x) | near_boundary(y)) & lanes) {
        draw_exact_group<Bytes>(r, t, i0 + base + k, out, src, pitch, key, lanes);
        continue;
      }
      const __m512i low = _mm512_set1_epi32(kBias - 1);
      const __mmask16 mapped =
          lanes & _mm512_cmpgt_epi32_mask(x, low) & _mm512_cmplt_epi32_mask(x, _mm512_set1_epi32(r.w * kOne + 2)) &
          _mm512_cmpgt_epi32_mask(y, low) & _mm512_cmplt_epi32_mask(y, _mm512_set1_epi32(r.h * kOne + 2));
      const __m512i index = _mm512_add_epi32(_mm512_mullo_epi32(_mm512_srai_epi32(y, 16), _mm512_set1_epi32(row_pixels)),
                                             _mm512_srai_epi32(x, 16));
      store_kept<Bytes>(out, gather<Bytes>(src, index, mapped, last_index), mapped, key);
    }
  }
  return n;
}

// One row, its groups reading their windows with kPermutes permutes; one anchor for each
// LaneSteps::kColumns columns. Lanes near a boundary are left out of their group's store
// and drawn by draw_exact_later, without a branch in the groups: such lanes come once or
// twice a row at places no predictor can learn.
template <int Bytes, int kPermutes>
int64_t draw_row(const LaneSteps& s, const Rotation& turn, const RowTerms& terms, int64_t i0, int64_t n,
                 std::byte* dst, const std::byte* src, ptrdiff_t pitch, uint32_t key) {
  const Rotation r = turn;
  const RowTerms t = terms;
  const int32_t x_last = r.w - kLanes, y_last = r.h - s.window_rows;
  for (int64_t base = 0; base < n; base += LaneSteps::kColumns) {
    const double di = static_cast<double>(i0 + base) - r.cx;
    const double vx = mapped_x(r, t, di), vy = mapped_y(r, t, di);
    if (!anchors_in_range(vx, vy)) return base;
    const int32_t ax = fixed_anchor(vx) + kBias, ay = fixed_anchor(vy) + kBias;
    const __m512i anchor_x = _mm512_set1_epi32(ax), anchor_y = _mm512_set1_epi32(ay);
    const int64_t end = n - base < LaneSteps::kColumns ? n - base : LaneSteps::kColumns;
    const int groups = static_cast<int>((end + kLanes - 1) / kLanes);
    uint16_t exact[LaneSteps::kGroups];
    const uint32_t interior = interior_groups(s, ax, ay, x_last, y_last, groups);
    const int first = interior ? __builtin_ctz(interior) : groups;
    const int last = interior ? 31 - __builtin_clz(interior) : groups - 1;
    const auto draw = [&](auto inner, int g) __attribute__((always_inline)) {
      constexpr bool kInterior = decltype(inner)::value;
      const int64_t k = static_cast<int64_t>(g) * kLanes;
      const uint32_t left = static_cast<uint32_t>(end - k < kLanes ? end - k : kLanes);
      const __mmask16 lanes = static_cast<__mmask16>(_bzhi_u32(0xFFFF, left));
      const RowLanes l = row_lanes<kInterior>(s, r, anchor_x, anchor_y, g, lanes, exact);
      int32_t x0 = (ax + s.least_x[g]) >> 16, y0 = (ay + s.least_y[g]) >> 16;
      if constexpr (!kInterior) {
        x0 = clamped(x0, 0, x_last);
        y0 = clamped(y0, 0, y_last);
      }
      const std::byte* at = src + static_cast<ptrdiff_t>(y0) * pitch + static_cast<ptrdiff_t>(x0) * Bytes;
      const auto pixels = window_pixels<kPermutes>(at, pitch, _mm512_sub_epi32(l.sx, _mm512_set1_epi32(x0)),
                                                   _mm512_sub_epi32(l.sy, _mm512_set1_epi32(y0)),
                                                   std::integral_constant<int, Bytes>{});
      std::byte* const out = dst + (base + k) * Bytes;
      if constexpr (Bytes == 4) {
        store_kept<4>(out, pixels, l.mapped, key);
      } else {
        store_kept(out, pixels, l.mapped, key);
      }
    };
    int g = 0;
    for (; g < first; ++g) draw(std::false_type{}, g);
    for (; g <= last; ++g) draw(std::true_type{}, g);
    for (; g < groups; ++g) draw(std::false_type{}, g);
    draw_exact_later<Bytes>(exact, groups, r, t, i0, base, dst, src, pitch, key);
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
  // Pairs take at most eight permutes, and windows need the picture to hold them.
  const bool pairs = pair_columns <= kLanes && whole(pair_rows) <= 8 * per_permute && r.w >= kLanes &&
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
    case 7: return draw_row<Bytes, 7>(s, r, t, i0, n, dst, src, pitch, key);
    case 8: return draw_row<Bytes, 8>(s, r, t, i0, n, dst, src, pitch, key);
    default: return draw_row_by_gathers<Bytes>(s, r, t, i0, n, dst, src, pitch, key);
  }
}

template int64_t rotate_row_fast_avx512<2>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);
template int64_t rotate_row_fast_avx512<4>(const LaneSteps&, const Rotation&, const RowTerms&, int64_t,
                                           int64_t, std::byte*, const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
