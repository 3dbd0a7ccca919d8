// Window DCs (window_dc.cpp): GDI device contexts that draw on the screen where a window's
// client area is (window_screen.h). Every call takes its own lock.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

// A new DC over the window's client area (NULL: the whole screen), or null when the window
// is not one or no DC can be made.
HDC open_window_dc(HWND window);
// Releases a DC of open_window_dc, showing what it drew; false when `dc` is not one (or not
// the window's, when `window` is given).
bool close_window_dc(HWND window, HDC dc);
// Shows what the window DCs still held drew (the program went back to its message loop).
void show_held_window_dcs();
// The window goes: its DCs are released.
void close_window_dcs_of(HWND window);

// The region (client coordinates) that WM_ERASEBKGND with this DC erases: BeginPaint's
// update region, or the whole client area for other window DCs. Null when `dc` is not a
// window DC. The caller deletes it.
HRGN erase_region_of(HDC dc);
// BeginPaint's DC paints `region` (copied): what WM_ERASEBKGND erases.
void set_paint_region(HDC dc, HRGN region);

}  // namespace zp
