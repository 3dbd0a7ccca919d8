/*
 * Converts 8-bit colours to and from a surface's pixel format and fills rectangles with them. A
 * fill reads the surface's masks afresh, scales each channel into its mask, ORs the results into
 * one pixel and hands that to Blt.
 */
#include "surface_paint.h"

#include <cstring>

namespace showcase {
namespace {

// A zero mask gives 0 rather than looping for ever; 0xF800 gives 11.
int lowest_bit(uint32_t mask) {
  int shift = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

uint32_t scale_to_mask(uint8_t value, uint32_t mask) {
  if (!mask) return 0;
  const int shift = lowest_bit(mask);
  const uint32_t top = mask >> shift;
  // Adding 127 rounds to nearest: 200 under mask 0xF800 gives 6327 / 255 = 24, stored as 0xC000.
  return ((value * top + 127) / 255) << shift & mask;
}

}  // namespace

PixelLayout pixel_layout(IDirectDrawSurface* surface) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof(format));
  format.dwSize = sizeof(format);
  PixelLayout layout;
  // On failure the masks stay zero, so every colour becomes pixel 0.
  if (surface->GetPixelFormat(&format) != DD_OK) return layout;
  layout.bits = format.dwRGBBitCount;
  layout.red_mask = format.dwRBitMask;
  layout.green_mask = format.dwGBitMask;
  layout.blue_mask = format.dwBBitMask;
  return layout;
}

uint32_t pixel_from_rgb(const PixelLayout& layout, uint8_t r, uint8_t g, uint8_t b) {
  return scale_to_mask(r, layout.red_mask) | scale_to_mask(g, layout.green_mask) |
         scale_to_mask(b, layout.blue_mask);
}

uint8_t channel_of(uint32_t pixel, uint32_t mask) {
  if (!mask) return 0;
  const int shift = lowest_bit(mask);
  const uint32_t top = mask >> shift;
  // This division truncates, so that 24 reads back as 197, not 200.
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

bool fill_rect(IDirectDrawSurface* surface, const RECT& rect, uint8_t r, uint8_t g, uint8_t b) {
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = pixel_from_rgb(pixel_layout(surface), r, g, b);
  RECT target = rect;
  return surface->Blt(&target, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) == DD_OK;
}

}  // namespace showcase
