// timeSetEvent and timeKillEvent: timer events run on one thread of the platform's, which
// sleeps until the next one is due and runs it with the lock let go, so that a callback
// may set, kill and wait as it likes.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

#include "kernel/machine.h"
#include "zoruvu_platform/kernel.h"
#include "zoruvu_platform/mmsystem.h"

namespace zp::mm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT kShortestDelay = 1;
constexpr UINT kLongestDelay = 1000000;
// A periodic event further behind than this starts afresh instead of making up its periods.
constexpr auto kLongestCatchUp = std::chrono::seconds(1);

struct TimerEvent {
  std::chrono::milliseconds period;
  bool periodic;
  bool sets_event;
  bool kill_synchronous;  // timeKillEvent waits for a callback of it that is running
  LPTIMECALLBACK callback;  // or, with sets_event, the event handle
  DWORD_PTR user;
  Clock::time_point due;
};

class TimerEvents {
 public:
  UINT add(const TimerEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    do next_id_ = next_id_ == 0xFFFFFFFFu ? 1 : next_id_ + 1;
    while (events_.count(next_id_));
    events_[next_id_] = event;
    if (!running_) {
      running_ = true;
      std::thread([this] { run(); }).detach();
    }
    changed_.notify_all();
    return next_id_;
  }

  bool remove(UINT id) {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto found = events_.find(id);
    if (found == events_.end()) return false;
    const bool wait = found->second.kill_synchronous;
    events_.erase(found);
    changed_.notify_all();
    // From the callback itself nothing is waited for: it would wait for itself.
    if (wait && std::this_thread::get_id() != thread_)
      finished_.wait(lock, [&] { return running_id_ != id; });
    return true;
  }

  void remove_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
    changed_.notify_all();
  }

  // At the process's end: no event starts any more.
  void stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    events_.clear();
    changed_.notify_all();
  }

 private:
  // The thread of the events: it ends when none is left, and add() starts it again.
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    thread_ = std::this_thread::get_id();
    while (!events_.empty() && !stopping_) {
      auto next = events_.begin();
      for (auto it = events_.begin(); it != events_.end(); ++it)
        if (it->second.due < next->second.due) next = it;
      const Clock::time_point now = Clock::now();
      if (next->second.due > now) {
        // A copy: the wait reads its deadline while the lock is let go, when the event may
        // be killed and its entry freed.
        const Clock::time_point due = next->second.due;
        changed_.wait_until(lock, due);
        continue;
      }
      const UINT id = next->first;
      const TimerEvent event = next->second;
      if (event.periodic) {
        TimerEvent& kept = next->second;
        kept.due += event.period;
        if (now - kept.due > kLongestCatchUp) kept.due = now + event.period;
      } else {
        events_.erase(next);
      }
      running_id_ = id;
      lock.unlock();
      if (event.sets_event) SetEvent(reinterpret_cast<HANDLE>(event.callback));
      else event.callback(id, 0, event.user, 0, 0);
      lock.lock();
      running_id_ = 0;
      finished_.notify_all();
    }
    running_ = false;
    thread_ = std::thread::id();
  }

  std::mutex mutex_;
  std::condition_variable changed_;   // an event was added or removed
  std::condition_variable finished_;  // a callback returned
  std::map<UINT, TimerEvent> events_;
  std::thread::id thread_;  // the thread running the events, while one does
  UINT running_id_ = 0;     // the event whose callback runs now, or 0
  UINT next_id_ = 0;
  bool running_ = false;
  bool stopping_ = false;
};

// Never destroyed: its thread may still be looking at it while the process ends.
TimerEvents& timer_events() {
  static auto* events = [] {
    auto* made = new TimerEvents;
    std::atexit([] { timer_events().stop(); });
    return made;
  }();
  return *events;
}

void kill_every_event() { timer_events().remove_all(); }

struct RegisterReset {
  RegisterReset() { add_reset_hook(kill_every_event); }
} g_register_reset;

}  // namespace
}  // namespace zp::mm

extern "C" {

ZP_API MMRESULT WINAPI timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user,
                                    UINT flags) {
  if (delay < zp::mm::kShortestDelay || delay > zp::mm::kLongestDelay || !callback) return 0;
  if (flags & TIME_CALLBACK_EVENT_PULSE) return 0;
  zp::mm::TimerEvent event;
  event.period = std::chrono::milliseconds(delay);
  event.periodic = (flags & TIME_PERIODIC) != 0;
  event.sets_event = (flags & TIME_CALLBACK_EVENT_SET) != 0;
  event.kill_synchronous = (flags & TIME_KILL_SYNCHRONOUS) != 0;
  event.callback = callback;
  event.user = user;
  event.due = zp::mm::Clock::now() + event.period;
  return zp::mm::timer_events().add(event);
}

ZP_API MMRESULT WINAPI timeKillEvent(UINT id) {
  return zp::mm::timer_events().remove(id) ? TIMERR_NOERROR : MMSYSERR_INVALPARAM;
}

}  // extern "C"
