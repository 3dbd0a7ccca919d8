// SDL2 windows that show host windows when the SDL2 backend is chosen (control.h,
// zp_set_window_backend). Without SDL2 in the build these do nothing: every window stays
// headless (no_sdl_window.cpp). All of them are called with window_mutex held.
#pragma once

#include <string>
#include <vector>

#include "gdi/surface_dc.h"
#include "window/window_table.h"

namespace zp {

bool sdl_backend_built_in();
// Opens an SDL2 window for the record; null when SDL2 cannot open one (no display).
HostWindow* open_host_window(const WindowRecord& record);
void close_host_window(HostWindow* host);
void update_host_window(HostWindow* host, const WindowRecord& record);  // size, visibility
void set_host_window_title(HostWindow* host, const std::string& title);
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

// What host windows received, in the order it came.
struct HostInput {
  enum class Kind {
    kMessage,      // a message to post to `window`
    kFocusGained,  // the user switched to `window`
    kFocusLost,    // ... or away from it
  };
  Kind kind = Kind::kMessage;
  HWND window = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};
// Takes the SDL2 events waiting for the host windows. Input state (keys, buttons, the
// cursor) is brought up to date as the events are taken.
std::vector<HostInput> take_host_input();

}  // namespace zp
