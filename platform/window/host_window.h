// How the software DirectDraw shows the primary surface in a host window.
//
// The primary surface is screen memory. Presenting hands the part of it that a window
// covers to the window: headless windows count the frame (zp_presented_frames), SDL2
// windows (control.h, zp_set_window_backend) also show the pixels on the screen.
#pragma once

#include "gdi/surface_dc.h"
#include "zoruvu_platform/wintypes.h"

namespace zp {

// Shows `area` of `screen` (in screen pixels) in the client area of `window`, scaled by the
// window settings (control.h, zp_set_window_config). `changed`, when given, is the part of
// `area` with new pixels since the last present (the rest is shown as it was); null means
// all of it. A null window stands for the whole screen (exclusive mode without a window):
// the frame is counted for the desktop. Returns false when `window` is not a window.
bool present_to_window(HWND window, const PixelMemory& screen, const RECT& area,
                       const RECT* changed = nullptr);

// Frames presented to `window` (null: to the desktop) since it was created or zp_reset.
long presented_frame_count(HWND window);

// The window's program takes (true) or gives up exclusive mode: a window shown by SDL2 goes
// full screen, or back to a window. `minimise_when_left`: switching away from the program
// minimises the window (DirectDraw's DDSCL_NOWINDOWCHANGES asks for no such change).
void show_window_exclusive(HWND window, bool exclusive, bool minimise_when_left);

}  // namespace zp
