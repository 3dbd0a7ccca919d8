// The process's message queue: posted messages, host input and WM_QUIT, taken by
// PeekMessageA and GetMessageA; and the calls that hand messages to window procedures.
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "kernel/machine.h"
#include "kernel/sync_objects.h"
#include "kernel/wait_sources.h"
#include "window/input_state.h"
#include "window/sdl_window.h"
#include "window/window_text.h"
#include "window/window_table.h"

namespace zp {
namespace {

const HWND kThreadMessages = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

struct Entry {
  MSG message;
  bool input;  // real input: GetKeyState follows it when it is taken
};

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Entry> messages;
};

Queue& queue() {
  static auto* instance = new Queue;
  return *instance;
}

// The QS_* kind of a message, for MsgWaitForMultipleObjects' wake mask.
DWORD wake_bits_of(UINT message) {
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message > WM_MOUSEFIRST && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  return QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
}

bool matches(const MSG& message, HWND window, UINT first, UINT last) {
  if (window == kThreadMessages) {
    if (message.hwnd) return false;
  } else if (window && message.hwnd != window) {
    return false;
  }
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

void push(const MSG& message, bool input) {
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().messages.push_back(Entry{message, input});
  }
  queue().changed.notify_all();
  wake_waiters_after_change();
}

void clear_queue() {
  std::lock_guard<std::mutex> lock(queue().mutex);
  queue().messages.clear();
}

const bool g_reset_registered = (add_reset_hook(clear_queue), true);

// Messages of host windows go to the queue; switches between programs are handled at once
// (without window locks: they reach the display).
void pump_host_input() {
  for (const HostInput& input : [] {
         std::lock_guard<std::mutex> lock(window_mutex());
         return take_host_input();
       }()) {
    switch (input.kind) {
      case HostInput::Kind::kMessage:
        post_input_message(input.window, input.message, input.wparam, input.lparam);
        break;
      case HostInput::Kind::kFocusGained:
        window_switched_to(input.window);
        break;
      case HostInput::Kind::kFocusLost:
        window_switched_away(input.window, false);
        break;
    }
  }
}

bool valid_filter(HWND window) {
  if (!window || window == kThreadMessages) return true;
  std::lock_guard<std::mutex> lock(window_mutex());
  return find_window(window) != nullptr;
}

// Takes (or copies) the first matching message, with the queue locked; false when there
// is none. A taken input message moves GetKeyState on.
bool take_message_locked(MSG* out, HWND window, UINT first, UINT last, bool remove) {
  auto& messages = queue().messages;
  for (auto it = messages.begin(); it != messages.end(); ++it) {
    if (!matches(it->message, window, first, last)) continue;
    *out = it->message;
    if (!remove) return true;
    const bool input = it->input;
    messages.erase(it);
    if (input) note_input_message_taken(*out);
    return true;
  }
  return false;
}

bool take_message(MSG* out, HWND window, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  return take_message_locked(out, window, first, last, remove);
}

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

// What a key typed into a host window gives besides its text (which comes on its own, from
// the window's text input): the control characters.
WPARAM control_character_of(WPARAM key) {
  if (key == VK_RETURN) return '\r';
  if (key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) return key;
  if (key >= 'A' && key <= 'Z' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0)
    return key - 'A' + 1;  // Ctrl+A is 1, ...
  return 0;
}

}  // namespace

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
    it = it->message.hwnd == window ? messages.erase(it) : it + 1;
  }
}

bool queued_message_matches(DWORD wake_mask) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  for (const Entry& entry : queue().messages) {
    if (wake_bits_of(entry.message.message) & wake_mask) return true;
  }
  return false;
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
  if (zp::host_input_needs_polling()) zp::pump_host_input();
  return zp::take_message(message, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE
                                                                                   : FALSE;
}

ZP_API BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last) {
  if (!message) {
    SetLastError(ERROR_NOACCESS);
    return -1;
  }
  if (!zp::valid_filter(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  for (;;) {
    const bool polling = zp::host_input_needs_polling();
    if (polling) zp::pump_host_input();
    std::unique_lock<std::mutex> lock(zp::queue().mutex);
    if (zp::take_message_locked(message, window, first, last, true)) {
      return message->message == WM_QUIT ? FALSE : TRUE;
    }
    if (polling) {
      zp::queue().changed.wait_for(lock, std::chrono::milliseconds(5));
    } else {
      zp::queue().changed.wait(lock);
    }
  }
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
    if (zp::shown_by_host_window(message->hwnd)) typed = zp::control_character_of(key);
    else if (key >= 'A' && key <= 'Z') typed = key - 'A' + 'a';  // no shift state is kept
    else if ((key >= '0' && key <= '9') || key == VK_SPACE) typed = key;
    else if (key == VK_RETURN) typed = '\r';
    else if (key == VK_ESCAPE || key == VK_BACK || key == VK_TAB) typed = key;
    if (typed) {
      zp::post_message(message->hwnd, kind == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, typed,
                       message->lParam);
    }
  }
  return TRUE;
}

ZP_API LRESULT WINAPI DispatchMessageA(const MSG* message) {
  if (!message || !message->hwnd) return 0;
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

ZP_API LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WNDPROC procedure = zp::window_procedure(window);
  if (!procedure) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return procedure(window, message, wparam, lparam);
}

ZP_API void WINAPI PostQuitMessage(int exit_code) {
  zp::post_message(nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0);
}

ZP_API LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  if (zp::default_text_message(window, message, wparam, lparam, &result)) return result;
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

}  // extern "C"
