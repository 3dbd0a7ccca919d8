#include "transitions/residue_search.h"

namespace zoruvu {
namespace {

constexpr uint64_t kWord = uint64_t{1} << 32;

// The smallest x >= 0 with lo <= (a x) mod m <= hi, for 0 <= lo <= hi < m <= 2^32, a < m.
//
// Either some a x already lies in [lo, hi] below m, or the answer wraps y >= 1 times:
// a x - m y in [lo, hi]. Then [lo, hi] holds no multiple of a, so lo mod a <= hi mod a,
// both nonzero, and a suitable x exists for y exactly when (m y) mod a lies in
// [a - hi mod a, a - lo mod a]: the same question for (m mod a, a), as in Euclid's
// algorithm. The smallest such y gives the smallest x, ceil((lo + m y) / a).
uint64_t first_multiple_in(uint64_t a, uint64_t m, uint64_t lo, uint64_t hi) {
  if (lo == 0) return 0;
  if (a == 0) return kNoResidue;
  const uint64_t x = (lo + a - 1) / a;
  if (x * a <= hi) return x;
  const uint64_t y = first_multiple_in(m % a, a, a - hi % a, a - lo % a);
  if (y == kNoResidue) return kNoResidue;
  // y < a <= 2^32 - 1 and m <= 2^32, so lo + m y stays below 2^64.
  const uint64_t reach = lo + m * y;
  return reach / a + (reach % a != 0);
}

}  // namespace

uint64_t first_residue_in(uint32_t a, uint32_t b, uint32_t lo, uint32_t hi) {
  // (a x + b) mod 2^32 in [lo, hi]  <=>  (a x) mod 2^32 in [lo - b, hi - b], a range that
  // may run over the end of the word and then is two.
  const uint32_t from = lo - b, to = hi - b;
  if (from <= to) return first_multiple_in(a, kWord, from, to);
  const uint64_t low = first_multiple_in(a, kWord, 0, to);  // 0: x = 0 when b lies in range
  const uint64_t high = first_multiple_in(a, kWord, from, kWord - 1);
  return low < high ? low : high;
}

uint64_t last_multiple_in(uint32_t step, uint32_t n, uint32_t lo, uint32_t hi) {
  if (n == 0) return kNoResidue;
  // i = n - 1 - x: (i step) mod 2^32 = ((n - 1) step + x (2^32 - step)) mod 2^32.
  const uint64_t x = first_residue_in(0u - step, (n - 1) * step, lo, hi);
  return x < n ? n - 1 - x : kNoResidue;
}

}  // namespace zoruvu
