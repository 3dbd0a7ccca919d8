// What the player sees: the X server's screen, read from the root window by a connection of
// the test's own (not from the renderer that drew it), and a few requests a window manager
// or another program would make: another window taking the keyboard focus, the close
// button's request.
//
// Kept apart from the library's headers: Xlib's Display type and the library's Display
// rectangle cannot meet in one file.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zoruvu_test {

// Pixels as 0x00RRGGBB words.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The rectangle `x`, `y`, `width` x `height` of the screen as the X server shows it, as
// 0x00RRGGBB words (empty when the display cannot be read).
WindowPixels read_screen(int x, int y, int width, int height);
// The whole screen, and its size.
WindowPixels read_whole_screen();

// Where the X server has the SDL2 window: its position on the screen and
// its size, borders excluded. All zero when it cannot be told.
struct ScreenPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool viewable = false;  // mapped, with every parent mapped: on the screen
};
ScreenPlace place_on_screen(SDL_Window* window);

// Where the X server has the pointer, in screen pixels; false when it cannot be told.
bool pointer_on_screen(int* x, int* y);

// Whether a window manager runs on the display.
bool window_manager_running();

// A plain X window of another program, mapped at (x, y): giving it the keyboard focus takes
// the focus from the game's window, as a click on another program does.
class OtherProgramWindow {
 public:
  OtherProgramWindow(int x, int y, int width, int height);
  ~OtherProgramWindow();
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;
  // Takes the keyboard focus (XSetInputFocus), and waits until the server did it.
  void take_focus();

 private:
  struct Connection;
  Connection* connection_;
};

// Gives the keyboard focus to the SDL2 window as the user going back to it does: through the
// window manager where one runs (which also brings a minimised window back), else straight
// from the X server.
void give_focus_to(SDL_Window* window);
// Whether the X server has the keyboard focus on the SDL2 window.
bool has_keyboard_focus(SDL_Window* window);
// Minimises the window as the user does through a window manager (ICCCM's WM_CHANGE_STATE
// request); nothing happens on a bare server, where nothing minimises windows.
void minimise_as_user(SDL_Window* window);
// The X server's screen saver: its idle time-out in seconds (0: none), and putting it back
// to none with the saver stopped.
void set_screen_saver_timeout(int seconds);
void stop_screen_saver();

// The title the X server has for the window (what a window manager shows in its frame).
std::string title_on_screen(SDL_Window* window);

// Asks the window to close as a window manager's close button does: the WM_DELETE_WINDOW
// protocol message, sent from another connection.
void press_close_button(SDL_Window* window);

}  // namespace zoruvu_test
