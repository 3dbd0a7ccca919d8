// The mouse capture and the cursor's clip rectangle (capture.cpp).
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

// The window mouse messages go to whatever is under the pointer, or null. Lock-free, so
// that input translation may ask with window_mutex held.
HWND capture_window();
// `point` (screen coordinates) kept inside ClipCursor's rectangle. Lock-free as well.
POINT clip_cursor_point(POINT point);

// The window (or a window inside it) goes: it gives the capture up.
void release_capture_of(HWND window);
// The program stops being active: the capture goes with it.
void release_capture_for_switch();

}  // namespace zp
