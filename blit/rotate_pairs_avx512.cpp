// The rotation's AVX-512 kernel for two neighbouring rows at a time, for 16- and 32-bit
// pixels: the groups of both rows at the same columns reach source rows that overlap almost
// wholly (the next row's points lie one step of (-si, co) away), so they load their windows
// once. At 16 bits one permute of words gives both rows' sixteen pixels; at 32 bits each
// row's permutes read the same loaded rows. Lanes and their estimates:
// rotate_lanes_avx512.h; windows: rotate_windows_avx512.h.
#include "core/avx512_intrinsics.h"

#include <type_traits>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"
#include "blit/rotate_lanes_avx512.h"
#include "blit/rotate_windows_avx512.h"

namespace zoruvu {
namespace {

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
    case 8: return draw_pair<Bytes, 8>(s, r, ta, tb, i0, n, dst_a, dst_b, src, pitch, key);
    default: return 0;
  }
}

template int64_t rotate_row_pair_avx512<2>(const LaneSteps&, const Rotation&, const RowTerms&, const RowTerms&,
                                           int64_t, int64_t, std::byte*, std::byte*, const std::byte*, ptrdiff_t,
                                           uint32_t);
template int64_t rotate_row_pair_avx512<4>(const LaneSteps&, const Rotation&, const RowTerms&, const RowTerms&,
                                           int64_t, int64_t, std::byte*, std::byte*, const std::byte*, ptrdiff_t,
                                           uint32_t);


}  // namespace zoruvu
