// The process's message queue: posted messages, host input and the quit flag, taken by
// PeekMessageA and GetMessageA in Win32's order (desktop events, posted messages, input,
// WM_QUIT, WM_PAINT, WM_TIMER); and the calls that hand messages to window procedures.
#include <cstdint>
#include <deque>
#include <mutex>

#include "kernel/machine.h"
#include "kernel/sync_objects.h"
#include "window/input_state.h"
#include "window/message_sources.h"
#include "window/sdl_window.h"
#include "window/window_dc.h"
#include "window/window_table.h"

namespace zp {

// A window of -1 asks for messages that belong to no window, and null asks for those of any window
// or none. Another handle must match exactly, so messages of its child windows are left out.
bool MessageFilter::takes_window(HWND of) const {
  if (window == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return of == nullptr;
  return !window || of == window;
}

// The bounds are inclusive, and 0 with 0 stands for no limit rather than for message 0 alone. With
// first above last nothing passes.
bool MessageFilter::takes_kind(UINT message) const {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

namespace {

// The same -1 that takes_window treats as "no window"; the two must stay equal.
const HWND kThreadMessages = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

struct Entry {
  MSG message;
  bool input;  // real input: taken after posted messages; GetKeyState follows it
};

// The mutex guards the other three fields. WM_QUIT is kept as a flag and not as an entry, so that
// it can wait until the queued messages the filter takes are gone.
struct Queue {
  std::mutex mutex;
  std::deque<Entry> messages;
  bool quit = false;  // PostQuitMessage's flag
  int quit_code = 0;
};

// Made on first use and never destroyed, so threads still running while the process ends can still
// lock it.
Queue& queue() {
  static auto* instance = new Queue;
  return *instance;
}

// The QS_* kind of a message, for MsgWaitForMultipleObjects' wake mask.
DWORD wake_bits_of(UINT message) {
  // The message number decides, not the entry's input flag: a WM_KEYDOWN sent through PostMessageA
  // counts as QS_KEY too.
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  // WM_MOUSEFIRST has the same value as WM_MOUSEMOVE, which the line above has already dealt with.
  if (message > WM_MOUSEFIRST && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

bool filter_takes(const MessageFilter& filter, const MSG& message) {
  return filter.takes_window(message.hwnd) && filter.takes_kind(message.message);
}

// The inner block frees the mutex before waiters are woken, since a waiter looks through the queue
// under that same mutex.
void push(const MSG& message, bool input) {
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().messages.push_back(Entry{message, input});
  }
  messages_changed();
}

void clear_queue() {
  std::lock_guard<std::mutex> lock(queue().mutex);
  queue().messages.clear();
  queue().quit = false;
  queue().quit_code = 0;
}

const bool g_reset_registered = (add_reset_hook(clear_queue), true);

// Time and cursor position are those of this call: for a posted message the moment of posting, for
// WM_QUIT and WM_PAINT the moment they are taken or peeked at.
MSG make_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG entry{};
  entry.hwnd = window;
  entry.message = message;
  entry.wParam = wparam;
  entry.lParam = lparam;
  entry.time = GetTickCount();
  entry.pt = cursor_position();
  return entry;
}

// Input of host windows goes to the queue; what the user does to the windows themselves
// (switching, closing) becomes a desktop event, handled as the program takes messages.
void pump_host_input() {
  // The window lock is held only while the list is fetched. Posting wakes waiters, which must
  // happen without the window side's locks.
  for (const HostInput& input : [] {
         std::lock_guard<std::mutex> lock(window_mutex());
         return take_host_input();
       }()) {
    switch (input.kind) {
      case HostInput::Kind::kMessage:
        post_input_message(input.window, input.message, input.wparam, input.lparam);
        break;
      case HostInput::Kind::kDesktop:
        queue_desktop_event(input.event);
        break;
    }
  }
}

bool valid_filter(HWND window) {
  // These two values name no window, so there is nothing to look up.
  if (!window || window == kThreadMessages) return true;
  std::lock_guard<std::mutex> lock(window_mutex());
  return find_window(window) != nullptr;
}

// Takes (or copies) the first posted message, or failing that the first input message,
// that the filter takes; false when there is none. A taken input message moves
// GetKeyState on.
bool take_queued(const MessageFilter& filter, bool remove, MSG* out) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  auto& messages = queue().messages;
  // Two passes over one queue: a message posted after a mouse move is still taken before it, while
  // the order within each kind is kept.
  for (const bool input : {false, true}) {
    for (auto it = messages.begin(); it != messages.end(); ++it) {
      if (it->input != input || !filter_takes(filter, it->message)) continue;
      *out = it->message;
      // The message was copied out first because erase ends the iterator's validity. A mere peek
      // must leave both the queue and GetKeyState as they were.
      if (remove) {
        messages.erase(it);
        if (input) note_input_message_taken(*out);
      }
      return true;
    }
  }
  // Reached only when no queued message passes the filter. WM_QUIT belongs to no window, so a
  // filter for one particular window does not see it.
  if (queue().quit && filter.takes_window(nullptr) && filter.takes_kind(WM_QUIT)) {
    *out = make_message(nullptr, WM_QUIT, static_cast<WPARAM>(queue().quit_code), 0);
    // Clearing the flag makes each quit arrive once; a peek without removal finds it again.
    if (remove) queue().quit = false;
    return true;
  }
  return false;
}

// Everything a taker does before looking: host input in, desktop events handled (their
// window procedures called), what window DCs still held drew shown.
void serve_before_taking() {
  if (host_input_needs_polling()) pump_host_input();
  // Runs before the queue is searched, so what the window procedures post is found in the same
  // call. The queue's mutex must not be held here, as posting locks it.
  handle_desktop_events();
  show_held_window_dcs();
}

bool take_message(const MessageFilter& filter, bool remove, MSG* out) {
  if (take_queued(filter, remove, out)) return true;
  HWND painted = nullptr;
  // The kind is checked first because taking a paint with `remove` clears an internal paint
  // request, which must not be lost to a filter that excludes WM_PAINT.
  if (filter.takes_kind(WM_PAINT) && take_paint_message(filter, remove, &painted)) {
    *out = make_message(painted, WM_PAINT, 0, 0);
    return true;
  }
  return filter.takes_kind(WM_TIMER) && take_timer_message(filter, remove, out);
}

// What a key typed into a host window gives besides its text (which comes on its own, from
// the window's text input): the control characters.
WPARAM control_character_of(WPARAM key) {
  if (key == VK_RETURN) return '\r';
  if (key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) return key;
  // GetKeyState is negative while a key is down, and it answers as of the messages taken so far,
  // not of the keyboard at this moment. Alt must be up, so AltGr, which counts as Ctrl with Alt,
  // gives no control character.
  if (key >= 'A' && key <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0)
    return key - 'A' + 1;  // Ctrl+A is 1, ...
  return 0;
}

}  // namespace

void messages_changed() { wake_waiters_after_change(); }

void post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  push(make_message(window, message, wparam, lparam), false);
}

void post_input_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  push(make_message(window, message, wparam, lparam), true);
}

void drop_queued_messages(HWND window) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  auto& messages = queue().messages;
  for (auto it = messages.begin(); it != messages.end();) {
    // Erasing from a deque invalidates its iterators, so the loop goes on from the one erase
    // returns.
    it = it->message.hwnd == window ? messages.erase(it) : it + 1;
  }
}

// Answers whether a wait with this mask would be over, without taking anything. The queue's lock
// is dropped before the desktop, paint and timer sources are asked. A null filter lets everything
// through.
bool queued_message_matches(DWORD wake_mask, const MessageFilter* filter) {
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    for (const Entry& entry : queue().messages) {
      if ((wake_bits_of(entry.message.message) & wake_mask) &&
          (!filter || filter_takes(*filter, entry.message)))
        return true;
    }
    // A pending quit counts as a posted message for the mask.
    if (queue().quit && (wake_mask & QS_POSTMESSAGE) &&
        (!filter || (filter->takes_window(nullptr) && filter->takes_kind(WM_QUIT))))
      return true;
  }
  if ((wake_mask & QS_SENDMESSAGE) && desktop_event_waiting()) return true;
  if ((wake_mask & QS_PAINT) && (!filter || filter->takes_kind(WM_PAINT)) &&
      any_paint_needed(filter))
    return true;
  return (wake_mask & QS_TIMER) && (!filter || filter->takes_kind(WM_TIMER)) &&
         any_timer_due(filter);
}

bool host_input_needs_polling() {
  std::lock_guard<std::mutex> lock(window_mutex());
  return any_host_window_open();
}

void poll_host_input() { pump_host_input(); }

}  // namespace zp

extern "C" {

ZP_API void zp_post_input(HWND window) {
  if (window && !IsWindow(window)) return;
  zp::post_input_message(window, WM_MOUSEMOVE, 0, 0);
}

// Counts posted and input entries alike. A pending quit, paints and timers are not entries and so
// are not counted.
ZP_API int zp_pending_input(HWND window) {
  std::lock_guard<std::mutex> lock(zp::queue().mutex);
  int count = 0;
  for (const zp::Entry& entry : zp::queue().messages) {
    if (entry.message.hwnd == window) ++count;
  }
  return count;
}

ZP_API BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last,
                                UINT remove) {
  if (!message) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if (!zp::valid_filter(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  zp::serve_before_taking();
  const zp::MessageFilter filter{window, first, last};
  return zp::take_message(filter, (remove & PM_REMOVE) != 0, message) ? TRUE : FALSE;
}

// Three answers despite the BOOL: -1 for a bad argument, 0 for WM_QUIT, otherwise 1. A loop that
// tests only for non-zero keeps running on -1.
ZP_API BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  if (!message) {
    SetLastError(ERROR_NOACCESS);
    return -1;
  }
  if (!zp::valid_filter(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  const zp::MessageFilter filter{window, first, last};
  // Waking does not promise a message for this filter, so every round serves the sources and looks
  // again before it waits.
  for (;;) {
    zp::serve_before_taking();
    if (zp::take_message(filter, true, message)) {
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    zp::wait_for_message(filter);
  }
}

ZP_API BOOL WINAPI WaitMessage(void) {
  zp::serve_before_taking();
  zp::wait_for_message(zp::MessageFilter{});
  return TRUE;
}

ZP_API BOOL WINAPI TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  const UINT kind = message->message;
  if (kind != WM_KEYDOWN && kind != WM_KEYUP && kind != WM_SYSKEYDOWN && kind != WM_SYSKEYUP) {
    return FALSE;
  }
  if (kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN) {
    const WPARAM key = message->wParam;
    WPARAM typed = 0;
    // Text of a host window arrives by itself, so a letter translated here as well would be typed
    // twice.
    if (zp::shown_by_host_window(message->hwnd)) typed = zp::control_character_of(key);
    else if (key >= 'A' && key <= 'Z') typed = key - 'A' + 'a';  // no shift state is kept
    else if ((key >= '0' && key <= '9') || key == VK_SPACE) typed = key;
    else if (key == VK_RETURN) typed = '\r';
    else if (key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) typed = key;
    // The character is posted, not marked as input, so it is taken before keystrokes still waiting
    // in the queue and text keeps its order.
    if (typed) {
      zp::post_message(message->hwnd, kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, typed,
                       message->lParam);
    }
  }
  return TRUE;
}

ZP_API LRESULT WINAPI DispatchMessageA(const MSG* message) {
  if (!message) return 0;
  // Here lParam is a function pointer that any sender of the message could have filled in. It is
  // called only if it belongs to a live timer of that window and id; a message left over from a
  // stopped timer is dropped.
  if (message->message == WM_TIMER && message->lParam != 0) {
    const auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
    if (zp::is_timer_procedure(message->hwnd, message->wParam, procedure))
      procedure(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
    return 0;
  }
  // Messages without a window have no procedure to go to; the program's own loop has to handle
  // them.
  if (!message->hwnd) return 0;
  return SendMessageA(message->hwnd, message->message, message->wParam, message->lParam);
}

ZP_API BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  zp::post_message(window, message, wparam, lparam);
  return TRUE;
}

// Calls the procedure directly on the calling thread, past the queue, and returns its result. A 0
// can therefore be the procedure's answer as well as the failure.
ZP_API LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC procedure = zp::window_procedure(window);
  if (!procedure) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return procedure(window, message, wparam, lparam);
}

// Only sets the flag, so messages already queued can still be taken first. A second call before
// WM_QUIT is taken replaces the exit code and adds no second WM_QUIT.
ZP_API void WINAPI PostQuitMessage(int exit_code) {
  {
    std::lock_guard<std::mutex> lock(zp::queue().mutex);
    zp::queue().quit = true;
    zp::queue().quit_code = exit_code;
  }
  zp::messages_changed();
}

}  // extern "C"
