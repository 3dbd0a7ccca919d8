/*
 * Reads and writes surface pixels for the tests, and describes, compares and keys surfaces. Pixel
 * access goes through a lock object that lives for one call, so an early return still unlocks and
 * no lock is held between calls. Failures are recorded with gtest without stopping the test, so
 * the helpers return a fallback value or do nothing.
 */
#include "support/surface_pixels.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/locked_pixels.h"

namespace zoruvu_test {
namespace {

// The surface locked for the lifetime of the object; a failed lock is a test failure.
class Locked : public LockedPixels {
 public:
  explicit Locked(IDirectDrawSurface* surface) : LockedPixels(surface) {
    // This does not throw, so a caller still has to test ok() before it touches a pixel.
    EXPECT_TRUE(ok()) << "the surface would not lock";
  }
};

}  // namespace

DDSURFACEDESC offscreen_desc(int w, int h, const Format& f) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  d.ddpfPixelFormat.dwFlags = f.bits == 8 ? (DDPF_PALETTEINDEXED8 | DDPF_RGB) : DDPF_RGB;
  d.ddpfPixelFormat.dwRGBBitCount = f.bits;
  d.ddpfPixelFormat.dwRBitMask = f.red;
  d.ddpfPixelFormat.dwGBitMask = f.green;
  d.ddpfPixelFormat.dwBBitMask = f.blue;
  return d;
}

DDSURFACEDESC describe(IDirectDrawSurface* surface) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  // DirectDraw checks dwSize to know which structure it was given, so it is set before the call.
  d.dwSize = sizeof d;
  EXPECT_EQ(surface->GetSurfaceDesc(&d), DD_OK);
  return d;
}

::testing::AssertionResult pixel_format_is(const DDPIXELFORMAT& format, const Format& f) {
  const bool indexed = (format.dwFlags & DDPF_PALETTEINDEXED8) != 0;
  // Masks count only for rgb formats, as palette indices have no colour channels. An 8-bit rgb
  // surface does not pass for an indexed one.
  if (format.dwRGBBitCount == f.bits && indexed == (f.bits == 8) &&
      (indexed || (format.dwRBitMask == f.red && format.dwGBitMask == f.green &&
                   format.dwBBitMask == f.blue)))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "in " << format.dwRGBBitCount << "-bit " << (indexed ? "palette indices" : "rgb") << std::hex
         << " 0x" << format.dwRBitMask << "/0x" << format.dwGBitMask << "/0x" << format.dwBBitMask
         << ", not in " << f.name;
}

::testing::AssertionResult in_format(IDirectDrawSurface* surface, const Format& f) {
  return pixel_format_is(describe(surface).ddpfPixelFormat, f);
}

void fill(IDirectDrawSurface* surface, const PixelAt& at) {
  // The lock is held while `at` runs, so `at` must not lock the same surface.
  Locked s(surface);
  if (!s.ok()) return;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) s.set(x, y, at(x, y));
}

uint32_t pixel(IDirectDrawSurface* surface, int x, int y) {
  Locked s(surface);
  if (!s.ok()) return 0xDEADBEEF;
  if (!s.contains(x, y)) {
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return 0xDEADBEEF;
  }
  return s.get(x, y);
}

void set_pixel(IDirectDrawSurface* surface, int x, int y, uint32_t value) {
  Locked s(surface);
  if (!s.ok()) return;
  // Without this check, x equal to the width could write into row padding or the next row, and a
  // larger y past the last row.
  if (!s.contains(x, y)) {
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return;
  }
  s.set(x, y, value);
}

std::vector<uint8_t> pixel_bytes(IDirectDrawSurface* surface) {
  Locked s(surface);
  return s.ok() ? s.rows() : std::vector<uint8_t>();
}

std::vector<uint32_t> all_pixels(IDirectDrawSurface* surface) {
  Locked s(surface);
  return s.ok() ? s.pixels() : std::vector<uint32_t>();
}

// Uses LockedPixels and not Locked, because a refused lock is an answer here and not a test
// failure. The temporary releases its lock before the function returns.
bool unlocked(IDirectDrawSurface* surface) { return LockedPixels(surface).ok(); }

DDCOLORKEY source_key(IDirectDrawSurface* surface, HRESULT* result) {
  DDCOLORKEY k{0xDEADBEEF, 0xDEADBEEF};
  const HRESULT r = surface->GetColorKey(DDCKEY_SRCBLT, &k);
  // The code is handed back unchecked, so a test can ask about a surface that has no key.
  if (result) *result = r;
  return k;
}

void set_source_key(IDirectDrawSurface* surface, DWORD key) {
  DDCOLORKEY k{key, key};
  EXPECT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
}

// Mixes the coordinates by a multiplication that wraps at 32 bits, then drops the low 7 bits, so
// values stay below 2^25. At (0, 0), 0x050607 times the multiplier leaves 13859287, and the shift
// gives 108275. Narrower formats store only the low bytes.
uint32_t pattern_pixel(int x, int y) {
  return static_cast<uint32_t>(x * 0x010203 + y * 0x0A0B0C + 0x050607) * 2654435761u >> 7;
}

}  // namespace zoruvu_test
