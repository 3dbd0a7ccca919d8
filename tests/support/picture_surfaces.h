// Surfaces and pictures for the library's tests: a clean emulated machine, a DirectDraw
// object in DxDraw whose display has the asked-for format, surfaces of any format and
// pictures made from a pixel function. Everything made here is released at TearDown.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/loaders.h"
#include "zoruvu/picture.h"

namespace zoruvu_test {

struct Format {
  const char* name;
  DWORD bits;
  DWORD red, green, blue;
};

inline constexpr Format kRgb565{"565", 16, 0xF800, 0x07E0, 0x001F};
inline constexpr Format kRgb555{"555", 16, 0x7C00, 0x03E0, 0x001F};
inline constexpr Format kRgb888{"888", 24, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kXrgb8888{"8888", 32, 0xFF0000, 0x00FF00, 0x0000FF};
inline constexpr Format kIndexed8{"8", 8, 0, 0, 0};

using PixelAt = std::function<uint32_t(int x, int y)>;

// The description of an off-screen system-memory surface of w x h pixels in format f.
inline DDSURFACEDESC offscreen_desc(int w, int h, const Format& f) {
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

// Whole-surface pixel access through Lock.
inline DDSURFACEDESC lock_surface(IDirectDrawSurface* s) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  EXPECT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
  return d;
}

inline uint8_t* pixel_address(const DDSURFACEDESC& d, int x, int y) {
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  return static_cast<uint8_t*>(d.lpSurface) + static_cast<ptrdiff_t>(y) * d.lPitch + x * bytes;
}

inline uint32_t load(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

inline void store(uint8_t* p, int bytes, uint32_t v) {
  for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void fill(IDirectDrawSurface* s, const PixelAt& at) {
  DDSURFACEDESC d = lock_surface(s);
  const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
  for (int y = 0; y < static_cast<int>(d.dwHeight); ++y)
    for (int x = 0; x < static_cast<int>(d.dwWidth); ++x)
      store(pixel_address(d, x, y), bytes, at(x, y));
  s->Unlock(d.lpSurface);
}

inline uint32_t pixel(IDirectDrawSurface* s, int x, int y) {
  DDSURFACEDESC d = lock_surface(s);
  const uint32_t v = load(pixel_address(d, x, y), static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8));
  s->Unlock(d.lpSurface);
  return v;
}

inline void set_pixel(IDirectDrawSurface* s, int x, int y, uint32_t v) {
  DDSURFACEDESC d = lock_surface(s);
  store(pixel_address(d, x, y), static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8), v);
  s->Unlock(d.lpSurface);
}

// Every row's pixel bytes, without the padding, for byte-for-byte comparisons.
inline std::vector<uint8_t> pixel_bytes(IDirectDrawSurface* s) {
  DDSURFACEDESC d = lock_surface(s);
  const size_t row = d.dwWidth * (d.ddpfPixelFormat.dwRGBBitCount / 8);
  std::vector<uint8_t> out;
  for (DWORD y = 0; y < d.dwHeight; ++y) {
    const uint8_t* p = static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch;
    out.insert(out.end(), p, p + row);
  }
  s->Unlock(d.lpSurface);
  return out;
}

inline DDCOLORKEY source_key(IDirectDrawSurface* s, HRESULT* result = nullptr) {
  DDCOLORKEY k{0xDEADBEEF, 0xDEADBEEF};
  const HRESULT r = s->GetColorKey(DDCKEY_SRCBLT, &k);
  if (result) *result = r;
  return k;
}

inline void set_source_key(IDirectDrawSurface* s, DWORD key) {
  DDCOLORKEY k{key, key};
  s->SetColorKey(DDCKEY_SRCBLT, &k);
}

// Puts the parameter block into a known state.
inline void clear_parameter_block() {
  DescSurface = nullptr;
  DX = DY = 0;
  Param1 = Param2 = Param3 = Param4 = Param5 = Param6 = 0;
  Picture = nullptr;
}

// A clean machine and parameter block around each test, and surfaces and pictures that
// are released at TearDown.
class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    clear_parameter_block();
    open_display(kRgb565);
  }

  void TearDown() override {
    clear_parameter_block();
    for (tag_vek_Picture* p : pictures_) vek_FreePicture(&p);
    pictures_.clear();
    for (IDirectDrawSurface* s : surfaces_) s->Release();
    surfaces_.clear();
    close_display();
    zp_reset();
  }

  // A DirectDraw object in DxDraw on a desktop of the given format.
  void open_display(const Format& f) {
    close_display();
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = f.bits;
    config.rgb555 = f.green == 0x03E0;
    zp_set_display_config(&config);
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
    ASSERT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    DxDraw = dd_;
  }

  void close_display() {
    DxDraw = nullptr;
    if (dd_) dd_->Release();
    dd_ = nullptr;
  }

  // An off-screen system-memory surface of the given format, zero-filled.
  IDirectDrawSurface* make_surface(int w, int h, const Format& f) {
    DDSURFACEDESC d = offscreen_desc(w, h, f);
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DD_OK) << f.name;
    if (!s) return nullptr;
    surfaces_.push_back(s);
    if (f.bits >= 16) fill(s, [](int, int) { return 0u; });
    return s;
  }

  IDirectDrawSurface* make_surface(int w, int h, const Format& f, const PixelAt& at) {
    IDirectDrawSurface* s = make_surface(w, h, f);
    if (s) fill(s, at);
    return s;
  }

  // A picture as a loader makes it, over a new surface filled from `at`, optionally keyed.
  tag_vek_Picture* make_picture(int w, int h, const Format& f, const PixelAt& at) {
    IDirectDrawSurface* s = make_surface(w, h, f, at);
    surfaces_.pop_back();  // the picture holds the reference now
    auto* p = new tag_vek_Picture();
    p->Surface = s;
    p->Rect = RECT{0, 0, w, h};
    pictures_.push_back(p);
    return p;
  }

  // A picture keyed on `key`, stored in Picture for the blits.
  tag_vek_Picture* source_picture(int w, int h, const Format& f, const PixelAt& at, DWORD key) {
    tag_vek_Picture* p = make_picture(w, h, f, at);
    set_source_key(p->Surface, key);
    Picture = p;
    return p;
  }

  // A destination filled with one pixel value, stored in DescSurface.
  IDirectDrawSurface* destination_surface(int w, int h, const Format& f, uint32_t background) {
    DescSurface = make_surface(w, h, f, [=](int, int) { return background; });
    return DescSurface;
  }

  IDirectDraw* dd_ = nullptr;
  std::vector<IDirectDrawSurface*> surfaces_;
  std::vector<tag_vek_Picture*> pictures_;
};

}  // namespace zoruvu_test
