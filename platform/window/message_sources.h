// What the message queue (message_queue.cpp) makes messages from besides the messages
// posted to it: the windows' update regions (WM_PAINT, painting.cpp), due timers (WM_TIMER,
// timers.cpp), and what the desktop does to the program's windows, which Win32 delivers as
// messages sent from elsewhere (desktop_events.cpp).
#pragma once

#include <chrono>

#include "kernel/wait_sources.h"
#include "zoruvu_platform/user.h"

namespace zp {

using Clock = std::chrono::steady_clock;

// ---- painting.cpp
// The first shown window (oldest first) that `filter` takes and that needs WM_PAINT: its
// update region is not empty, or an internal paint was asked for (which `remove` clears).
bool take_paint_message(const MessageFilter& filter, bool remove, HWND* window);
bool any_paint_needed(const MessageFilter* filter);

// ---- timers.cpp
// The due timer (earliest first) that `filter` takes, as its WM_TIMER; `remove` starts its
// next period.
bool take_timer_message(const MessageFilter& filter, bool remove, MSG* message);
bool any_timer_due(const MessageFilter* filter);
// Whether `procedure` is the procedure of a live timer of `window`, `id`.
bool is_timer_procedure(HWND window, UINT_PTR id, TIMERPROC procedure);
// Stops the window's timers (the window goes).
void kill_window_timers(HWND window);

// ---- desktop_events.cpp
// Something the desktop or the user did to the program's windows.
struct DesktopEvent {
  enum class Kind {
    kActivated,    // the user switched to `window` (a click when `click`)
    kSwitchedAway, // the user switched to another program
    kClose,        // the window's close button: WM_SYSCOMMAND SC_CLOSE
    kTerminate,    // a termination request (a signal): WM_CLOSE to the windows, or WM_QUIT
    kScreenSaver,  // the desktop was idle for its screen saver's time: SC_SCREENSAVE
  };
  Kind kind = Kind::kActivated;
  HWND window = nullptr;
  bool click = false;
};
// Queues the event; it is handled (its messages sent to the window procedures) when the
// program next takes a message. Any thread may queue; nothing else is locked meanwhile.
void queue_desktop_event(const DesktopEvent& event);
// Whether an event waits (QS_SENDMESSAGE).
bool desktop_event_waiting();
// Handles every waiting event, in order. Called by the message takers without locks.
void handle_desktop_events();

// ---- message_queue.cpp
// Wakes whatever waits for messages after a change that makes one (an invalidation, a new
// timer, a desktop event). Call without the window side's locks.
void messages_changed();

}  // namespace zp
