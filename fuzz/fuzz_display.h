// What the fuzz targets share: a DirectDraw object on an emulated desktop of a given depth.
#pragma once

#include <zoruvu_platform/control.h>

#include <cstdint>

#include "zoruvu/zoruvu.h"

namespace fuzz_support {

// A DirectDraw object (normal cooperative level) on a desktop of `depth` bits per pixel, or
// null.
inline IDirectDraw* make_display(DWORD depth) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = depth;
  zp_set_display_config(&config);
  IDirectDraw* dd = nullptr;
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return nullptr;
  dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  return dd;
}

// Gives `picture` a new 24 x 20 system-memory surface of the display's format filled with a
// byte gradient, Rect to match and a colour key from its top-left pixel; the picture stays
// without a surface when DirectDraw refuses one.
inline void give_fuzz_surface(IDirectDraw* dd, tag_vek_Picture& picture) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = 24;
  d.dwHeight = 20;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  if (dd->CreateSurface(&d, &picture.Surface, nullptr) != DD_OK) return;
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
