// SDL2 windows that show host windows when the SDL2 backend is chosen (control.h,
// zp_set_window_backend). Without SDL2 in the build these do nothing: every window stays
// headless. All of them are called with window_mutex held.
#pragma once

#include <vector>

#include "gdi/surface_dc.h"
#include "window/window_table.h"

namespace zp {

bool sdl_backend_built_in();
// Opens an SDL2 window for the record; null when SDL2 cannot open one (no display).
HostWindow* open_host_window(const WindowRecord& record);
void close_host_window(HostWindow* host);
void update_host_window(HostWindow* host, const WindowRecord& record);  // size, visibility
void present_host_window(HostWindow* host, const PixelMemory& screen, const RECT& area);
bool any_host_window_open();

struct HostInput {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Takes the SDL2 events waiting for the host windows, as window messages.
std::vector<HostInput> take_host_input();

}  // namespace zp
