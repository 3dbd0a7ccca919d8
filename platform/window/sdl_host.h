// What an SDL2 window showing a host window holds (sdl_window.cpp, sdl_input.cpp).
#pragma once

#include <SDL.h>

#include <memory>

#include "window/display_fit.h"
#include "window/sdl_presenter.h"
#include "window/window_table.h"

namespace zp {

struct HostWindow {
  SDL_Window* window = nullptr;
  Uint32 id = 0;
  std::unique_ptr<SdlPresenter> presenter;
  int scale = 1;                  // windowed: output pixels per game pixel
  bool exclusive = false;         // full screen for a program in exclusive mode
  bool covered_by_hand = false;   // ... placed over the display by the platform itself
  Uint32 check_cover_at = 0;      // SDL ticks when to see whether the manager covered it
  bool minimise_when_left = true;
  bool focused = true;            // a new window is the active one (activate_window)
  bool minimised = false;         // as the platform last made it or the user did
  RECT shown{0, 0, 0, 0};         // the screen rectangle shown now (game coordinates)
};

// With window_mutex held: the window record shown by the SDL2 window `id`, or null.
WindowRecord* record_of_sdl_window(Uint32 id);

// Full screen for exclusive mode (sdl_window.cpp), also when coming back from a minimised
// full-screen window. Desktop full screen is a request to the window manager; where none
// runs, nothing would act on it, so the platform places the window over the display itself.
void cover_display(HostWindow& host);
// With window_mutex held: a window that a window manager was asked to put full screen, and
// that is not after a while (a manager that ignores the request), is placed by hand.
void check_full_screen_windows();

// With window_mutex held: the user gave input (the screen saver's idle time starts again),
// and whether the desktop has been idle for its screen saver's time (once per time-out).
void note_user_input();
bool screen_saver_due();

}  // namespace zp
