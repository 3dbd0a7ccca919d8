// The screen that window DCs draw on (window_dc.cpp), as the software DirectDraw keeps it
// (implemented in ddraw/window_screen.cpp): the primary surface's pixels, where GDI draws on
// Windows too, or without one a desktop screen of the desktop's size and format.
#pragma once

#include "gdi/surface_dc.h"
#include "zoruvu_platform/wintypes.h"

namespace zp {

struct ScreenPixels {
  PixelMemory memory;           // the whole screen, indexed by screen coordinates
  const void* owner = nullptr;  // what holds the pixels (a surface's buffer, or the desktop)
};

// The screen `window` (a top-level window, or null for the desktop) is drawn on now: the
// primary surface of the window's DirectDraw device, else of the device in exclusive mode,
// else the newest one; for a flipping chain the buffer GDI draws on; the desktop screen when
// there is no primary surface or it is lost. False only when no memory can be had.
bool screen_for_window(HWND window, ScreenPixels* out);

// The size of the screen now: the display mode an exclusive-mode program set, else the
// desktop's.
SIZE current_screen_size();

// GDI is about to draw on `owner`'s pixels through a window DC: a surface holding them sees
// its content change (its keyed-copy cache is rebuilt).
void screen_drawing_starts(const void* owner);
// A window DC drew on `area` (screen coordinates) of `owner`'s pixels: the surface's content
// changed, and what is shown of them (a front buffer, the desktop) is shown anew.
void screen_drawn(const void* owner, const RECT& area);

// Implemented by window_dc.cpp: the pixels of `owner` are going (their surface is freed),
// so window DCs drawing on them draw nowhere from now on.
void screen_pixels_going(const void* owner);

}  // namespace zp
