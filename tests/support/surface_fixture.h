// Surfaces and pictures for tests of the pixel code: a DirectDraw object in DxDraw whose
// display format a test chooses, off-screen surfaces in any supported format, and direct
// access to their pixels.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "zoruvu/globals.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

namespace test_support {

struct PixelFormatCase {
  const char* name;
  DWORD bits;
  DWORD red, green, blue;
};

inline constexpr PixelFormatCase kRgb565{"5-6-5", 16, 0xF800, 0x07E0, 0x001F};
inline constexpr PixelFormatCase kRgb555{"5-5-5", 16, 0x7C00, 0x03E0, 0x001F};
inline constexpr PixelFormatCase kRgb24{"24-bit", 24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormatCase kRgb32{"32-bit", 32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr PixelFormatCase kAllFormats[] = {kRgb565, kRgb555, kRgb24, kRgb32};

inline DDSURFACEDESC describe(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  surface->GetSurfaceDesc(&desc);
  return desc;
}

// Runs fn(byte pointer of pixel (x, y), bytes per pixel) on the locked surface.
inline void with_pixel(IDirectDrawSurface* surface, int x, int y,
                       const std::function<void(uint8_t*, int)>& fn) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
  uint8_t* p = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes;
  fn(p, bytes);
  surface->Unlock(desc.lpSurface);
}

inline uint32_t get_pixel(IDirectDrawSurface* surface, int x, int y) {
  uint32_t v = 0;
  with_pixel(surface, x, y, [&](uint8_t* p, int bytes) { std::memcpy(&v, p, bytes); });
  return v;
}

inline void set_pixel(IDirectDrawSurface* surface, int x, int y, uint32_t v) {
  with_pixel(surface, x, y, [&](uint8_t* p, int bytes) { std::memcpy(p, &v, bytes); });
}

inline void fill(IDirectDrawSurface* surface, const std::function<uint32_t(int, int)>& pixel) {
  const DDSURFACEDESC d = describe(surface);
  for (int y = 0; y < static_cast<int>(d.dwHeight); ++y)
    for (int x = 0; x < static_cast<int>(d.dwWidth); ++x) set_pixel(surface, x, y, pixel(x, y));
}

inline void set_key(IDirectDrawSurface* surface, uint32_t key) {
  DDCOLORKEY k{key, key};
  surface->SetColorKey(DDCKEY_SRCBLT, &k);
}

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override {
    if (DxDraw) DxDraw->Release();
    DxDraw = nullptr;
    zp_reset();
  }

  // A DirectDraw object in DxDraw whose display (and so every loaded picture) has the
  // given format.
  void use_display(const PixelFormatCase& f) {
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = f.bits;
    config.rgb555 = f.green == 0x03E0;
    zp_set_display_config(&config);
    if (DxDraw) DxDraw->Release();
    DxDraw = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &DxDraw, nullptr), DD_OK);
    ASSERT_EQ(DxDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  }

  // An off-screen system-memory surface of the given format; the display is 32-bit unless
  // use_display chose another.
  IDirectDrawSurface* make_surface(int w, int h, const PixelFormatCase& f) {
    if (!DxDraw) use_display(kRgb32);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = f.bits;
    desc.ddpfPixelFormat.dwRBitMask = f.red;
    desc.ddpfPixelFormat.dwGBitMask = f.green;
    desc.ddpfPixelFormat.dwBBitMask = f.blue;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(DxDraw->CreateSurface(&desc, &surface, nullptr), DD_OK) << f.name;
    return surface;
  }

  // A picture of w x h pixels given by `pixel`, keyed on `key`.
  tag_vek_Picture* make_picture(int w, int h, const PixelFormatCase& f,
                                const std::function<uint32_t(int, int)>& pixel, uint32_t key) {
    tag_vek_Picture* picture = new tag_vek_Picture();
    picture->Surface = make_surface(w, h, f);
    picture->Rect = RECT{0, 0, w, h};
    fill(picture->Surface, pixel);
    set_key(picture->Surface, key);
    return picture;
  }
};

}  // namespace test_support
