// The approach toward a colour: one pixel's arithmetic and the row kernels over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"

namespace zoruvu {

// The target colour in the destination's masks, left unmasked (at 5-6-5 a red of 128 is
// 0x7C7C): TR = red * red mask / 255 with a 64-bit product, TG and TB with 32-bit ones.
struct ApproachTarget {
  uint32_t red_mask, green_mask, blue_mask;
  uint32_t tr, tg, tb;
  uint32_t amount;
};

inline ApproachTarget approach_target(uint32_t colour, uint32_t amount, uint32_t red_mask,
                                      uint32_t green_mask, uint32_t blue_mask) {
  return {red_mask,
          green_mask,
          blue_mask,
          static_cast<uint32_t>(static_cast<uint64_t>(colour & 0xFF) * red_mask / 255u),
          ((colour >> 8) & 0xFF) * green_mask / 255u,
          ((colour >> 16) & 0xFF) * blue_mask / 255u,
          amount};
}

// One pixel as the operation defines it:
//   r = (sr + (TR - sr) * Amount / 256) AND red mask    signed 64-bit product, division
//                                                       truncating toward zero;
//   g = (sg + (((TG - sg) * Amount) >> 8)) AND green mask   32-bit wrapping product and a
//   b likewise with blue                                    logical shift.
// Bits outside the three masks become 0.
constexpr uint32_t approach_pixel(uint32_t s, const ApproachTarget& t) {
  const uint32_t sr = s & t.red_mask, sg = s & t.green_mask, sb = s & t.blue_mask;
  const int64_t red_step =
      (static_cast<int64_t>(t.tr) - static_cast<int64_t>(sr)) * static_cast<int64_t>(t.amount) / 256;
  const uint32_t r = static_cast<uint32_t>(static_cast<int64_t>(sr) + red_step) & t.red_mask;
  const uint32_t g = (sg + (((t.tg - sg) * t.amount) >> 8)) & t.green_mask;
  const uint32_t b = (sb + (((t.tb - sb) * t.amount) >> 8)) & t.blue_mask;
  return r | g | b;
}

// The same pixel with the red step in 32-bit lanes, for Amount <= 256 and masks below
// 2^24, where it is equal to the bit: with d = TR - sr = 256 hi + lo (hi = d >> 8
// arithmetic, 0 <= lo < 256), floor(d A / 256) = hi A + (lo A >> 8), and the division
// truncating toward zero adds 1 to that when d < 0 and lo A leaves a remainder. Every term
// stays below 2^31 in magnitude.
constexpr uint32_t approach_pixel_narrow(uint32_t s, const ApproachTarget& t) {
  const uint32_t sr = s & t.red_mask, sg = s & t.green_mask, sb = s & t.blue_mask;
  const int32_t d = static_cast<int32_t>(t.tr) - static_cast<int32_t>(sr);
  const int32_t a = static_cast<int32_t>(t.amount);
  const int32_t lo_a = (d & 0xFF) * a;
  const int32_t red_step = (d >> 8) * a + (lo_a >> 8) + ((d < 0) & ((lo_a & 0xFF) != 0));
  const uint32_t r = (sr + static_cast<uint32_t>(red_step)) & t.red_mask;
  const uint32_t g = (sg + (((t.tg - sg) * t.amount) >> 8)) & t.green_mask;
  const uint32_t b = (sb + (((t.tb - sb) * t.amount) >> 8)) & t.blue_mask;
  return r | g | b;
}

inline bool narrow_approach_applies(const ApproachTarget& t) {
  return t.amount <= 256 && ((t.red_mask | t.green_mask | t.blue_mask) >> 24) == 0 &&
         (t.tr >> 24) == 0;
}

// One row of n pixels; dst may be src (the operation works in place). The target is copied
// first: stores through std::byte may alias anything, and the loop vectorises only when
// its constants stay in registers. Isa tells apart the copies compiled with other
// instruction sets, which must not merge with this one at link time; flatten keeps every
// helper inside, so no copy of a shared inline function is compiled for another ISA.
template <class Px, bool Narrow, class Isa = void>
__attribute__((flatten)) void approach_row(std::byte* dst, const std::byte* src, int n, const ApproachTarget& target) {
  const ApproachTarget t = target;
  for (int x = 0; x < n; ++x) {
    const uint32_t s = Px::load(src + static_cast<ptrdiff_t>(x) * Px::kBytes);
    const uint32_t v = Narrow ? approach_pixel_narrow(s, t) : approach_pixel(s, t);
    Px::store(dst + static_cast<ptrdiff_t>(x) * Px::kBytes, v);
  }
}

using ApproachRow = void (*)(std::byte* dst, const std::byte* src, int n, const ApproachTarget& t);

// The narrow row kernels compiled for AVX2; null for a pixel size without one.
ApproachRow approach_row_avx2(int bytes);
// Test and benchmark hook: true keeps the approach on the portable kernels.
void force_portable_approach(bool portable);

}  // namespace zoruvu
