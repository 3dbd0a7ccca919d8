// Row converters from DIB pixels to a DC's pixels.
#pragma once

#include <cstdint>

#include "gdi/dib_info.h"
#include "gdi/pixel_format.h"

namespace zp::gdi {

// The DIB's colour table in the target's pixel values; indices past a short table are black.
void palette_to_target(const DibInfo& dib, const PixelFormat& target, uint32_t* values /*256*/);

// Pixel values of `count` indexed pixels starting at pixel `x` of a 1, 4 or 8-bit row.
void indices_to_values(const BYTE* row, int bits_per_pixel, int64_t x, int count,
                       const uint32_t* table, uint32_t* out);

// `count` 8-bit indices straight into a row of 8, 16, 24 or 32-bit pixels through `table`;
// false for other target sizes.
bool indices8_to_row(const BYTE* src, int count, const uint32_t* table, int target_bpp, BYTE* dst);

// The PixelFormat that reads a direct (16, 24, 32-bit) DIB's pixels.
PixelFormat direct_dib_format(const DibInfo& dib);

}  // namespace zp::gdi
