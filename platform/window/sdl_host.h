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
  bool minimise_when_left = true;
  bool focused = true;            // a new window is the active one (activate_window)
  RECT shown{0, 0, 0, 0};         // the screen rectangle shown now (game coordinates)
};

// With window_mutex held: the window record shown by the SDL2 window `id`, or null.
WindowRecord* record_of_sdl_window(Uint32 id);

}  // namespace zp
