// What SDL2 does not tell about the desktop its windows are on: whether a window manager
// runs there (one that places, sizes and focuses windows when asked), and where the display
// server really has a window. On X11 these are asked of the X server (sdl_x11_desktop.cpp);
// elsewhere (Wayland, other systems) the desktop is taken to act on every request
// (sdl_no_x11_desktop.cpp).
#pragma once

#include <SDL.h>

namespace zp {

// Whether a window manager runs on the window's screen. On X11: the ICCCM manager
// selection WM_S<screen> has an owner, or the root window names a live EWMH manager
// (_NET_SUPPORTING_WM_CHECK).
bool desktop_has_window_manager(SDL_Window* window);

// The window's client area on the screen (position and size in the screen's pixels) as the
// display server has it now; false when that cannot be told.
bool window_place_on_screen(SDL_Window* window, SDL_Rect* place);

// The display server's screen saver: how long the user may leave the desktop idle before it
// starts (0: never), and starting it now.
Uint32 desktop_screen_saver_timeout_ms(SDL_Window* window);
void start_desktop_screen_saver(SDL_Window* window);

}  // namespace zp
