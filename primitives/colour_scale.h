// Colour scaling: a pixel becomes a tint scaled by the pixel's luminance.
//
// One kernel template serves the fixed formats (masks known at compile time, so the three
// divisions by a mask become multiplications and the row loop vectorises) and a surface's
// own masks (the same formula at 64 bits, for any layout).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/pixel_format.h"

namespace zoruvu {

// The tint in the surface's format: T = component * mask / 255 per channel, unsigned and
// truncating, and not masked (so 0x80 red at 5-6-5 is 0x7C7C, not 0x7800).
struct ScaleTint {
  uint32_t red = 0, green = 0, blue = 0;
};

constexpr uint32_t tint_component(uint32_t component, uint32_t mask) {
  return static_cast<uint32_t>(static_cast<uint64_t>(component) * mask / 255u);
}

constexpr ScaleTint scale_tint(uint32_t colour, uint32_t red_mask, uint32_t green_mask,
                               uint32_t blue_mask) {
  return ScaleTint{tint_component(colour & 0xFF, red_mask),
                   tint_component((colour >> 8) & 0xFF, green_mask),
                   tint_component((colour >> 16) & 0xFF, blue_mask)};
}

// Formats whose masks are compile-time constants within the low 24 bits: there every
// product below fits in 32 bits (a channel times 116, or L <= 256 times a tint <= its
// mask), which keeps the vector lanes narrow. Other formats compute at 64 bits.
template <class Px>
struct NarrowFixedFormat : std::false_type {};
template <int Bytes, uint32_t Red, uint32_t Green, uint32_t Blue>
struct NarrowFixedFormat<FixedFormat<Bytes, Red, Green, Blue>>
    : std::bool_constant<((Red | Green | Blue) <= 0xFFFFFFu)> {};

template <class Px>
using ScaleWord = std::conditional_t<NarrowFixedFormat<Px>::value, uint32_t, uint64_t>;

// A mask used as a divisor; a zero mask (no such channel) divides 0 by 1, so its channel
// adds nothing to the luminance instead of faulting.
constexpr uint32_t divisor_of(uint32_t mask) { return mask == 0 ? 1u : mask; }

// L = (p AND RMask) * 80 / RMask + (p AND BMask) * 60 / BMask + (p AND GMask) * 116 / GMask,
// three truncating unsigned quotients: 0 for black, 256 for white.
template <class Px>
constexpr uint32_t scale_luminance(uint32_t p, const Px& px) {
  using W = ScaleWord<Px>;
  return static_cast<uint32_t>(W{p & px.red_mask} * 80u / divisor_of(px.red_mask) +
                               W{p & px.blue_mask} * 60u / divisor_of(px.blue_mask) +
                               W{p & px.green_mask} * 116u / divisor_of(px.green_mask));
}

// The new pixel: ((L * TR) >> 8 AND RMask) OR ((L * TB) >> 8 AND BMask) OR
// ((L * TG) >> 8 AND GMask). Bits outside the masks become 0.
template <class Px>
constexpr uint32_t colour_scale_pixel(uint32_t p, const Px& px, const ScaleTint& tint) {
  using W = ScaleWord<Px>;
  const W l = scale_luminance(p, px);
  return (static_cast<uint32_t>((l * tint.red) >> 8) & px.red_mask) |
         (static_cast<uint32_t>((l * tint.blue) >> 8) & px.blue_mask) |
         (static_cast<uint32_t>((l * tint.green) >> 8) & px.green_mask);
}

// Recolours n pixels of one row in place.
template <class Px>
void colour_scale_row(std::byte* row, int32_t n, const Px& px, ScaleTint tint) {
  for (int32_t i = 0; i < n; ++i) {
    std::byte* p = row + static_cast<ptrdiff_t>(i) * Px::kBytes;
    Px::store(p, colour_scale_pixel(Px::load(p), px, tint));
  }
}

}  // namespace zoruvu
