// What the display does when the user switches away from a host window's program or back
// to it (implemented by the software DirectDraw, ddraw/app_switch.cpp): a program in
// exclusive mode gives the screen back to the desktop and loses its video memory until it
// is switched back to. Called without window locks.
#pragma once

#include "zoruvu_platform/wintypes.h"

namespace zp {

void display_window_switched_away(HWND window);
void display_window_switched_to(HWND window);

}  // namespace zp
