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
#include "window/sdl_window.h"
#include "window/window_table.h"

namespace zp {
namespace {

const HWND kThreadMessages = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<MSG> messages;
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

void push(const MSG& message) {
  {
    std::lock_guard<std::mutex> lock(queue().mutex);
    queue().messages.push_back(message);
  }
  queue().changed.notify_all();
  wake_waiters_after_change();
}

void clear_queue() {
  std::lock_guard<std::mutex> lock(queue().mutex);
  queue().messages.clear();
}

const bool g_reset_registered = (add_reset_hook(clear_queue), true);

void pump_host_input() {
  for (const HostInput& input : [] {
         std::lock_guard<std::mutex> lock(window_mutex());
         return take_host_input();
       }()) {
    post_message(input.window, input.message, input.wparam, input.lparam);
  }
}

bool valid_filter(HWND window) {
  if (!window || window == kThreadMessages) return true;
  std::lock_guard<std::mutex> lock(window_mutex());
  return find_window(window) != nullptr;
}

// Takes (or copies) the first matching message; false when there is none.
bool take_message(MSG* out, HWND window, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  auto& messages = queue().messages;
  for (auto it = messages.begin(); it != messages.end(); ++it) {
    if (!matches(*it, window, first, last)) continue;
    *out = *it;
    if (remove) messages.erase(it);
    return true;
  }
  return false;
}

}  // namespace

void post_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  MSG entry{};
  entry.hwnd = window;
  entry.message = message;
  entry.wParam = wparam;
  entry.lParam = lparam;
  entry.time = GetTickCount();
  push(entry);
}

void drop_queued_messages(HWND window) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  auto& messages = queue().messages;
  for (auto it = messages.begin(); it != messages.end();) {
    it = it->hwnd == window ? messages.erase(it) : it + 1;
  }
}

bool queued_message_matches(DWORD wake_mask) {
  std::lock_guard<std::mutex> lock(queue().mutex);
  for (const MSG& message : queue().messages) {
    if (wake_bits_of(message.message) & wake_mask) return true;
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
  zp::post_message(window, WM_MOUSEMOVE, 0, 0);
}

ZP_API int zp_pending_input(HWND window) {
  std::lock_guard<std::mutex> lock(zp::queue().mutex);
  int count = 0;
  for (const MSG& message : zp::queue().messages) {
    if (message.hwnd == window) ++count;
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
    auto& messages = zp::queue().messages;
    for (auto it = messages.begin(); it != messages.end(); ++it) {
      if (!zp::matches(*it, window, first, last)) continue;
      *message = *it;
      messages.erase(it);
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
    if (key >= 'A' && key <= 'Z') typed = key - 'A' + 'a';  // no shift state is kept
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
  (void)wparam;
  (void)lparam;
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

}  // extern "C"
