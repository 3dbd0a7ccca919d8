// The windows of the rotation's AVX-512 kernels: the source rows a group of sixteen lanes
// reaches, held in registers, and each lane's pixel picked from them by two-table permutes.
//
// The sixteen lanes of a group reach at most sixteen columns and, per turn, a known number
// of rows (LaneSteps::window_rows, and pair_window_rows for the groups of two neighbouring
// rows at the same columns); the group loads those rows, sixteen pixels each from its least
// column and row (moved inside the picture, so that every lane mapped into the picture still
// finds its pixel). One permute reads two rows of 32-bit pixels or four rows of 16-bit pixels.
//
// Only for the kernels' files, each built with AVX-512: everything here has internal linkage.
#pragma once

#include "core/avx512_intrinsics.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "blit/rotate_fast.h"
#include "blit/rotate_lanes_avx512.h"

namespace zoruvu {
namespace {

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

}  // namespace
}  // namespace zoruvu
