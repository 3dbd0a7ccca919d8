// The records of host windows. Every access goes through window_mutex(); window procedures
// are called with it released.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "zoruvu_platform/user.h"

namespace zp {

struct HostWindow;  // an SDL2 window showing a host window (sdl_window.h)

struct WindowRecord {
  HWND handle = nullptr;
  HWND parent = nullptr;
  std::string class_name;
  UINT class_style = 0;             // CS_* of its class
  HBRUSH class_background = nullptr;  // its class's hbrBackground
  std::string title;
  DWORD style = 0;  // WS_VISIBLE and WS_MINIMIZE follow the window's state
  DWORD ex_style = 0;
  LONG x = 0;  // screen position, or relative to the parent's client area for a child
  LONG y = 0;
  LONG width = 0;  // client size (the headless desktop draws no frames)
  LONG height = 0;
  bool visible = false;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;
  LONG_PTR user_data = 0;
  long presented_frames = 0;
  HostWindow* host = nullptr;
};

std::mutex& window_mutex();

// With window_mutex held.
WindowRecord* find_window(HWND window);
HWND add_window(WindowRecord record);  // gives the record its handle
void remove_window(HWND window);
std::vector<HWND> child_windows(HWND parent);
// The screen position of the window's client area's top-left corner.
POINT client_origin(const WindowRecord& record);
// The top-level window that contains `window` (itself when it has no parent).
HWND top_level_of(HWND window);
// The shown window under `point` (screen coordinates): `preferred` (a top-level window)
// when it covers the point, else the newest shown top-level window that does, then its
// deepest shown child there; null over no window.
HWND window_at(POINT point, HWND preferred);

// Takes the lock itself: the procedure of the window (DefWindowProcA when its class has
// none), or null when it is not a window.
WNDPROC window_procedure(HWND window);

// Queue bookkeeping (message_queue.cpp): drops the window's queued messages.
void drop_queued_messages(HWND window);
// Posts a message from the platform itself (WM_CHAR of TranslateMessage).
void post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Posts a message of real input (host windows, zp_post_input): when it leaves the queue,
// GetKeyState answers as of it.
void post_input_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Takes the lock itself: whether the window's top-level window is shown by a host window,
// whose typed text comes as WM_CHAR of its own.
bool shown_by_host_window(HWND window);

// With window_mutex held: every window record, oldest first.
const std::vector<WindowRecord*>& all_windows();

}  // namespace zp
