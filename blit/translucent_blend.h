// The translucent blend of one pixel and of one edge point.
//
// T is the destination's weight in 256ths (0 ... 256) and P = 256 - T the picture's. For a
// colour entry (r, g, b), each channel kept in place in the pixel word, and a destination
// pixel D, per channel with mask M and the entry's component e:
//
//   v = (((D AND M) * T) + e * P) >> 8,  then v AND M        (formed at 64 bits)
//
// An edge point (Alpha A, components S) keeps its coverage 256 - A scaled by P, so the
// destination weight becomes K = 256 - (((256 - A) * P) >> 8), and per channel
//
//   v = (((D AND M) * K) >> 8) + ((S * P) >> 8);  v = M if v > M, else v AND M
//
// which is the plain edge blend with weight K and the colour S * P / 256. Shifts truncate.
#pragma once

#include <algorithm>
#include <cstdint>

#include "edging/edge_blend.h"

namespace zoruvu {

// T as the blits take it from Param1: values outside 0 ... 256 are taken as the nearer
// end, so both weights stay in range.
constexpr uint32_t clamp_translucency(int64_t t) {
  return static_cast<uint32_t>(std::clamp<int64_t>(t, 0, 256));
}

constexpr uint32_t translucent_channel(uint32_t destination, uint32_t mask, uint32_t entry,
                                       uint32_t t) {
  const uint64_t mixed = static_cast<uint64_t>(destination & mask) * t +
                         static_cast<uint64_t>(entry) * (256u - t);
  return static_cast<uint32_t>(mixed >> 8) & mask;
}

template <class Fmt>
constexpr uint32_t translucent_pixel(uint32_t destination, uint32_t r, uint32_t g, uint32_t b,
                                     const Fmt& f, uint32_t t) {
  return translucent_channel(destination, f.red_mask, r, t) |
         translucent_channel(destination, f.green_mask, g, t) |
         translucent_channel(destination, f.blue_mask, b, t);
}

// K = 256 - (((256 - A) * P) >> 8) for the picture weight P.
constexpr uint32_t translucent_edge_weight(uint32_t alpha, uint32_t t) {
  return 256u - static_cast<uint32_t>((static_cast<uint64_t>(256u - alpha) * (256u - t)) >> 8);
}

constexpr uint32_t scale_by_picture_weight(uint32_t component, uint32_t t) {
  return static_cast<uint32_t>((static_cast<uint64_t>(component) * (256u - t)) >> 8);
}

constexpr uint32_t translucent_edge_pixel(uint32_t destination, uint32_t alpha, uint32_t r,
                                          uint32_t g, uint32_t b, const EdgeMasks& m,
                                          uint32_t t) {
  return blend_edge_pixel(destination, translucent_edge_weight(alpha, t),
                          scale_by_picture_weight(r, t), scale_by_picture_weight(g, t),
                          scale_by_picture_weight(b, t), m);
}

}  // namespace zoruvu
