// The desktop of SDL2 windows where the X server cannot be asked (a build without libX11,
// Wayland, other systems): its compositor or window manager is taken to act on every
// request, and SDL2's own idea of the window's place is the best there is.
#include "window/sdl_desktop.h"

namespace zp {

bool desktop_has_window_manager(SDL_Window*) { return true; }

bool window_place_on_screen(SDL_Window* window, SDL_Rect* place) {
  if (!window) return false;
  SDL_GetWindowPosition(window, &place->x, &place->y);
  SDL_GetWindowSize(window, &place->w, &place->h);
  return true;
}

// Without the X server to ask, the desktop runs its saver by itself once SDL2 allows it.
Uint32 desktop_screen_saver_timeout_ms(SDL_Window*) { return 0; }
void start_desktop_screen_saver(SDL_Window*) { SDL_EnableScreenSaver(); }

}  // namespace zp
