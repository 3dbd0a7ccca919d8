// What the desktop or the user does to the program's windows (a switch to another program
// and back, minimising, the close button, a termination request). Win32 sends the program
// messages for these from outside its own calls, and a program sees them when it next looks
// at its queue: they wait here until PeekMessageA or GetMessageA hands them to the window
// procedures, first of anything else.
#include <deque>
#include <mutex>

#include "kernel/machine.h"
#include "window/activation.h"
#include "window/message_sources.h"
#include "window/screen_saver.h"
#include "window/termination.h"

namespace zp {
namespace {

struct Events {
  std::mutex mutex;
  std::deque<DesktopEvent> waiting;
};

Events& events() {
  static auto* instance = new Events;
  return *instance;
}

void drop_events() {
  std::lock_guard<std::mutex> lock(events().mutex);
  events().waiting.clear();
}

const bool g_reset_registered = (add_reset_hook(drop_events), true);

// The next event, or false. A switch away followed by a switch to another of the program's
// windows is one move inside the program (no WM_ACTIVATEAPP), as the focus going from one
// of its windows to another is on Windows.
bool take_event(DesktopEvent* out) {
  std::lock_guard<std::mutex> lock(events().mutex);
  auto& waiting = events().waiting;
  if (waiting.empty()) return false;
  if (waiting.size() >= 2 && waiting[0].kind == DesktopEvent::Kind::kSwitchedAway &&
      waiting[1].kind == DesktopEvent::Kind::kActivated)
    waiting.pop_front();
  *out = waiting.front();
  waiting.pop_front();
  return true;
}

void handle(const DesktopEvent& event) {
  switch (event.kind) {
    case DesktopEvent::Kind::kActivated:
      user_activated(event.window, event.click);
      break;
    case DesktopEvent::Kind::kSwitchedAway:
      // The program may have moved activation on itself since the user's switch.
      if (!event.window || active_window() == event.window) user_switched_away();
      break;
    case DesktopEvent::Kind::kClose:
      if (IsWindow(event.window)) SendMessageA(event.window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case DesktopEvent::Kind::kTerminate:
      deliver_termination_request();
      break;
    case DesktopEvent::Kind::kScreenSaver:
      if (HWND foreground = active_window()) SendMessageA(foreground, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
      else start_screen_saver();
      break;
  }
}

}  // namespace

void queue_desktop_event(const DesktopEvent& event) {
  {
    std::lock_guard<std::mutex> lock(events().mutex);
    events().waiting.push_back(event);
  }
  messages_changed();
}

bool desktop_event_waiting() {
  std::lock_guard<std::mutex> lock(events().mutex);
  return !events().waiting.empty();
}

void handle_desktop_events() {
  for (DesktopEvent event; take_event(&event);) handle(event);
}

}  // namespace zp

extern "C" {

ZP_API void zp_user_switches_away(void) {
  zp::queue_desktop_event({zp::DesktopEvent::Kind::kSwitchedAway, nullptr, false});
}

ZP_API void zp_user_activates(HWND window, BOOL click) {
  zp::queue_desktop_event({zp::DesktopEvent::Kind::kActivated, window, click != FALSE});
}

ZP_API void zp_user_closes(HWND window) {
  zp::queue_desktop_event({zp::DesktopEvent::Kind::kClose, window, false});
}

}  // extern "C"
