// Where a multiple lands modulo 2^32: the first x with (a x + b) mod 2^32 inside a range,
// found in about as many steps as Euclid's algorithm on (a, 2^32) takes, without visiting
// the multiples in between. The reticulate finds with it the last row or column of a grid
// whose 32-bit cell edges wrap.
#pragma once

#include <cstdint>

namespace zoruvu {

inline constexpr uint64_t kNoResidue = UINT64_MAX;

// The smallest x >= 0 with lo <= (a x + b) mod 2^32 <= hi, or kNoResidue when no x has it.
// a, b, lo and hi are taken modulo 2^32; lo <= hi.
uint64_t first_residue_in(uint32_t a, uint32_t b, uint32_t lo, uint32_t hi);

// The largest i < n with lo <= (i step) mod 2^32 <= hi, or kNoResidue.
uint64_t last_multiple_in(uint32_t step, uint32_t n, uint32_t lo, uint32_t hi);

}  // namespace zoruvu
