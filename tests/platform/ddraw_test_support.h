// Fixtures for the DirectDraw tests: a fresh machine, a host window and a device per test,
// surfaces of any format, and pixel access through Lock.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "support/locked_pixels.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/windows.h"

namespace ddraw_test {

struct Format {
  const char* name;
  DWORD flags;
  DWORD bits_per_pixel;
  DWORD red_mask, green_mask, blue_mask;
};

inline constexpr Format kPal8{"pal8", DDPF_PALETTEINDEXED8 | DDPF_RGB, 8, 0, 0, 0};
inline constexpr Format kRgb565{"r5g6b5", DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F};
inline constexpr Format kRgb555{"x1r5g5b5", DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F};
inline constexpr Format kRgb888{"r8g8b8", DDPF_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kXrgb8888{"x8r8g8b8", DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kAllFormats[] = {kPal8, kRgb565, kRgb555, kRgb888, kXrgb8888};

inline DDPIXELFORMAT ddpf(const Format& format) {
  DDPIXELFORMAT pf;
  std::memset(&pf, 0, sizeof(pf));
  pf.dwSize = sizeof(pf);
  pf.dwFlags = format.flags;
  pf.dwRGBBitCount = format.bits_per_pixel;
  pf.dwRBitMask = format.red_mask;
  pf.dwGBitMask = format.green_mask;
  pf.dwBBitMask = format.blue_mask;
  return pf;
}

inline DDSURFACEDESC surface_desc(DWORD flags, DWORD caps) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = flags;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}

// Whether `surface` stores its pixels in `format`: bit count, masks and palette flag.
::testing::AssertionResult has_format(IDirectDrawSurface* surface, const Format& format);

// Reads and writes raw pixels of a surface through Lock.
using Pixels = zoruvu_test::LockedPixels;

// A fresh machine per test with a 640 x 480 host window at (100, 50) and a device. Every
// surface made through the fixture is released at the end.
class DdrawTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ZpDisplayConfig config() const {
    ZpDisplayConfig c;
    zp_get_display_config(&c);
    return c;
  }
  void set_config(const ZpDisplayConfig& c) { zp_set_display_config(&c); }

  // Tracks a surface for release at the end of the test.
  IDirectDrawSurface* keep(IDirectDrawSurface* surface) {
    if (surface) surfaces_.push_back(surface);
    return surface;
  }
  HRESULT create(DDSURFACEDESC desc, IDirectDrawSurface** out) {
    *out = nullptr;
    const HRESULT result = dd_->CreateSurface(&desc, out, nullptr);
    keep(*out);
    return result;
  }
  // An off-screen surface; `caps` adds to DDSCAPS_OFFSCREENPLAIN, `format` null means the
  // display's format. Fails the test when it cannot be made or is not in `format`.
  IDirectDrawSurface* offscreen(LONG width, LONG height, DWORD caps = DDSCAPS_SYSTEMMEMORY,
                                const Format* format = nullptr);
  IDirectDrawSurface* primary();
  void normal_mode() { ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK); }
  void exclusive_mode(DWORD width, DWORD height, DWORD depth);
  // Exclusive mode on a display of `format` (its 16-bit layout chosen through the machine's
  // configuration); primary() and flip_chain() then check that their surfaces are in it.
  void exclusive_mode(DWORD width, DWORD height, const Format& format);
  // The primary surface with `back_buffers` back buffers; *last gets the last back buffer.
  // Fails the test when the chain cannot be made or, after exclusive_mode with a format, when
  // a buffer is in another.
  IDirectDrawSurface* flip_chain(DWORD back_buffers, IDirectDrawSurface** last);
  DWORD video_free();
  void release_surfaces();

  HWND window_ = nullptr;
  IDirectDraw* dd_ = nullptr;
  const Format* display_format_ = nullptr;  // the format exclusive_mode was given, if any
  std::vector<IDirectDrawSurface*> surfaces_;
};

void set_key(IDirectDrawSurface* surface, DWORD key);

// Region data holding `rects` in order, kept in `storage`.
RGNDATA* make_region(std::vector<uint8_t>& storage, std::initializer_list<RECT> rects);

}  // namespace ddraw_test
