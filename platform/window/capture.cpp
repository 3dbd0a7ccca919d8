// SetCapture, GetCapture, ReleaseCapture, ClipCursor and GetClipCursor.
#include "window/capture.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "kernel/machine.h"
#include "window/sdl_window.h"
#include "window/window_table.h"

namespace zp {
namespace {

std::atomic<HWND> g_capture{nullptr};

// The clip rectangle, kept as four atomics so that input translation reads it lock-free;
// `g_clipped` false means the cursor is free.
std::atomic<bool> g_clipped{false};
std::atomic<LONG> g_clip_left{0}, g_clip_top{0}, g_clip_right{0}, g_clip_bottom{0};

void reset_capture() {
  g_capture = nullptr;
  g_clipped = false;
}

const bool g_reset_registered = (add_reset_hook(reset_capture), true);

RECT whole_screen() {
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// Hands the capture to `window` (null: nobody); the window that had it is told.
HWND move_capture(HWND window) {
  const HWND previous = g_capture.exchange(window);
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    capture_host_pointer(window != nullptr);
  }
  if (previous && previous != window && IsWindow(previous))
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

}  // namespace

HWND capture_window() { return g_capture.load(); }

POINT clip_cursor_point(POINT point) {
  if (!g_clipped.load()) return point;
  return POINT{std::clamp(point.x, g_clip_left.load(), g_clip_right.load() - 1),
               std::clamp(point.y, g_clip_top.load(), g_clip_bottom.load() - 1)};
}

void release_capture_of(HWND window) {
  const HWND captured = g_capture.load();
  if (!captured) return;
  bool inside;
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    inside = captured == window || top_level_of(captured) == window;
  }
  if (inside) move_capture(nullptr);
}

void release_capture_for_switch() {
  if (g_capture.load()) move_capture(nullptr);
}

}  // namespace zp

extern "C" {

ZP_API HWND WINAPI SetCapture(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return zp::move_capture(window);
}

ZP_API HWND WINAPI GetCapture(void) { return zp::capture_window(); }

ZP_API BOOL WINAPI ReleaseCapture(void) {
  zp::move_capture(nullptr);
  return TRUE;
}

ZP_API BOOL WINAPI ClipCursor(const RECT* rect) {
  if (!rect) {
    zp::g_clipped = false;
    zp::confine_host_pointer(nullptr);
    return TRUE;
  }
  const RECT screen = zp::whole_screen();
  RECT clip{std::max(rect->left, screen.left), std::max(rect->top, screen.top),
            std::min(rect->right, screen.right), std::min(rect->bottom, screen.bottom)};
  // An empty rectangle (or one off the screen) keeps the cursor on one point of its edge.
  clip.right = std::max(clip.right, clip.left + 1);
  clip.bottom = std::max(clip.bottom, clip.top + 1);
  zp::g_clip_left = clip.left;
  zp::g_clip_top = clip.top;
  zp::g_clip_right = clip.right;
  zp::g_clip_bottom = clip.bottom;
  zp::g_clipped = true;
  zp::confine_host_pointer(&clip);
  return TRUE;
}

ZP_API BOOL WINAPI GetClipCursor(LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  *rect = zp::g_clipped.load() ? RECT{zp::g_clip_left.load(), zp::g_clip_top.load(),
                                      zp::g_clip_right.load(), zp::g_clip_bottom.load()}
                               : zp::whole_screen();
  return TRUE;
}

}  // extern "C"
