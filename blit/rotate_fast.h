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

// Draws all n columns of one row (unless a mapped value leaves the fixed-point range; it
// returns how many it drew), sixteen at a time, the last group cut to the row; only on
// processors with AVX-512 (processor_has_avx512).
template <int Bytes>
int64_t rotate_row_fast_avx512(const Rotation& r, const RowTerms& t, int64_t i0, int64_t n,
                               std::byte* dst, const std::byte* src, ptrdiff_t pitch,
                               uint32_t key);

// Maps and draws n <= 64 columns exactly (the portable mapping and copy), for groups the
// fast kernel leaves to it.
template <int Bytes>
void rotate_columns_exact(const Rotation& r, const RowTerms& t, int64_t i0, int n, std::byte* dst,
                          const std::byte* src, ptrdiff_t pitch, uint32_t key);

}  // namespace zoruvu
