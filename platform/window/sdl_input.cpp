// SDL2 events of host windows as Win32 input: pointer positions mapped back through the
// window's scale and borders into the game's coordinates, keys with their Win32 key data,
// typed text as WM_CHAR in the ANSI code page, closing, and the user switching between
// programs. The input state (keys, buttons, the cursor) follows as events are taken.
#include <cmath>
#include <string>

#include "kernel/code_page.h"
#include "kernel/machine.h"
#include "window/capture.h"
#include "window/input_state.h"
#include "window/sdl_key_map.h"
#include "window/sdl_host.h"
#include "window/sdl_window.h"
#include "window/window_backend.h"

namespace zp {
namespace {

using Inputs = std::vector<HostInput>;

constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

HostInput message(HWND window, UINT kind, WPARAM wparam, LPARAM lparam) {
  HostInput input;
  input.window = window;
  input.message = kind;
  input.wparam = wparam;
  input.lparam = lparam;
  return input;
}

HostInput desktop(DesktopEvent::Kind kind, HWND window, bool click = false) {
  HostInput input;
  input.kind = HostInput::Kind::kDesktop;
  input.window = window;
  input.event = DesktopEvent{kind, window, click};
  return input;
}

LPARAM point_lparam(POINT point) {
  return static_cast<LPARAM>(
      static_cast<DWORD>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y))));
}

struct PointerPlace {
  HWND window;  // the window the mouse message goes to: the capture, else the one under it
  POINT screen;
  POINT client;
};

// Where a pointer at (x, y) of the SDL2 window is for the game: the game pixel under it in
// the display as drawn now (the borders land on the nearest edge pixel), kept inside
// ClipCursor's rectangle, in screen coordinates and in the client coordinates of the
// window that takes the message.
PointerPlace place_of(const WindowRecord& record, int x, int y) {
  const HostWindow& host = *record.host;
  const Extent game{host.shown.right - host.shown.left, host.shown.bottom - host.shown.top};
  Extent window, output;
  SDL_GetWindowSize(host.window, &window.width, &window.height);
  SDL_GetRendererOutputSize(SDL_GetRenderer(host.window), &output.width, &output.height);
  const Viewport viewport = fit_display(game, output, current_window_config().scaling);
  const POINT pixel = game_pixel_at(x, y, window, output, viewport, game);
  const POINT screen =
      clip_cursor_point(POINT{host.shown.left + pixel.x, host.shown.top + pixel.y});
  const HWND captured = capture_window();
  const WindowRecord* target = captured ? find_window(captured) : nullptr;
  if (!target) target = &record;
  const POINT origin = client_origin(*target);
  return {target->handle, screen, POINT{screen.x - origin.x, screen.y - origin.y}};
}

void pointer_moved(const SDL_MouseMotionEvent& motion, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(motion.windowID);
  if (!record) return;
  const PointerPlace place = place_of(*record, motion.x, motion.y);
  note_cursor_input(place.screen);
  out->push_back(message(place.window, WM_MOUSEMOVE, mouse_key_flags(),
                         point_lparam(place.client)));
}

void button_changed(const SDL_MouseButtonEvent& button, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(button.windowID);
  if (!record) return;
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  UINT kind;
  int key;
  WORD x_button = 0;
  switch (button.button) {
    case SDL_BUTTON_LEFT: kind = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; key = VK_LBUTTON; break;
    case SDL_BUTTON_RIGHT: kind = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; key = VK_RBUTTON; break;
    case SDL_BUTTON_MIDDLE: kind = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; key = VK_MBUTTON; break;
    case SDL_BUTTON_X1:
    case SDL_BUTTON_X2:
      kind = down ? WM_XBUTTONDOWN : WM_XBUTTONUP;
      key = button.button == SDL_BUTTON_X1 ? VK_XBUTTON1 : VK_XBUTTON2;
      x_button = button.button == SDL_BUTTON_X1 ? XBUTTON1 : XBUTTON2;
      break;
    default: return;
  }
  const PointerPlace place = place_of(*record, button.x, button.y);
  note_cursor_input(place.screen);
  note_key_input(key, down);
  out->push_back(message(place.window, kind, MAKEWPARAM(mouse_key_flags(), x_button),
                         point_lparam(place.client)));
}

// Wheel messages carry the cursor's screen position and WHEEL_DELTA per notch, positive
// away from the user (vertical) or to the right (horizontal).
void wheel_turned(const SDL_MouseWheelEvent& wheel, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(wheel.windowID);
  if (!record) return;
  const int flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
  const auto notches = [](int whole, float precise) {
    return precise != 0.0f ? static_cast<int>(std::lround(precise * WHEEL_DELTA))
                           : whole * WHEEL_DELTA;
  };
  const int vertical = flip * notches(wheel.y, wheel.preciseY);
  const int horizontal = flip * notches(wheel.x, wheel.preciseX);
  const LPARAM at = point_lparam(cursor_position());
  if (vertical) {
    out->push_back(message(record->handle, WM_MOUSEWHEEL,
                           MAKEWPARAM(mouse_key_flags(), static_cast<WORD>(vertical)), at));
  }
  if (horizontal) {
    out->push_back(message(record->handle, WM_MOUSEHWHEEL,
                           MAKEWPARAM(mouse_key_flags(), static_cast<WORD>(horizontal)), at));
  }
}

// Win32 counts key repeats that the program has not taken yet into one message.
bool add_to_repeat(const HostInput& repeat, Inputs* out) {
  if (out->empty() || !(repeat.lparam & kKeyWasDown)) return false;
  HostInput& last = out->back();
  if (last.kind != HostInput::Kind::kMessage || last.window != repeat.window ||
      last.message != repeat.message || last.wparam != repeat.wparam ||
      (last.lparam & ~LPARAM{0xFFFF}) != (repeat.lparam & ~LPARAM{0xFFFF}) ||
      (last.lparam & 0xFFFF) == 0xFFFF)
    return false;
  ++last.lparam;
  return true;
}

void key_changed(const SDL_KeyboardEvent& key, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(key.windowID);
  if (!record) return;
  const KeyInfo info = key_info_of(key.keysym);
  if (!info.virtual_key) return;
  const KeyMessage made = key_stroke_message(info, key.type == SDL_KEYDOWN);
  const HostInput input = message(record->handle, made.message, made.wparam, made.lparam);
  if (!add_to_repeat(input, out)) out->push_back(input);
}

void text_typed(const SDL_TextInputEvent& text, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(text.windowID);
  if (!record) return;
  const std::string ansi = utf8_to_ansi(text.text, std::char_traits<char>::length(text.text),
                                        machine_config().ansi_code_page);
  for (const char byte : ansi) {
    out->push_back(message(record->handle, WM_CHAR,
                           static_cast<WPARAM>(static_cast<unsigned char>(byte)), 1));
  }
}

// The user switched to or away from the window. Leaving a full-screen exclusive window
// minimises it (unless the program asked for no window changes); coming back restores it.
// A window that takes the focus while a button is down was clicked into activity.
void focus_changed(WindowRecord& record, bool gained, Inputs* out) {
  HostWindow& host = *record.host;
  if (host.focused == gained) return;
  host.focused = gained;
  if (host.exclusive && host.minimise_when_left) {
    // Only what is not so already is asked for: a window manager answers every request,
    // and asking again for full screen makes it take the window down and up again.
    const Uint32 flags = SDL_GetWindowFlags(host.window);
    if (!gained) SDL_MinimizeWindow(host.window);
    else if (flags & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(host.window);
    if (gained && !host.covered_by_hand && !(flags & SDL_WINDOW_FULLSCREEN)) cover_display(host);
  }
  if (!gained) {
    release_all_input();
    out->push_back(desktop(DesktopEvent::Kind::kSwitchedAway, record.handle));
    return;
  }
  const bool click = key_down_now(VK_LBUTTON) || key_down_now(VK_RBUTTON) ||
                     key_down_now(VK_MBUTTON);
  out->push_back(desktop(DesktopEvent::Kind::kActivated, record.handle, click));
}

// The user minimised or restored the window (a window manager's buttons or keys): IsIconic
// follows. What it does to activation comes with the keyboard focus leaving or coming back;
// X servers report a minimised state on every unmapping, so these alone say too much.
void minimised_changed(WindowRecord& record, bool minimised) {
  HostWindow& host = *record.host;
  host.minimised = minimised;
  record.style = minimised ? record.style | WS_MINIMIZE : record.style & ~WS_MINIMIZE;
}

void window_changed(const SDL_WindowEvent& change, Inputs* out) {
  WindowRecord* record = record_of_sdl_window(change.windowID);
  if (!record) return;
  switch (change.event) {
    case SDL_WINDOWEVENT_CLOSE:
      out->push_back(desktop(DesktopEvent::Kind::kClose, record->handle));
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focus_changed(*record, change.event == SDL_WINDOWEVENT_FOCUS_GAINED, out);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      minimised_changed(*record, change.event == SDL_WINDOWEVENT_MINIMIZED);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      record->host->presenter->redraw(current_window_config().scaling);
      break;
    default:
      break;
  }
}

void translate(const SDL_Event& event, Inputs* out) {
  switch (event.type) {
    case SDL_KEYDOWN: case SDL_KEYUP: case SDL_MOUSEMOTION: case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: case SDL_MOUSEWHEEL:
      note_user_input();
      break;
    default: break;
  }
  switch (event.type) {
    case SDL_WINDOWEVENT: window_changed(event.window, out); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: key_changed(event.key, out); break;
    case SDL_TEXTINPUT: text_typed(event.text, out); break;
    case SDL_MOUSEMOTION: pointer_moved(event.motion, out); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: button_changed(event.button, out); break;
    case SDL_MOUSEWHEEL: wheel_turned(event.wheel, out); break;
    default: break;
  }
}

}  // namespace

std::vector<HostInput> take_host_input() {
  Inputs input;
  if (!any_host_window_open()) return input;
  SDL_Event event;
  while (SDL_PollEvent(&event)) translate(event, &input);
  check_full_screen_windows();
  if (screen_saver_due()) input.push_back(desktop(DesktopEvent::Kind::kScreenSaver, nullptr));
  return input;
}

}  // namespace zp
