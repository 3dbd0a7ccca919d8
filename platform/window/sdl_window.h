// SDL2 windows that show host windows when the SDL2 backend is chosen (control.h,
// zp_set_window_backend). Without SDL2 in the build these do nothing: every window stays
// headless (no_sdl_window.cpp). All of them are called with window_mutex held.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface_dc.h"
#include "window/message_sources.h"
#include "window/window_table.h"

namespace zp {

bool sdl_backend_built_in();
// Opens an SDL2 window for the record; null when SDL2 cannot open one (no display).
HostWindow* open_host_window(const WindowRecord& record);
void close_host_window(HostWindow* host);
// Size, visibility and minimised or not.
void update_host_window(HostWindow* host, const WindowRecord& record);
void update_host_window_title(HostWindow* host, const WindowRecord& record);
// Full screen while the window's program holds exclusive mode, a window again after.
// `minimise_when_left`: switching away from it minimises it. Back in a window, the window
// shows the record's client area at its scale again.
void set_host_window_exclusive(HostWindow* host, const WindowRecord& record, bool exclusive,
                               bool minimise_when_left);
// Shows `shown` (screen coordinates) of the screen, whose part `changed` has new pixels.
void present_host_window(HostWindow* host, const PixelMemory& screen, const RECT& shown,
                         const RECT& changed);
bool any_host_window_open();
// Shows or hides the pointer over every host window.
void show_host_cursor(bool show);

// The program brought the window forward: its SDL2 window is raised and, where no window
// manager would give it the keyboard, takes the keyboard focus itself. Takes the lock.
void raise_host_window(HWND window);
// The mouse is captured (SetCapture) or free again: SDL2 follows the pointer outside the
// window while captured. With window_mutex held.
void capture_host_pointer(bool capture);
// Keeps the pointer in `area` (screen coordinates) over every host window showing part of
// it; null frees it. Takes the lock.
void confine_host_pointer(const RECT* area);
// Moves the desktop's pointer onto the middle of the game pixel `point` (screen
// coordinates) in the host window that shows it, if one does. Takes the lock.
void warp_host_pointer(POINT point);
// Starts the desktop's screen saver (DefWindowProcA's SC_SCREENSAVE). Takes the lock.
void start_host_screen_saver();

// What host windows received, in the order it came.
struct HostInput {
  enum class Kind {
    kMessage,  // a message to post to `window`
    kDesktop,  // something the user did to the window itself
  };
  Kind kind = Kind::kMessage;
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  DesktopEvent event;
};
// Takes the SDL2 events waiting for the host windows. Input state (keys, buttons, the
// cursor) is brought up to date as the events are taken.
std::vector<HostInput> take_host_input();

}  // namespace zp
