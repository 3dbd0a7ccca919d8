// The present routines: they bring BackSurface to the screen in the way of the current
// mode, and restore the surfaces when the display was taken away from them.
#include <initializer_list>

#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

// Restores each lost surface in turn and returns the last call's result: Restore's for
// the last surface when it was lost, its IsLost result otherwise. The frame is dropped;
// the restored surfaces hold nothing defined until the host draws the next one.
HRESULT restore_lost(std::initializer_list<IDirectDrawSurface*> surfaces) {
  HRESULT result = DD_OK;
  for (IDirectDrawSurface* surface : surfaces) {
    result = surface->IsLost();
    if (result == DDERR_SURFACELOST) result = surface->Restore();
  }
  return result;
}

}  // namespace

extern "C" ZORUVU_API HRESULT VEKAPI vek_Flip_Flip(void) {
  if (!PrimarySurface) return DD_OK;
  // A mode call that failed late can leave this routine selected without its surfaces.
  if (!AttachedBackBuffer || !BackSurface) return DDERR_INVALIDOBJECT;
  RECT source = BackSurfaceRect;
  const HRESULT copied = AttachedBackBuffer->BltFast(0, 0, BackSurface, &source, DDBLTFAST_WAIT);
  if (copied != DDERR_SURFACELOST) return PrimarySurface->Flip(nullptr, DDFLIP_WAIT);
  return restore_lost({PrimarySurface, AttachedBackBuffer, BackSurface});
}

extern "C" ZORUVU_API HRESULT VEKAPI vek_Flip_BLT(void) {
  if (!PrimarySurface) return DD_OK;
  if (!BackSurface) return DDERR_INVALIDOBJECT;
  RECT source = BackSurfaceRect;
  const HRESULT result = PrimarySurface->BltFast(0, 0, BackSurface, &source, DDBLTFAST_WAIT);
  if (result != DDERR_SURFACELOST) return result;
  return restore_lost({PrimarySurface, BackSurface});
}

extern "C" ZORUVU_API HRESULT VEKAPI vek_Flip_BLT_WindowMode(void) {
  if (!PrimarySurface) return DD_OK;
  if (!BackSurface) return DDERR_INVALIDOBJECT;
  RECT target = Display;
  const HRESULT result = PrimarySurface->Blt(&target, BackSurface, nullptr, DDBLT_WAIT, nullptr);
  if (result != DDERR_SURFACELOST) return result;
  return restore_lost({PrimarySurface, BackSurface});
}
