// Events and mutexes. Their state is guarded by one process-wide lock, and every change
// wakes every waiter, which then looks again at what it waits for; that keeps waits on
// several objects (and on window input) simple and exact.
#pragma once

#include <condition_variable>
#include <mutex>

#include "kernel/handle_table.h"
#include "kernel/thread_state.h"

namespace zp {

class EventObject : public KernelObject {
 public:
  EventObject(bool manual_reset, bool signalled)
      : KernelObject(ObjectKind::kEvent), manual_reset(manual_reset), signalled(signalled) {}
  const bool manual_reset;
  bool signalled;
};

class MutexObject : public KernelObject {
 public:
  MutexObject() : KernelObject(ObjectKind::kMutex) {}
  DWORD owner = 0;         // thread id; 0 when free
  DWORD recursion = 0;     // how many times the owner holds it
  bool abandoned = false;  // the last owner ended holding it; the next taker is told
};

// A thread of CreateThread, signalled when it has ended. Guarded by sync_mutex.
class ThreadObject : public KernelObject {
 public:
  ThreadObject() : KernelObject(ObjectKind::kThread) {}
  bool finished = false;
  DWORD exit_code = STILL_ACTIVE;
  DWORD suspend_count = 0;  // CREATE_SUSPENDED: the start waits until ResumeThread
};

std::mutex& sync_mutex();
// Wakes every waiter. Call with sync_mutex held.
void wake_waiters();
// Wakes every waiter after a change to what waits look at that was made under another lock
// (queued window input). Call without sync_mutex.
void wake_waiters_after_change();
// Waits until woken or until `deadline`; `lock` holds sync_mutex.
void wait_for_change(std::unique_lock<std::mutex>& lock,
                     std::chrono::steady_clock::time_point deadline);

// Whether waits can wait on the object (events, mutexes and threads; files and searches
// cannot).
bool waitable(const KernelObject& object);

// With sync_mutex held: whether the calling thread could take `object` now, and taking it.
// take() returns WAIT_OBJECT_0 or WAIT_ABANDONED (added to the index by the caller).
bool can_take(const KernelObject& object, DWORD thread_id);
DWORD take(KernelObject& object, const std::shared_ptr<KernelObject>& shared);

// Gives up every mutex the ending thread still owns, marking it abandoned.
void abandon_owned_mutexes(ThreadState& state);

}  // namespace zp
