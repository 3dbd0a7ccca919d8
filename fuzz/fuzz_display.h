// What the fuzz targets share: a DirectDraw object on an emulated desktop of a given depth.
#pragma once

#include <zoruvu_platform/control.h>

#include <cstdint>

#include "zoruvu/zoruvu.h"

namespace fuzz_support {

// A DirectDraw object (normal cooperative level) and the desktop depth it was made for.
// Surfaces made without a pixel format of their own (every loader's) take the desktop's
// format at the moment they are made, not the object's: a display is used through
// use_display, which puts the desktop back to its depth first.
struct FuzzDisplay {
  IDirectDraw* dd;
  DWORD depth;
};

inline void set_desktop_depth(DWORD depth) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = depth;
  zp_set_display_config(&config);
}

// A display on a desktop of `depth` bits per pixel; dd is null when none can be made.
inline FuzzDisplay make_display(DWORD depth) {
  set_desktop_depth(depth);
  IDirectDraw* dd = nullptr;
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return {nullptr, depth};
  dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  return {dd, depth};
}

// The library draws on `display` from now on (DxDraw), and the surfaces made are in its
// depth.
inline void use_display(const FuzzDisplay& display) {
  set_desktop_depth(display.depth);
  DxDraw = display.dd;
}

// Stops the run when a surface is not in the depth the input chose: the input would be
// drawn in another format than it claims.
inline void check_depth(IDirectDrawSurface* surface, const FuzzDisplay& display) {
  if (!surface) return;
  DDPIXELFORMAT format{};
  format.dwSize = sizeof format;
  if (surface->GetPixelFormat(&format) != DD_OK || format.dwRGBBitCount != display.depth) __builtin_trap();
}

// Gives `picture` a new 24 x 20 system-memory surface of the display's format filled with a
// byte gradient, Rect to match and a colour key from its top-left pixel; the picture stays
// without a surface when DirectDraw refuses one. The display is in use afterwards.
inline void give_fuzz_surface(const FuzzDisplay& display, tag_vek_Picture& picture) {
  use_display(display);
  IDirectDraw* dd = display.dd;
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = 24;
  d.dwHeight = 20;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  if (dd->CreateSurface(&d, &picture.Surface, nullptr) != DD_OK) return;
  check_depth(picture.Surface, display);
  picture.Rect = RECT{0, 0, 24, 20};
  DDSURFACEDESC l{};
  l.dwSize = sizeof l;
  if (picture.Surface->Lock(nullptr, &l, DDLOCK_WAIT, nullptr) == DD_OK) {
    const DWORD bytes = l.ddpfPixelFormat.dwRGBBitCount / 8;
    for (DWORD y = 0; y < l.dwHeight; ++y)
      for (DWORD x = 0; x < l.dwWidth * bytes; ++x)
        static_cast<uint8_t*>(l.lpSurface)[y * l.lPitch + x] = static_cast<uint8_t>(x * 5 + y * 11);
    picture.Surface->Unlock(l.lpSurface);
  }
  picture.SetColorkey(0, 0);
}

}  // namespace fuzz_support
