// How the software DirectDraw shows the primary surface in a host window.
//
// The primary surface is screen memory. Presenting hands the part of it that a window
// covers to the window: headless windows count the frame (zp_presented_frames), SDL2
// windows (control.h, zp_set_window_backend) also copy the pixels to the screen.
#pragma once

#include "gdi/surface_dc.h"
#include "zoruvu_platform/wintypes.h"

namespace zp {

// Shows `area` of `screen` (in screen pixels, clipped to the memory) in the client area of
// `window`, scaled to fit when the sizes differ. A null window stands for the whole screen
// (exclusive mode without a window): the frame is counted for the desktop. Returns false
// when `window` is not a window.
bool present_to_window(HWND window, const PixelMemory& screen, const RECT& area);

// Frames presented to `window` (null: to the desktop) since it was created or zp_reset.
long presented_frame_count(HWND window);

}  // namespace zp
