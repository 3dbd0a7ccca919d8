// The window backend without SDL2 in the build: no host window can be opened, so every
// window stays headless.
#include "window/sdl_window.h"

namespace zp {

bool sdl_backend_built_in() { return false; }
HostWindow* open_host_window(const WindowRecord&) { return nullptr; }
void close_host_window(HostWindow*) {}
void update_host_window(HostWindow*, const WindowRecord&) {}
void update_host_window_title(HostWindow*, const WindowRecord&) {}
void set_host_window_exclusive(HostWindow*, const WindowRecord&, bool, bool) {}
void present_host_window(HostWindow*, const PixelMemory&, const RECT&, const RECT&) {}
bool any_host_window_open() { return false; }
void show_host_cursor(bool) {}
void raise_host_window(HWND) {}
void confine_host_pointer(const RECT*) {}
void warp_host_pointer(POINT) {}
void start_host_screen_saver() {}
void capture_host_pointer(bool) {}
std::vector<HostInput> take_host_input() { return {}; }

}  // namespace zp
