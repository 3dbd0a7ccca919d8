// The foreground, active and focus windows, and the messages their changes send. The
// headless desktop has one program, so the active window is always the foreground window
// too; other programs exist only as "not this one" (the user switching away).
#include <algorithm>
#include <mutex>
#include <vector>

#include "kernel/machine.h"
#include "window/activation.h"
#include "window/capture.h"
#include "window/display_switch.h"
#include "window/sdl_window.h"
#include "window/window_table.h"

namespace zp {
namespace {

struct Activation {
  HWND active = nullptr;  // also the foreground window
  HWND focus = nullptr;
  std::vector<HWND> recent;  // top-level windows, most recently active first
};

// Guarded by window_mutex, so that a window cannot go away between the check and the record.
Activation g_activation;

void reset_activation() {
  std::lock_guard<std::mutex> lock(window_mutex());
  g_activation = Activation{};
}

const bool g_reset_registered = (add_reset_hook(reset_activation), true);


bool is_minimised(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  return record && (record->style & WS_MINIMIZE);
}

WPARAM activate_wparam(WORD state, HWND window) {
  return MAKEWPARAM(state, is_minimised(window) ? 1 : 0);
}

std::vector<HWND> top_level_windows() {
  std::lock_guard<std::mutex> lock(window_mutex());
  std::vector<HWND> windows;
  for (const WindowRecord* record : all_windows())
    if (!record->parent) windows.push_back(record->handle);
  return windows;
}

// The program becomes active or stops being: every top-level window hears it, and the
// display follows a program in exclusive mode before its window is told.
void tell_program_switch(bool active) {
  for (HWND window : top_level_windows()) {
    if (!IsWindow(window)) continue;
    if (active) display_window_switched_to(window);
    else display_window_switched_away(window);
    SendMessageA(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
  }
}

void record_active(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  g_activation.active = window;
  auto& recent = g_activation.recent;
  recent.erase(std::remove(recent.begin(), recent.end(), window), recent.end());
  if (window) recent.insert(recent.begin(), window);
}

void tell_deactivated(HWND window, HWND next) {
  if (!IsWindow(window)) return;
  SendMessageA(window, WM_NCACTIVATE, FALSE, 0);
  SendMessageA(window, WM_ACTIVATE, activate_wparam(WA_INACTIVE, window),
               reinterpret_cast<LPARAM>(next));
}

// The focus moves: the window losing it is told first, the window taking it after.
void move_focus(HWND window) {
  const HWND old = focus_window();
  if (old == window) return;
  if (old && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    g_activation.focus = find_window(window) ? window : nullptr;
  }
  if (window && IsWindow(window)) SendMessageA(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

// The next window to take over from `leaving`: the most recently active other shown,
// not minimised top-level window.
HWND next_active(HWND leaving) {
  std::lock_guard<std::mutex> lock(window_mutex());
  for (HWND window : g_activation.recent) {
    if (window == leaving) continue;
    const WindowRecord* record = find_window(window);
    if (record && record->visible && !(record->style & WS_MINIMIZE)) return window;
  }
  return nullptr;
}

}  // namespace

HWND active_window() {
  std::lock_guard<std::mutex> lock(window_mutex());
  return g_activation.active;
}

HWND focus_window() {
  std::lock_guard<std::mutex> lock(window_mutex());
  return g_activation.focus;
}

void activate_window(HWND window, ActivationCause cause) {
  window = [&] {
    std::lock_guard<std::mutex> lock(window_mutex());
    return top_level_of(window);
  }();
  if (!window) return;
  const HWND previous = active_window();
  if (previous == window) return;
  if (previous) tell_deactivated(previous, window);
  else tell_program_switch(true);
  record_active(window);
  SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
  const WORD state = cause == ActivationCause::kClick ? WA_CLICKACTIVE : WA_ACTIVE;
  SendMessageA(window, WM_ACTIVATE, activate_wparam(state, window),
               reinterpret_cast<LPARAM>(previous));
  // The program itself brought the window forward: the desktop gives it the keyboard.
  if (cause == ActivationCause::kProgram) raise_host_window(window);
}

void deactivate_program() {
  const HWND previous = active_window();
  if (!previous) return;
  tell_deactivated(previous, nullptr);
  record_active(nullptr);
  tell_program_switch(false);
  move_focus(nullptr);
  release_capture_for_switch();
}

void window_leaving(HWND window) {
  if (active_window() != window) return;
  if (HWND next = next_active(window)) activate_window(next, ActivationCause::kProgram);
  else deactivate_program();
}

void set_focus_window(HWND window) { move_focus(window); }

void forget_activation(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  if (g_activation.focus && (g_activation.focus == window || top_level_of(g_activation.focus) == window))
    g_activation.focus = nullptr;
  if (g_activation.active == window) g_activation.active = nullptr;
  auto& recent = g_activation.recent;
  recent.erase(std::remove(recent.begin(), recent.end(), window), recent.end());
}

void user_activated(HWND window, bool click) {
  if (!IsWindow(window)) return;
  activate_window(window, click ? ActivationCause::kClick : ActivationCause::kUser);
}

void user_switched_away() { deactivate_program(); }

}  // namespace zp

extern "C" {

ZP_API BOOL WINAPI SetForegroundWindow(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  zp::activate_window(window, zp::ActivationCause::kProgram);
  return TRUE;
}

ZP_API HWND WINAPI SetActiveWindow(HWND window) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND previous = zp::active_window();
  if (window) zp::activate_window(window, zp::ActivationCause::kProgram);
  else zp::deactivate_program();
  return previous;
}

ZP_API HWND WINAPI SetFocus(HWND window) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const HWND previous = zp::focus_window();
  if (window == previous) return previous;
  if (window) zp::activate_window(window, zp::ActivationCause::kProgram);
  zp::set_focus_window(window);
  return previous;
}

ZP_API HWND WINAPI GetForegroundWindow(void) { return zp::active_window(); }

ZP_API HWND WINAPI GetActiveWindow(void) { return zp::active_window(); }

ZP_API HWND WINAPI GetFocus(void) { return zp::focus_window(); }

}  // extern "C"
