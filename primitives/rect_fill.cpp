// Rectangle fills through DirectDraw's colour-fill Blt.
#include <cstring>

#include "zoruvu/globals.h"
#include "zoruvu/picture.h"
#include "zoruvu/primitives.h"

namespace {

// One colour-fill Blt of `pixel` into `rect` (null: the whole surface). DirectDraw refuses
// a rectangle that reaches outside a surface without a clipper, so nothing outside the
// surface is ever written.
HRESULT fill_rect(IDirectDrawSurface* surface, RECT* rect, DWORD pixel) {
  if (!surface) return DDERR_INVALIDPARAMS;
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof fx);
  fx.dwSize = sizeof fx;
  fx.dwFillColor = pixel;
  return surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

}  // namespace

extern "C" ZORUVU_API HRESULT VEKAPI vek_CleanRect_F(void) {
  return fill_rect(DescSurface, reinterpret_cast<RECT*>(Param1), 0);
}

extern "C" ZORUVU_API HRESULT VEKAPI vek_RectFill_F(void) {
  IDirectDrawSurface* surface = DescSurface;
  if (!surface) return DDERR_INVALIDPARAMS;
  const DWORD pixel = vek_GetColor(surface, static_cast<DWORD>(Param2));
  return fill_rect(surface, reinterpret_cast<RECT*>(Param1), pixel);
}
