// What the fuzz targets share: one DirectDraw object on an emulated desktop whose format the
// target chooses per input (the formats are the test suites', support/formats.h), surfaces
// of explicit formats, keyed gradient pictures, and the check that a surface has the format
// its case names.
//
// A surface made without an explicit pixel format (a loaded picture's among them) takes the
// format the emulated desktop has at the moment it is made, not the one it had when the
// DirectDraw object was made: a target therefore chooses the desktop's format right before
// each case, and checks what it got.
#pragma once

#include <zoruvu_platform/control.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/formats.h"
#include "support/locked_pixels.h"
#include "zoruvu/zoruvu.h"

namespace fuzz_support {

using zoruvu_test::Format;
using zoruvu_test::kAllFormats;
using zoruvu_test::kIndexed8;
using zoruvu_test::kRgb555;
using zoruvu_test::kRgb565;
using zoruvu_test::kRgb888;
using zoruvu_test::kXrgb8888;

// Every display format the platform emulates: the palettised one and those the library's
// pixel loops draw (kAllFormats).
inline constexpr Format kDisplayFormats[] = {kIndexed8, kRgb565, kRgb555, kRgb888, kXrgb8888};

[[noreturn]] inline void fail(const char* what, const char* detail) {
  std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, detail);
  std::abort();
}

// Puts the emulated desktop into `format` and gives the one DirectDraw object of the run
// (normal cooperative level), also in DxDraw; null when it cannot be made. Surface sides
// are limited to 512 (the conformance files are far smaller) so that headers claiming
// huge images are refused quickly instead of filling megabytes per input; the paths of a
// refused size stay reachable.
inline IDirectDraw* use_display(const Format& format) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = format.bits;
  config.rgb555 = format.is_16bit_555();
  config.max_surface_width = config.max_surface_height = 512;
  zp_set_display_config(&config);
  static IDirectDraw* const dd = [] {
    IDirectDraw* made = nullptr;
    if (DirectDrawCreate(nullptr, &made, nullptr) != DD_OK) return static_cast<IDirectDraw*>(nullptr);
    made->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    return made;
  }();
  DxDraw = dd;
  return dd;
}

inline bool has_format(IDirectDrawSurface* surface, const Format& format) {
  DDSURFACEDESC desc{};
  desc.dwSize = sizeof desc;
  if (surface->GetSurfaceDesc(&desc) != DD_OK) return false;
  const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
  if (pf.dwRGBBitCount != format.bits) return false;
  return format.bits == 8 ||
         (pf.dwRBitMask == format.red && pf.dwGBitMask == format.green && pf.dwBBitMask == format.blue);
}

// A case that names a format runs in it or not at all: a surface of another format means
// the target's set-up is wrong, which is a failure of its own.
inline void require_format(IDirectDrawSurface* surface, const Format& format) {
  if (surface && !has_format(surface, format)) fail("surface is not in the case's format", format.name);
}

// A system-memory surface of w x h in `format` (explicitly), or null.
inline IDirectDrawSurface* make_surface(IDirectDraw* dd, LONG w, LONG h, const Format& format) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  d.ddpfPixelFormat.dwSize = sizeof d.ddpfPixelFormat;
  d.ddpfPixelFormat.dwFlags = format.bits == 8 ? DDPF_RGB | DDPF_PALETTEINDEXED8 : DDPF_RGB;
  d.ddpfPixelFormat.dwRGBBitCount = format.bits;
  d.ddpfPixelFormat.dwRBitMask = format.red;
  d.ddpfPixelFormat.dwGBitMask = format.green;
  d.ddpfPixelFormat.dwBBitMask = format.blue;
  IDirectDrawSurface* surface = nullptr;
  if (!dd || dd->CreateSurface(&d, &surface, nullptr) != DD_OK) return nullptr;
  require_format(surface, format);
  return surface;
}

// Fills every byte of the surface's rows from `seed`: a gradient that differs along both
// axes, so that keyed and unkeyed pixels, runs and edges all occur.
inline void fill_gradient(IDirectDrawSurface* surface, uint32_t seed) {
  const zoruvu_test::LockedPixels pixels(surface);
  if (!pixels.ok()) return;
  const int bytes = pixels.bytes();
  for (int y = 0; y < pixels.height(); ++y) {
    uint8_t* row = pixels.at(0, y);
    for (int x = 0; x < pixels.width() * bytes; ++x)
      row[x] = static_cast<uint8_t>(x * 5 + y * 11 + seed * ((x / bytes + y) & 3));
  }
}

// A picture as a loader makes it: a w x h system-memory surface in `format` filled with the
// gradient of `seed`, Rect to match and a colour key from its top-left pixel. The picture
// stays without a surface when DirectDraw refuses one. Picture is tag_vek_Picture or a
// record derived from it (the editor's).
template <class Picture = tag_vek_Picture>
Picture* make_keyed_picture(IDirectDraw* dd, LONG w, LONG h, const Format& format, uint32_t seed) {
  auto* picture = new Picture();
  picture->Surface = make_surface(dd, w, h, format);
  if (!picture->Surface) return picture;
  picture->Rect = RECT{0, 0, w, h};
  fill_gradient(picture->Surface, seed);
  picture->SetColorkey(0, 0);
  return picture;
}

}  // namespace fuzz_support
