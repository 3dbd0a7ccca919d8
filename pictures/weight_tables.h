// The per-pixel weights of the lighting blits, derived once per picture from its colours.
//
// A channel's fraction in 256ths is f = (c * 256) / M for the component c kept in place in
// the pixel word and the channel mask M, unsigned and truncating, 0 ... 256. Then
//
//   crystal weight       256 - max(fr, fg, fb)                     one per pixel
//   black-scale weights  {256 - fr, 256 - fg, 256 - fb}            three per pixel
//   multiply weights     {fr, fg, fb}                              three per pixel
#pragma once

#include <algorithm>
#include <cstdint>

namespace zoruvu {

// f = (c * 256) / M, formed at 64 bits; a zero mask gives 0.
constexpr uint32_t channel_fraction(uint32_t component, uint32_t mask) {
  return mask == 0 ? 0u
                   : static_cast<uint32_t>((static_cast<uint64_t>(component) * 256u) / mask);
}

struct ChannelFractions {
  uint32_t r, g, b;
};

constexpr ChannelFractions fractions_of(uint32_t r, uint32_t g, uint32_t b, uint32_t red_mask,
                                        uint32_t green_mask, uint32_t blue_mask) {
  return {channel_fraction(r, red_mask), channel_fraction(g, green_mask),
          channel_fraction(b, blue_mask)};
}

constexpr uint32_t crystal_weight(const ChannelFractions& f) {
  return 256u - std::max({f.r, f.g, f.b});
}

struct ChannelWeights {
  uint32_t r, g, b;
};
static_assert(sizeof(ChannelWeights) == 12, "three u32 weights per pixel");

constexpr ChannelWeights black_scale_weights(const ChannelFractions& f) {
  return {256u - f.r, 256u - f.g, 256u - f.b};
}

constexpr ChannelWeights multiply_weights(const ChannelFractions& f) { return {f.r, f.g, f.b}; }

}  // namespace zoruvu
