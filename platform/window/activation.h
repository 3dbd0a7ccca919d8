// Activation and focus (activation.cpp): which window is active and which has the focus,
// changed with the messages Win32 sends for it (user.h). Every call here takes the window
// lock itself and calls window procedures without it.
#pragma once

#include "zoruvu_platform/user.h"

namespace zp {

enum class ActivationCause {
  kProgram,  // the program's own call (ShowWindow, SetForegroundWindow, ...): WA_ACTIVE
  kUser,     // the user switched to the window: WA_ACTIVE
  kClick,    // ... by clicking it: WA_CLICKACTIVE
};

// Makes the window's top-level window the active (and foreground) one. The focus follows
// through DefWindowProcA's handling of WM_ACTIVATE.
void activate_window(HWND window, ActivationCause cause);
// The program stops being active: the user switched to another program, or its last shown
// window went.
void deactivate_program();
// The window is being hidden, minimised or destroyed: when it is the active one, the next
// shown window of the program takes over, or the program stops being active.
void window_leaving(HWND window);
// Moves the focus to `window` (NULL: nowhere): WM_KILLFOCUS, then WM_SETFOCUS.
void set_focus_window(HWND window);
// Forgets a window that is gone, without messages.
void forget_activation(HWND window);

HWND active_window();
HWND focus_window();

// What the user did in a host window (desktop_events.cpp).
void user_activated(HWND window, bool click);
void user_switched_away();

}  // namespace zp
