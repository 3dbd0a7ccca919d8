// The windows' update regions (painting.cpp): what the window calls tell it about windows
// being shown, hidden, resized and destroyed. Each call takes its own lock; none may be
// made with window_mutex held.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

// The window was shown (its whole client area needs painting and erasing) or hidden (it
// gets no WM_PAINT while hidden).
void note_window_shown(HWND window, bool shown);
// The client area went from `before` to `after` (sizes); `class_style` says whether the
// whole of it is redrawn (CS_HREDRAW, CS_VREDRAW) or only what is new.
void note_window_resized(HWND window, SIZE before, SIZE after, UINT class_style);
// The window goes.
void forget_update_region(HWND window);

}  // namespace zp
