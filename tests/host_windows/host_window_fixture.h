// Real SDL2 windows on the X server the test command starts (scripts/with_virtual_display.sh),
// bare or under a window manager: a clean display with the SDL2 backend and SDL2's software
// renderer, what the windows show read from the X server's screen (x_screen.h), and SDL2
// events injected as a user would cause them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "host_windows/x_screen.h"
#include "support/display_fixture.h"
#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"

namespace zoruvu_test {

// Where the game's display lies in the window's pixels.
struct Placement {
  int x, y, width, height;
};

uint32_t pure_colour(int index);

class HostWindowTest : public DisplayTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible pop-up window shown by SDL2, client area at (left, top).
  HWND make_real_window(int left, int top, int width, int height);
  // The same, of the recording class (support/message_recorder.h), with the messages of its
  // showing served and then forgotten.
  HWND make_recorded_window(int left, int top, int width, int height);
  // Presents BackSurface again (vek_Flip) until `differences` counts none on the screen, or
  // a second went by (a window manager may still be bringing the window up); the last count.
  // `differences(report)` reports its first difference as a failure when `report` says so,
  // which only the last try does.
  int differences_once_settled(const std::function<int(bool report)>& differences);
  // The same for the pattern (count_differences) on the whole screen (`window` null) or
  // where the window is.
  int pattern_differences_once_settled(HWND window, int game_width, int game_height,
                                       const Placement& place,
                                       uint32_t (*colour_of)(int) = pure_colour);
  // Serves the queue until `done` says so; false after `milliseconds`.
  bool serve_until(const std::function<bool()>& done, int milliseconds = 2000);
  void set_scaling(ZpScaling scaling, int window_scale = 1);
  // A windowed game at (left, top) shown `scale` times its size, presenting the pattern
  // (paint_pattern) once the X server shows the window at that size.
  HWND show_windowed_pattern(int left, int top, int width, int height, int scale);

  // Takes the window's messages until the X server shows it, `width` x `height` pixels
  // large (x_screen.h, place_on_screen): SDL2, the X server and a window manager settle
  // sizes asynchronously. False after two seconds.
  bool settle_screen(HWND window, int width, int height);
  // Every queued message, taken with PeekMessageA and dispatched.
  std::vector<MSG> take_messages();
  // The first taken message of `kind`; a message with message 0 when none came.
  MSG take_first(UINT kind);
};

SDL_Window* sdl_window_of(HWND window);
Uint32 sdl_window_id_of(HWND window);
// What the screen shows where the X server has the window: its client area as the player
// sees it.
WindowPixels read_shown(HWND window);

// A pattern of the eight pure colours in which neighbours differ, so that a pixel shown
// from the wrong place is seen. Colour index at (x, y), and the colour as 0x00RRGGBB.
int pattern_index(int x, int y);
uint32_t pure_colour(int index);
// Fills `surface` (16, 24 or 32 bits) with the pattern in its own pixel format, or at 8
// bits with the colour indices themselves.
void paint_pattern(IDirectDrawSurface* surface);

// How many pixels of `shown` differ from `game_width` x `game_height` game pixels of the
// pattern (colour `colour_of(index)`) sampled nearest into `place`, black around it.
// Reports the first difference.
int count_differences(const WindowPixels& shown, int game_width, int game_height,
                      const Placement& place, uint32_t (*colour_of)(int) = pure_colour,
                      bool report = true);

// Puts an SDL2 event in SDL2's queue as the X server would.
void push_event(SDL_Event event);
void push_mouse_motion(HWND window, int x, int y);
void push_window_event(HWND window, Uint8 event);

}  // namespace zoruvu_test
