// vek_CreateSurface: a further surface in the display's format.
#include "core/display_setup.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

extern "C" ZORUVU_API HRESULT VEKAPI vek_CreateSurface(IDirectDrawSurface** surface, int width,
                                                       int height, DWORD caps) {
  if (!surface) return DDERR_INVALIDPARAMS;
  // The caller's pointer is cleared too, so an old value in it cannot pass for a new surface.
  if (!DxDraw) {
    *surface = nullptr;
    return DDERR_NOTINITIALIZED;
  }
  DDSURFACEDESC desc = zoruvu::empty_surface_desc();
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwHeight = static_cast<DWORD>(height);
  desc.dwWidth = static_cast<DWORD>(width);
  desc.ddsCaps.dwCaps = caps;
  // DirectDraw's result goes straight back; keep_failure is not involved, so this call sets no
  // last error itself.
  return DxDraw->CreateSurface(&desc, surface, nullptr);
}
