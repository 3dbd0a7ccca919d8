// The lighting blends of one pixel channel, D being the destination pixel, M the channel
// mask, e the picture's colour component (in place in the pixel word) and w a weight in
// 256ths from the picture's weight tables:
//
//   crystal, black-scale   ((((D AND M) * w) >> 8) + e) AND M
//   multiply               (((D AND M) * w) >> 8) AND M
//
// formed at 64 bits; the shift truncates and the final AND drops whatever spilled out of
// the channel, so nothing is clamped. Crystal uses one weight for all three channels,
// black-scale and multiply one per channel.
#pragma once

#include <cstdint>

namespace zoruvu {

constexpr uint32_t lighten_channel(uint32_t destination, uint32_t mask, uint32_t weight,
                                   uint32_t entry) {
  const uint64_t kept = (static_cast<uint64_t>(destination & mask) * weight) >> 8;
  return static_cast<uint32_t>(kept + entry) & mask;
}

constexpr uint32_t multiply_channel(uint32_t destination, uint32_t mask, uint32_t weight) {
  return static_cast<uint32_t>((static_cast<uint64_t>(destination & mask) * weight) >> 8) & mask;
}

template <class Fmt>
constexpr uint32_t crystal_pixel(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t w,
                                 const Fmt& f) {
  return lighten_channel(d, f.red_mask, w, r) | lighten_channel(d, f.green_mask, w, g) |
         lighten_channel(d, f.blue_mask, w, b);
}

template <class Fmt>
constexpr uint32_t black_scale_pixel(uint32_t d, uint32_t r, uint32_t g, uint32_t b,
                                     uint32_t wr, uint32_t wg, uint32_t wb, const Fmt& f) {
  return lighten_channel(d, f.red_mask, wr, r) | lighten_channel(d, f.green_mask, wg, g) |
         lighten_channel(d, f.blue_mask, wb, b);
}

template <class Fmt>
constexpr uint32_t multiply_pixel(uint32_t d, uint32_t wr, uint32_t wg, uint32_t wb,
                                  const Fmt& f) {
  return multiply_channel(d, f.red_mask, wr) | multiply_channel(d, f.green_mask, wg) |
         multiply_channel(d, f.blue_mask, wb);
}

}  // namespace zoruvu
