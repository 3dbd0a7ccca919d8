// SetTimer and KillTimer, and the WM_TIMER messages due timers make (message_sources.h).
// A timer is a period and the time it is next due. It makes no message until a taker
// looks, so a timer whose messages are not taken makes one WM_TIMER, not a pile of them.
#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "kernel/machine.h"
#include "window/input_state.h"
#include "window/message_sources.h"
#include "window/window_table.h"

namespace zp {
namespace {

struct Timer {
  HWND window = nullptr;  // null: a thread timer
  UINT_PTR id = 0;
  Clock::duration period{};
  TIMERPROC procedure = nullptr;
  Clock::time_point due;
};

struct Timers {
  std::mutex mutex;
  std::vector<Timer> running;
  UINT_PTR next_thread_id = 1;
};

Timers& timers() {
  static auto* instance = new Timers;
  return *instance;
}

void stop_all_timers() {
  std::lock_guard<std::mutex> lock(timers().mutex);
  timers().running.clear();
  timers().next_thread_id = 1;
}

const bool g_reset_registered = (add_reset_hook(stop_all_timers), true);

Clock::duration period_of(UINT elapse) {
  const UINT milliseconds = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  return std::chrono::milliseconds(milliseconds);
}

// With the lock held.
Timer* find_timer(HWND window, UINT_PTR id) {
  for (Timer& timer : timers().running)
    if (timer.window == window && timer.id == id) return &timer;
  return nullptr;
}

// A thread timer id not in use, never 0.
UINT_PTR new_thread_timer_id() {
  UINT_PTR id = timers().next_thread_id;
  while (id == 0 || find_timer(nullptr, id)) ++id;
  timers().next_thread_id = id + 1;
  return id;
}

// With the lock held: the earliest due timer the filter takes.
Timer* earliest_due(const MessageFilter* filter, Clock::time_point now) {
  Timer* earliest = nullptr;
  for (Timer& timer : timers().running) {
    if (timer.due > now || (filter && !filter->takes_window(timer.window))) continue;
    if (!earliest || timer.due < earliest->due) earliest = &timer;
  }
  return earliest;
}

// The next whole period after `now`: periods that went by untaken are not made up.
Clock::time_point next_due(const Timer& timer, Clock::time_point now) {
  const auto missed = (now - timer.due) / timer.period;
  return timer.due + (missed + 1) * timer.period;
}

UINT_PTR start_timer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  const Clock::time_point now = Clock::now();
  UINT_PTR result;
  {
    std::lock_guard<std::mutex> lock(timers().mutex);
    Timer* timer = find_timer(window, id);
    if (!timer && !window) id = new_thread_timer_id();
    if (!timer) {
      timers().running.push_back(Timer{window, id, {}, nullptr, {}});
      timer = &timers().running.back();
    }
    timer->period = period_of(elapse);
    timer->procedure = procedure;
    timer->due = now + timer->period;
    result = window ? (id ? id : 1) : id;
  }
  messages_changed();  // a waiting GetMessageA now has a time to wake at
  return result;
}

}  // namespace

bool take_timer_message(const MessageFilter& filter, bool remove, MSG* message) {
  const Clock::time_point now = Clock::now();
  std::lock_guard<std::mutex> lock(timers().mutex);
  Timer* timer = earliest_due(&filter, now);
  if (!timer) return false;
  *message = MSG{};
  message->hwnd = timer->window;
  message->message = WM_TIMER;
  message->wParam = timer->id;
  message->lParam = reinterpret_cast<LPARAM>(timer->procedure);
  message->time = GetTickCount();
  message->pt = cursor_position();
  if (remove) timer->due = next_due(*timer, now);
  return true;
}

bool any_timer_due(const MessageFilter* filter) {
  std::lock_guard<std::mutex> lock(timers().mutex);
  return earliest_due(filter, Clock::now()) != nullptr;
}

Clock::time_point next_timer_due(const MessageFilter* filter) {
  Clock::time_point next = Clock::time_point::max();
  if (filter && !filter->takes_kind(WM_TIMER)) return next;
  std::lock_guard<std::mutex> lock(timers().mutex);
  for (const Timer& timer : timers().running)
    if (!filter || filter->takes_window(timer.window)) next = std::min(next, timer.due);
  return next;
}

bool is_timer_procedure(HWND window, UINT_PTR id, TIMERPROC procedure) {
  std::lock_guard<std::mutex> lock(timers().mutex);
  const Timer* timer = find_timer(window, id);
  return timer && timer->procedure == procedure;
}

void kill_window_timers(HWND window) {
  std::lock_guard<std::mutex> lock(timers().mutex);
  auto& running = timers().running;
  running.erase(std::remove_if(running.begin(), running.end(),
                               [&](const Timer& timer) { return timer.window == window; }),
                running.end());
}

}  // namespace zp

extern "C" {

ZP_API UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return zp::start_timer(window, id, elapse, procedure);
}

ZP_API BOOL WINAPI KillTimer(HWND window, UINT_PTR id) {
  {
    std::lock_guard<std::mutex> lock(zp::timers().mutex);
    auto& running = zp::timers().running;
    for (auto it = running.begin(); it != running.end(); ++it) {
      if (it->window == window && it->id == id) {
        running.erase(it);
        return TRUE;
      }
    }
  }
  SetLastError(window && !IsWindow(window) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // extern "C"
