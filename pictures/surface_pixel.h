// Reading one pixel of a locked surface, whatever its bit count.
#pragma once

#include <cstdint>

#include "core/locked_surface.h"
#include "core/pixel_format.h"

namespace zoruvu {

// Bytes one pixel takes: 1 for palettised surfaces (this library makes no surface below
// 8 bits per pixel), else bit count / 8.
inline int pixel_bytes(uint32_t bits_per_pixel) {
  return bits_per_pixel < 16 ? 1 : static_cast<int>(bits_per_pixel / 8);
}

// True when (x, y) lies on the locked surface.
inline bool contains(const LockedSurface& s, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < s.width() && y < s.height();
}

// The pixel at (x, y), little-endian, reading only the pixel's own bytes.
inline uint32_t read_pixel(const LockedSurface& s, int32_t x, int32_t y) {
  const int bytes = pixel_bytes(s.bits_per_pixel());
  const std::byte* p = s.row(y) + static_cast<ptrdiff_t>(x) * bytes;
  switch (bytes) {
    case 2: return PixelStorage<2>::load(p);
    case 3: return PixelStorage<3>::load(p);
    case 4: return PixelStorage<4>::load(p);
    default: return static_cast<uint32_t>(p[0]);
  }
}

// A pixel reduced to what takes part in colour keys: the palette index below 16 bits per
// pixel, else the bits of the three channel masks.
inline uint32_t key_of_pixel(uint32_t pixel, const LockedSurface& s) {
  const uint32_t bits = s.bits_per_pixel();
  if (bits < 16) return pixel & ((1u << bits) - 1u);
  return pixel & (s.red_mask() | s.green_mask() | s.blue_mask());
}

}  // namespace zoruvu
