// Surfaces and pictures for tests of the pixel code: a DirectDraw object in DxDraw whose
// display format a test chooses, off-screen surfaces in any supported format, and direct
// access to their pixels.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include "support/picture_surfaces.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

namespace test_support {

// The formats and pixel helpers are the library tests' shared ones.
using PixelFormatCase = zoruvu_test::Format;
inline constexpr PixelFormatCase kRgb565 = zoruvu_test::kRgb565;
inline constexpr PixelFormatCase kRgb555 = zoruvu_test::kRgb555;
inline constexpr PixelFormatCase kRgb24 = zoruvu_test::kRgb888;
inline constexpr PixelFormatCase kRgb32 = zoruvu_test::kXrgb8888;
inline constexpr PixelFormatCase kAllFormats[] = {kRgb565, kRgb555, kRgb24, kRgb32};

inline DDSURFACEDESC describe(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  surface->GetSurfaceDesc(&desc);
  return desc;
}

inline uint32_t get_pixel(IDirectDrawSurface* surface, int x, int y) {
  return zoruvu_test::pixel(surface, x, y);
}
using zoruvu_test::fill;
using zoruvu_test::set_pixel;

inline void set_key(IDirectDrawSurface* surface, uint32_t key) {
  zoruvu_test::set_source_key(surface, key);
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
    DDSURFACEDESC desc = zoruvu_test::offscreen_desc(w, h, f);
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
