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
// its constants stay in registers.
template <class Px, bool Narrow>
void approach_row(std::byte* dst, const std::byte* src, int n, const ApproachTarget& target) {
  const ApproachTarget t = target;
  for (int x = 0; x < n; ++x) {
    const uint32_t s = Px::load(src + static_cast<ptrdiff_t>(x) * Px::kBytes);
    const uint32_t v = Narrow ? approach_pixel_narrow(s, t) : approach_pixel(s, t);
    Px::store(dst + static_cast<ptrdiff_t>(x) * Px::kBytes, v);
  }
}

// The same pixel with every product small enough for 16 x 16-bit multiplies, for amounts
// up to 256 and channels of at most 8 bits, the red one at bit 8 or above (and at most 16):
// with v a channel's value shifted down by its position k,
//   green, blue: (T - s) A mod 2^32 = (T A - ((v A) << k)) mod 2^32, T A fixed per call;
//   red: with TR = TRh 2^k + TRl, (TR - sr) A / 256 = (TRh - v) A 2^(k - 8) + TRl A / 256,
//        the first term whole, so the quotient truncated toward zero is X + floor(TRl A /
//        256), plus 1 when that is negative and TRl A / 256 is not whole.
struct ApproachChannels {
  uint32_t red_mask, green_mask, blue_mask;
  int red_shift, green_shift, blue_shift;
  uint32_t red_width, green_width, blue_width;  // masks shifted down
  int32_t red_high;                              // TRh
  int32_t red_rest;                              // floor(TRl A / 256)
  int32_t red_rest_inexact;                      // 1 when TRl A / 256 is not whole
  uint32_t green_target, blue_target;            // TG A, TB A (mod 2^32)
  int32_t amount;
};

constexpr int lowest_bit(uint32_t mask) {
  int k = 0;
  while (k < 32 && ((mask >> k) & 1) == 0) ++k;
  return k;
}

// Whether the channel form holds for the target; when it does, *c gets its constants.
inline bool approach_channels(const ApproachTarget& t, ApproachChannels* c) {
  const auto contiguous_byte = [](uint32_t mask) {
    if (mask == 0) return false;
    const uint32_t down = mask >> lowest_bit(mask);
    return (down & (down + 1)) == 0 && down <= 0xFF;
  };
  if (t.amount > 256 || !contiguous_byte(t.red_mask) || !contiguous_byte(t.green_mask) ||
      !contiguous_byte(t.blue_mask)) {
    return false;
  }
  c->red_mask = t.red_mask;
  c->green_mask = t.green_mask;
  c->blue_mask = t.blue_mask;
  c->red_shift = lowest_bit(t.red_mask);
  c->green_shift = lowest_bit(t.green_mask);
  c->blue_shift = lowest_bit(t.blue_mask);
  if (c->red_shift < 8 || c->red_shift > 16) return false;
  c->red_width = t.red_mask >> c->red_shift;
  c->green_width = t.green_mask >> c->green_shift;
  c->blue_width = t.blue_mask >> c->blue_shift;
  c->red_high = static_cast<int32_t>(t.tr >> c->red_shift);
  if (c->red_high > 0xFF) return false;
  const uint32_t rest = (t.tr & ((1u << c->red_shift) - 1)) * t.amount;
  c->red_rest = static_cast<int32_t>(rest >> 8);
  c->red_rest_inexact = (rest & 0xFF) != 0;
  c->green_target = t.tg * t.amount;
  c->blue_target = t.tb * t.amount;
  c->amount = static_cast<int32_t>(t.amount);
  return true;
}

// The channel form for one pixel: the reference of the vector kernel built on it.
constexpr uint32_t approach_pixel_channels(uint32_t s, const ApproachChannels& c) {
  const int32_t r = static_cast<int32_t>((s >> c.red_shift) & c.red_width);
  const int32_t x = ((c.red_high - r) * c.amount) * (1 << (c.red_shift - 8)) + c.red_rest;
  const int32_t q = x + ((x < 0) & c.red_rest_inexact);
  const uint32_t red = ((s & c.red_mask) + static_cast<uint32_t>(q)) & c.red_mask;
  const uint32_t vg = (s >> c.green_shift) & c.green_width;
  const uint32_t green =
      ((s & c.green_mask) + ((c.green_target - ((vg * c.amount) << c.green_shift)) >> 8)) &
      c.green_mask;
  const uint32_t vb = (s >> c.blue_shift) & c.blue_width;
  const uint32_t blue =
      ((s & c.blue_mask) + ((c.blue_target - ((vb * c.amount) << c.blue_shift)) >> 8)) &
      c.blue_mask;
  return red | green | blue;
}

using ApproachRow = void (*)(std::byte* dst, const std::byte* src, int n, const ApproachTarget& t);

// The channel-form rows in AVX2 for 2- and 4-byte pixels (dst may be src).
void approach_channels_row_avx2_16(std::byte* dst, const std::byte* src, int n,
                                   const ApproachChannels& c);
void approach_channels_row_avx2_32(std::byte* dst, const std::byte* src, int n,
                                   const ApproachChannels& c);
// Test and benchmark hook: true keeps the approach on the portable kernels.
void force_portable_approach(bool portable);

}  // namespace zoruvu
