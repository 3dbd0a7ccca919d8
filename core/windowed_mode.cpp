// vek_ModeNormal: a plain primary surface shared with the desktop, a clipper on the host's
// window, and presentation that stretches BackSurface into Display.
#include <climits>
#include <cstdint>

#include "core/display_setup.h"
#include "core/last_error.h"
#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

// start + length at 64 bits, held to what a RECT coordinate can be: a window placed so far
// out that its far edge has no coordinate gets the last one, and presentation clips the
// narrower rectangle as it clips any window partly off the screen.
LONG far_edge(LONG start, int length) {
  const int64_t edge = static_cast<int64_t>(start) + length;
  if (edge > INT32_MAX) return INT32_MAX;
  if (edge < INT32_MIN) return INT32_MIN;
  return static_cast<LONG>(edge);
}

}  // namespace

extern "C" ZORUVU_API int VEKAPI vek_ModeNormal(HWND window, int width, int height,
                                                BOOL video_memory) {
  using namespace zoruvu;
  // Set first, so that even a failed call leaves the windowed present routine in place.
  vek_Flip = vek_Flip_BLT_WindowMode;
  // The host keeps Display's left and top at its client area's screen position.
  Display.right = far_edge(Display.left, width);
  Display.bottom = far_edge(Display.top, height);
  SetFocus(window);
  if (!reset_or_create_directdraw()) return kModeNoDirectDraw;
  if (keep_failure(DxDraw->SetCooperativeLevel(window, DDSCL_NORMAL)) != DD_OK) {
    return kModeNoCooperativeLevel;
  }
  ModeFlags |= kModeWindowed;
  if (!create_plain_primary()) return kModeNoPrimarySurface;
  if (!create_back_surface(width, height, video_memory != FALSE)) return kModeNoBackSurface;
  if (keep_failure(DxDraw->CreateClipper(0, &DxClipper, nullptr)) != DD_OK) {
    DxClipper = nullptr;
    return kModeNoClipper;
  }
  DxClipper->SetHWnd(0, window);
  PrimarySurface->SetClipper(DxClipper);
  return kModeReady;
}
