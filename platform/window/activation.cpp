// The foreground, active and focus windows. The headless desktop has one program, so the
// active window is always the foreground window too.
#include <mutex>

#include "window/display_switch.h"
#include "window/window_table.h"

namespace zp {
namespace {

struct Activation {
  HWND foreground = nullptr;
  HWND active = nullptr;
  HWND focus = nullptr;
};

// Guarded by window_mutex, so that a window cannot go away between the check and the record.
Activation g_activation;

}  // namespace

void forget_activation(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  // A window that goes takes the focus with it when the focus is in it or its children.
  if (g_activation.focus && (g_activation.focus == window || top_level_of(g_activation.focus) == window)) {
    g_activation.focus = nullptr;
  }
  if (g_activation.active == window) g_activation.active = nullptr;
  if (g_activation.foreground == window) g_activation.foreground = nullptr;
}

void activate_window(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  if (!find_window(window)) return;
  g_activation.foreground = g_activation.active = g_activation.focus = window;
}

void window_switched_to(HWND window) {
  activate_window(window);
  display_window_switched_to(window);
  post_message(window, WM_ACTIVATEAPP, TRUE, 0);
  post_message(window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0);
  post_message(window, WM_SETFOCUS, 0, 0);
}

void window_switched_away(HWND window, bool minimised) {
  forget_activation(window);
  display_window_switched_away(window);
  post_message(window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimised ? 1 : 0), 0);
  post_message(window, WM_ACTIVATEAPP, FALSE, 0);
  post_message(window, WM_KILLFOCUS, 0, 0);
}

}  // namespace zp

extern "C" {

ZP_API BOOL WINAPI SetForegroundWindow(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  if (!zp::find_window(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  zp::g_activation.foreground = zp::g_activation.active = zp::g_activation.focus = window;
  return TRUE;
}

ZP_API HWND WINAPI SetActiveWindow(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  if (window && !zp::find_window(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous = zp::g_activation.active;
  zp::g_activation.foreground = zp::g_activation.active = zp::g_activation.focus = window;
  return previous;
}

ZP_API HWND WINAPI SetFocus(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  if (window && !zp::find_window(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HWND previous = zp::g_activation.focus;
  zp::g_activation.focus = window;
  if (window) {
    // Focusing a window activates the top-level window that holds it.
    zp::g_activation.foreground = zp::g_activation.active = zp::top_level_of(window);
  }
  return previous;
}

ZP_API HWND WINAPI GetForegroundWindow(void) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  return zp::g_activation.foreground;
}

ZP_API HWND WINAPI GetActiveWindow(void) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  return zp::g_activation.active;
}

ZP_API HWND WINAPI GetFocus(void) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  return zp::g_activation.focus;
}

}  // extern "C"
