// The library's pixel arithmetic written out plainly, channel by channel, as the checks'
// expectations: colour conversions, the edge blend, the translucent blends and the three
// lighting blends with the weights their tables hold.
#pragma once

#include <cstdint>

#include "surface_pixels.h"

namespace wintest::reference {

// Applies `channel(mask, destination bits of the channel, index)` to red, green and blue
// and joins the results.
template <typename Channel>
uint32_t per_channel(const PixelLayout& layout, Channel channel) {
  const uint32_t masks[3] = {layout.red, layout.green, layout.blue};
  uint32_t pixel = 0;
  for (int i = 0; i < 3; ++i) pixel |= channel(static_cast<uint64_t>(masks[i]), i);
  return pixel;
}

// COLORREF 0x00BBGGRR to a pixel: each component scaled to its mask, truncated.
inline uint32_t colour_to_pixel(uint32_t colour, const PixelLayout& layout) {
  return per_channel(layout, [&](uint64_t m, int i) {
    const uint64_t k = (colour >> (8 * i)) & 0xFF;
    return static_cast<uint32_t>((k * m / 255) & m);
  });
}

// A pixel to COLORREF: each channel scaled back to 0..255, truncated.
inline uint32_t pixel_to_colour(uint32_t pixel, const PixelLayout& layout) {
  const uint32_t masks[3] = {layout.red, layout.green, layout.blue};
  uint32_t colour = 0;
  for (int i = 0; i < 3; ++i) {
    colour |= static_cast<uint32_t>(((pixel & masks[i]) * uint64_t{255}) / masks[i]) << (8 * i);
  }
  return colour;
}

// Channel fraction of a picture pixel in 256ths.
inline uint64_t fraction(uint32_t pixel, uint64_t mask) { return ((pixel & mask) * 256) / mask; }

// Edge point over D: the destination weighted by `alpha`, the point's colour added, each
// channel saturated at its mask.
inline uint32_t edge_blend(uint32_t d, uint32_t alpha, uint32_t colour, const PixelLayout& layout) {
  return per_channel(layout, [&](uint64_t m, int) {
    const uint64_t v = (((d & m) * alpha) >> 8) + (colour & m);
    return static_cast<uint32_t>(v > m ? m : v & m);
  });
}

// Picture pixel p over D with the destination's weight t (0..256).
inline uint32_t translucent(uint32_t d, uint32_t p, uint32_t t, const PixelLayout& layout) {
  return per_channel(layout, [&](uint64_t m, int) {
    return static_cast<uint32_t>(((((d & m) * t) + (p & m) * (256 - t)) >> 8) & m);
  });
}

// Edge point over D, its coverage scaled by the picture's weight 256 - t.
inline uint32_t translucent_edge(uint32_t d, uint32_t alpha, uint32_t colour, uint32_t t,
                                 const PixelLayout& layout) {
  const uint64_t p = 256 - t;
  const uint64_t k = 256 - (((256 - alpha) * p) >> 8);
  return per_channel(layout, [&](uint64_t m, int) {
    const uint64_t v = (((d & m) * k) >> 8) + (((colour & m) * p) >> 8);
    return static_cast<uint32_t>(v > m ? m : v & m);
  });
}

// Crystal: the destination weighted by 256 minus the picture pixel's strongest fraction,
// the picture pixel added.
inline uint32_t crystal(uint32_t d, uint32_t p, const PixelLayout& layout) {
  uint64_t strongest = 0;
  for (uint64_t m : {layout.red, layout.green, layout.blue}) {
    if (fraction(p, m) > strongest) strongest = fraction(p, m);
  }
  const uint64_t w = 256 - strongest;
  return per_channel(layout, [&](uint64_t m, int) {
    return static_cast<uint32_t>(((((d & m) * w) >> 8) + (p & m)) & m);
  });
}

// Black-scale: per channel the destination weighted by what the picture leaves free, plus
// the picture.
inline uint32_t black_scale(uint32_t d, uint32_t p, const PixelLayout& layout) {
  return per_channel(layout, [&](uint64_t m, int) {
    return static_cast<uint32_t>(((((d & m) * (256 - fraction(p, m))) >> 8) + (p & m)) & m);
  });
}

// Multiply: per channel the destination weighted by the picture's fraction.
inline uint32_t multiply(uint32_t d, uint32_t p, const PixelLayout& layout) {
  return per_channel(layout, [&](uint64_t m, int) {
    return static_cast<uint32_t>((((d & m) * fraction(p, m)) >> 8) & m);
  });
}

}  // namespace wintest::reference
