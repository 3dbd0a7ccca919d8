// Small drawing helpers of the showcase, written as a host would: colours are turned into
// pixels by the surface's own masks, and rectangles are filled by DirectDraw.
#pragma once

#include <zoruvu/zoruvu.h>

#include <cstdint>

namespace showcase {

struct PixelLayout {
  uint32_t bits = 0;
  uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
};

PixelLayout pixel_layout(IDirectDrawSurface* surface);
// The pixel closest to an 8-bit-per-channel colour.
uint32_t pixel_from_rgb(const PixelLayout& layout, uint8_t r, uint8_t g, uint8_t b);
// The 8-bit red, green or blue of a pixel.
uint8_t channel_of(uint32_t pixel, uint32_t mask);
// Fills a rectangle with a colour; false when DirectDraw refused.
bool fill_rect(IDirectDrawSurface* surface, const RECT& rect, uint8_t r, uint8_t g, uint8_t b);

}  // namespace showcase
