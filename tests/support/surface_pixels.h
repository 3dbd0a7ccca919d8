// Pixel access to any surface through Lock, for the library's tests: descriptions of
// off-screen surfaces, whole-surface reads and writes, and colour keys.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "support/formats.h"
#include "zoruvu/win32.h"

namespace zoruvu_test {

using PixelAt = std::function<uint32_t(int x, int y)>;

// The description of an off-screen system-memory surface of w x h pixels in format f.
DDSURFACEDESC offscreen_desc(int w, int h, const Format& f);

// What GetSurfaceDesc reports.
DDSURFACEDESC describe(IDirectDrawSurface* surface);

// Whether a pixel format, or a surface's, is `f`: bit count and channel masks (at 8 bits,
// palette indices).
::testing::AssertionResult pixel_format_is(const DDPIXELFORMAT& format, const Format& f);
::testing::AssertionResult in_format(IDirectDrawSurface* surface, const Format& f);

// Stores at(x, y) at every pixel, as many bytes of it as a pixel holds.
void fill(IDirectDrawSurface* surface, const PixelAt& at);

// The pixel at (x, y) as stored: 2, 3 or 4 bytes, least significant first.
uint32_t pixel(IDirectDrawSurface* surface, int x, int y);
void set_pixel(IDirectDrawSurface* surface, int x, int y, uint32_t value);

// Every row's pixel bytes, without the padding, for byte-for-byte comparisons.
std::vector<uint8_t> pixel_bytes(IDirectDrawSurface* surface);

// Every pixel in row order.
std::vector<uint32_t> all_pixels(IDirectDrawSurface* surface);

// True when the surface can be locked, that is when no call left it locked.
bool unlocked(IDirectDrawSurface* surface);

// The source colour key; {0xDEADBEEF, 0xDEADBEEF} with *result the failure when there is none.
DDCOLORKEY source_key(IDirectDrawSurface* surface, HRESULT* result = nullptr);
void set_source_key(IDirectDrawSurface* surface, DWORD key);

// A value that differs at every pixel of a small surface and in every channel.
uint32_t pattern_pixel(int x, int y);

}  // namespace zoruvu_test
