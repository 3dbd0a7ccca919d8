// The blend of one anti-aliased edge point onto a destination pixel.
//
// An edge point carries a colour already weighted by its coverage a and the destination's
// weight Alpha = 256 - a. Per channel with mask M, destination component D and edge
// component S (both in place in the pixel word):
//
//   v = ((D AND M) * Alpha) >> 8      formed at 64 bits, so no product overflows
//   v = v + S
//   v = M if v > M, else v AND M      saturate; the AND drops the bits below the channel
//
// so results truncate and never round, and bits outside the three masks become 0.
#pragma once

#include <cstdint>

namespace zoruvu {

constexpr uint32_t blend_edge_channel(uint32_t destination, uint32_t mask, uint32_t alpha,
                                      uint32_t colour) {
  const uint64_t weighted = (static_cast<uint64_t>(destination & mask) * alpha) >> 8;
  const uint64_t v = weighted + colour;
  return v > mask ? mask : static_cast<uint32_t>(v) & mask;
}

// Channel masks of the pixel path an edge drawer takes.
struct EdgeMasks {
  uint32_t red;
  uint32_t green;
  uint32_t blue;
};

constexpr uint32_t blend_edge_pixel(uint32_t destination, uint32_t alpha, uint32_t r,
                                    uint32_t g, uint32_t b, const EdgeMasks& m) {
  return blend_edge_channel(destination, m.red, alpha, r) |
         blend_edge_channel(destination, m.green, alpha, g) |
         blend_edge_channel(destination, m.blue, alpha, b);
}

// The fixed 16-bit masks of the whole-picture drawers: 5-6-5 when the destination's green
// mask is 0x07E0, 5-5-5 otherwise.
constexpr EdgeMasks fixed_16bit_masks(uint32_t green_mask) {
  return green_mask == 0x07E0 ? EdgeMasks{0xF800, 0x07E0, 0x001F}
                              : EdgeMasks{0x7C00, 0x03E0, 0x001F};
}

}  // namespace zoruvu
