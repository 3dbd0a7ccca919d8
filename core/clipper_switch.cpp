// vek_ClipperEnable: clips presentation to the host's window, or stops doing so, and
// switches between the stretching and the corner-copying present routine to match.
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

void enable_clipper(HWND window) {
  if (!DxDraw) return;
  if (!DxClipper && DxDraw->CreateClipper(0, &DxClipper, nullptr) != DD_OK) {
    DxClipper = nullptr;
    return;
  }
  DxClipper->SetHWnd(0, window);
  // A mode call that failed before its primary surface leaves nothing to attach it to.
  if (PrimarySurface) PrimarySurface->SetClipper(DxClipper);
  if (vek_Flip == vek_Flip_BLT) vek_Flip = vek_Flip_BLT_WindowMode;
}

void disable_clipper() {
  if (!DxClipper) return;
  if (PrimarySurface) PrimarySurface->SetClipper(nullptr);
  // The clipper itself stays for the next time it is enabled.
  DxClipper->SetHWnd(0, nullptr);
  if (vek_Flip == vek_Flip_BLT_WindowMode) vek_Flip = vek_Flip_BLT;
}

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_ClipperEnable(HWND window, BOOL enable) {
  if (enable) {
    enable_clipper(window);
  } else {
    disable_clipper();
  }
}
