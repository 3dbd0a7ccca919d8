// Pixel formats as traits types.
//
// A format gives its size in bytes, a load and a store on a byte pointer, and the three
// channel masks. The fixed formats carry their masks as constexpr members; SurfaceFormat
// carries a surface's own masks as run-time fields under the same names, so one kernel
// template serves both. Pixels are little-endian; a 3-byte pixel is read as
// byte 0 | byte 1 << 8 | byte 2 << 16 and written back as three bytes, never touching the
// byte after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zoruvu {

template <int Bytes>
struct PixelStorage;

template <>
struct PixelStorage<2> {
  static constexpr int kBytes = 2;
  static uint32_t load(const std::byte* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  static void store(std::byte* p, uint32_t v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(p, &w, 2);
  }
};

template <>
struct PixelStorage<3> {
  static constexpr int kBytes = 3;
  static uint32_t load(const std::byte* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16;
  }
  static void store(std::byte* p, uint32_t v) {
    p[0] = static_cast<std::byte>(v);
    p[1] = static_cast<std::byte>(v >> 8);
    p[2] = static_cast<std::byte>(v >> 16);
  }
};

template <>
struct PixelStorage<4> {
  static constexpr int kBytes = 4;
  static uint32_t load(const std::byte* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void store(std::byte* p, uint32_t v) { std::memcpy(p, &v, 4); }
};

// A format whose masks are known at compile time.
template <int Bytes, uint32_t Red, uint32_t Green, uint32_t Blue>
struct FixedFormat : PixelStorage<Bytes> {
  static constexpr uint32_t red_mask = Red;
  static constexpr uint32_t green_mask = Green;
  static constexpr uint32_t blue_mask = Blue;
  static constexpr uint32_t rgb_mask = Red | Green | Blue;
};

using Rgb565 = FixedFormat<2, 0xF800, 0x07E0, 0x001F>;
using Rgb555 = FixedFormat<2, 0x7C00, 0x03E0, 0x001F>;
using Rgb888 = FixedFormat<3, 0xFF0000, 0x00FF00, 0x0000FF>;
using Xrgb8888 = FixedFormat<4, 0xFF0000, 0x00FF00, 0x0000FF>;

// A format whose masks come from the surface description.
template <int Bytes>
struct SurfaceFormat : PixelStorage<Bytes> {
  uint32_t red_mask = 0;
  uint32_t green_mask = 0;
  uint32_t blue_mask = 0;
  uint32_t rgb_mask = 0;

  SurfaceFormat() = default;
  SurfaceFormat(uint32_t r, uint32_t g, uint32_t b)
      : red_mask(r), green_mask(g), blue_mask(b), rgb_mask(r | g | b) {}
};

// At 16 bits per pixel a green mask of 0x07E0 means 5-6-5, anything else 5-5-5.
constexpr bool is_rgb565(uint32_t green_mask) { return green_mask == 0x07E0; }

// COLORREF (0x00BBGGRR) to a pixel: each 8-bit component k becomes (k * mask) / 255 AND
// mask, unsigned and truncating, formed at 64 bits so the red product cannot overflow.
constexpr uint32_t scale_component_to_mask(uint32_t k, uint32_t mask) {
  return static_cast<uint32_t>((static_cast<uint64_t>(k) * mask) / 255u) & mask;
}

constexpr uint32_t colorref_to_pixel(uint32_t colour, uint32_t red_mask, uint32_t green_mask,
                                     uint32_t blue_mask) {
  return scale_component_to_mask(colour & 0xFF, red_mask) |
         scale_component_to_mask((colour >> 8) & 0xFF, green_mask) |
         scale_component_to_mask((colour >> 16) & 0xFF, blue_mask);
}

// A pixel to COLORREF: each channel becomes ((pixel AND mask) * 255) / mask, truncating.
// A zero mask gives 0 for that channel.
constexpr uint32_t scale_mask_to_component(uint32_t pixel, uint32_t mask) {
  return mask == 0 ? 0u
                   : static_cast<uint32_t>((static_cast<uint64_t>(pixel & mask) * 255u) / mask);
}

constexpr uint32_t pixel_to_colorref(uint32_t pixel, uint32_t red_mask, uint32_t green_mask,
                                     uint32_t blue_mask) {
  return scale_mask_to_component(pixel, red_mask) |
         scale_mask_to_component(pixel, green_mask) << 8 |
         scale_mask_to_component(pixel, blue_mask) << 16;
}

// Calls fn.template operator()<Bytes>() for 16, 24 and 32 bits per pixel and returns true;
// returns false for any other bit count, which the library draws as nothing.
template <class Fn>
bool dispatch_pixel_size(uint32_t bits_per_pixel, Fn&& fn) {
  switch (bits_per_pixel) {
    case 16: fn.template operator()<2>(); return true;
    case 24: fn.template operator()<3>(); return true;
    case 32: fn.template operator()<4>(); return true;
    default: return false;
  }
}

}  // namespace zoruvu
