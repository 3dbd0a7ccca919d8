// vek_ModeNormal: a plain primary surface shared with the desktop, a clipper on the host's
// window, and presentation that stretches BackSurface into Display.
#include "core/display_setup.h"
#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

extern "C" ZORUVU_API int VEKAPI vek_ModeNormal(HWND window, int width, int height,
                                                BOOL video_memory) {
  using namespace zoruvu;
  // Set first, so that even a failed call leaves the windowed present routine in place.
  vek_Flip = vek_Flip_BLT_WindowMode;
  // The host keeps Display's left and top at its client area's screen position.
  Display.right = Display.left + width;
  Display.bottom = Display.top + height;
  SetFocus(window);
  if (!reset_or_create_directdraw()) return kModeNoDirectDraw;
  if (DxDraw->SetCooperativeLevel(window, DDSCL_NORMAL) != DD_OK) return kModeNoCooperativeLevel;
  ModeFlags |= kModeWindowed;
  if (!create_plain_primary()) return kModeNoPrimarySurface;
  if (!create_back_surface(width, height, video_memory != FALSE)) return kModeNoBackSurface;
  if (DxDraw->CreateClipper(0, &DxClipper, nullptr) != DD_OK) {
    DxClipper = nullptr;
    return kModeNoClipper;
  }
  DxClipper->SetHWnd(0, window);
  PrimarySurface->SetClipper(DxClipper);
  return kModeReady;
}
