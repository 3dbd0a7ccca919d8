// The rotation's fast row kernels (AVX2 and AVX-512, 16- and 32-bit pixels): a fixed-point estimate of
// the mapping wherever it cannot change the chosen pixel, the exact mapping elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blit/rotate_nearest.h"

namespace zoruvu {

// Whether the fast kernel can serve a picture: 16 or 32 bits, sides below 2^14 (so the
// fixed-point lanes stay inside int32), a pitch of whole pixels, and fewer than 2^31 bytes
// (so pixel indices do).
bool fast_rotation_applies(const Rotation& r, const std::byte* src, ptrdiff_t pitch, int bytes);

// Draws columns i0 .. i0 + n - 1 of one row in groups of eight, dst pointing at column i0;
// returns how many columns it drew (a multiple of 8), the rest being left to the caller.
template <int Bytes>
int64_t rotate_row_fast_avx2(const Rotation& r, const RowTerms& t, int64_t i0, int64_t n,
                             std::byte* dst, const std::byte* src, ptrdiff_t pitch, uint32_t key);

// The per-call steps of the AVX-512 kernel: the fixed-point offset of each column of a row
// from the row's anchor, and how many source rows a group of sixteen columns can reach.
struct LaneSteps {
  static constexpr int kColumns = 512;  // columns sharing an anchor
  static constexpr int kGroups = kColumns / 16;
  // Column k's offset from the anchor in 16.16, floor(k co 2^16 + 1/2) and floor(k si 2^16
  // + 1/2): each within 1/2 unit of k co and k si, whatever k.
  alignas(64) int32_t x[kColumns];
  alignas(64) int32_t y[kColumns];
  // For each group of sixteen columns, the offsets of its lane with the least column and
  // of its lane with the least row.
  alignas(64) int32_t least_x[kGroups];
  alignas(64) int32_t least_y[kGroups];
  // Source rows a group's windows load (a multiple of the rows one permute selects from),
  // 0 when a group's columns can spread over more than one window; the same for the groups
  // of two neighbouring rows at the same columns, read from shared windows.
  int32_t window_rows;
  int32_t pair_window_rows;
};

// Fills in the steps of a turn for pixels of `bytes` bytes.
void lane_steps_avx512(const Rotation& r, int bytes, LaneSteps* steps);

// Draws all n columns of one row (unless a mapped value leaves the fixed-point range; it
// returns how many it drew), sixteen at a time, the last group cut to the row; only on
// processors with AVX-512 (processor_has_avx512).
template <int Bytes>
int64_t rotate_row_fast_avx512(const LaneSteps& steps, const Rotation& r, const RowTerms& t,
                               int64_t i0, int64_t n, std::byte* dst, const std::byte* src,
                               ptrdiff_t pitch, uint32_t key);

// Draws all n columns from i0 of rows a and b = a + 1 of the box (terms ta and tb), their
// groups at the same columns reading shared windows; returns how many it drew, as above.
// Only where steps.pair_window_rows is not 0.
template <int Bytes>
int64_t rotate_row_pair_avx512(const LaneSteps& steps, const Rotation& r, const RowTerms& ta,
                               const RowTerms& tb, int64_t i0, int64_t n, std::byte* dst_a,
                               std::byte* dst_b, const std::byte* src, ptrdiff_t pitch, uint32_t key);

// Maps and draws n <= 64 columns exactly (the portable mapping and copy), for groups the
// fast kernel leaves to it.
template <int Bytes>
void rotate_columns_exact(const Rotation& r, const RowTerms& t, int64_t i0, int n, std::byte* dst,
                          const std::byte* src, ptrdiff_t pitch, uint32_t key);

}  // namespace zoruvu
