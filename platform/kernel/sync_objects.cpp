/*
 * Implements the Win32 event and mutex calls, and the steps with which a wait tests, takes and
 * sleeps on events, mutexes and threads. One process-wide lock guards both the objects' state and
 * the table of names, and one condition variable carries the wake-ups. With the lock held, a wait
 * asks can_take, then either calls take or sleeps in wait_for_change and asks again. An owned
 * mutex is also listed in its owner's ThreadState, so that abandon_owned_mutexes can free it when
 * that thread ends.
 */
#include "kernel/sync_objects.h"
#include "kernel/trace.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace zp {
namespace {

struct SyncState {
  std::mutex mutex;
  std::condition_variable changed;
  // Weak, so a name alone keeps no object alive. An expired entry stays until the name is created
  // again.
  std::unordered_map<std::string, std::weak_ptr<KernelObject>> names;
};

SyncState& sync() {
  // Never deleted, so threads still running while the process exits can go on using the lock.
  static auto* instance = new SyncState;
  return *instance;
}

void forget_owned(ThreadState& state, const MutexObject* mutex) {
  auto& owned = state.owned_mutexes;
  owned.erase(std::remove_if(owned.begin(), owned.end(),
                             [mutex](const std::weak_ptr<MutexObject>& entry) {
                               auto locked = entry.lock();
                               return !locked || locked.get() == mutex;
                             }),
              owned.end());
}

// Creates the object, or opens the existing one of that name. `make` runs with the lock.
template <class T, class Make>
HANDLE create_named(LPCSTR name, ObjectKind kind, Make make) {
  std::shared_ptr<KernelObject> object;
  bool existed = false;
  {
    std::lock_guard<std::mutex> lock(sync().mutex);
    if (name && *name) {
      auto found = sync().names.find(name);
      // A name whose object is gone gives null here and counts as free: a new object is made and
      // takes over the entry.
      if (found != sync().names.end()) object = found->second.lock();
      if (object && object->kind() != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
      }
      existed = object != nullptr;
    }
    if (!object) {
      // The lock is not recursive, so `make` must not take it again. Holding it from the lookup to
      // here keeps two threads from both creating the name.
      object = make();
      if (name && *name) sync().names[name] = object;
    }
  }
  HANDLE handle = open_handle(object);
  // Success sets the last error too: that is how a caller learns that the named object was already
  // there.
  if (handle) SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

}  // namespace

std::mutex& sync_mutex() { return sync().mutex; }

void wake_waiters() { sync().changed.notify_all(); }

void wake_waiters_after_change() {
  // Taking the lock orders this after any waiter's look at the change and before its sleep.
  { std::lock_guard<std::mutex> lock(sync().mutex); }
  sync().changed.notify_all();
}

void wait_for_change(std::unique_lock<std::mutex>& lock,
                     std::chrono::steady_clock::time_point deadline) {
  // Returns on a wake, a spurious wake or the deadline without telling which, so the caller must
  // look again at its objects and the clock.
  sync().changed.wait_until(lock, deadline);
}

bool waitable(const KernelObject& object) {
  return object.kind() == ObjectKind::kEvent || object.kind() == ObjectKind::kMutex ||
         object.kind() == ObjectKind::kThread;
}

bool can_take(const KernelObject& object, DWORD thread_id) {
  if (object.kind() == ObjectKind::kEvent) {
    return static_cast<const EventObject&>(object).signalled;
  }
  if (object.kind() == ObjectKind::kThread) {
    return static_cast<const ThreadObject&>(object).finished;
  }
  // Whatever is neither event nor thread is read as a mutex, so waitable() must hold for the
  // object.
  const auto& mutex = static_cast<const MutexObject&>(object);
  return mutex.owner == 0 || mutex.owner == thread_id;
}

// Does not check that the object is free: unless can_take was true under the same hold of the
// lock, this would overwrite another thread's ownership. `shared` must point to `object` itself.
DWORD take(KernelObject& object, const std::shared_ptr<KernelObject>& shared) {
  if (object.kind() == ObjectKind::kThread) return WAIT_OBJECT_0;  // stays signalled
  if (object.kind() == ObjectKind::kEvent) {
    auto& event = static_cast<EventObject&>(object);
    // A wake reaches all waiters, but the first to take an auto-reset event clears it, and the
    // rest find can_take false.
    if (!event.manual_reset) event.signalled = false;
    return WAIT_OBJECT_0;
  }
  auto& mutex = static_cast<MutexObject&>(object);
  ThreadState& state = thread_state();
  if (mutex.owner == state.id) {
    ++mutex.recursion;
    return WAIT_OBJECT_0;
  }
  mutex.owner = state.id;
  mutex.recursion = 1;
  state.owned_mutexes.push_back(std::static_pointer_cast<MutexObject>(shared));
  if (!mutex.abandoned) return WAIT_OBJECT_0;
  // Reported once: this taker owns the mutex like any other, and later takers get WAIT_OBJECT_0.
  mutex.abandoned = false;
  return WAIT_ABANDONED;
}

void abandon_owned_mutexes(ThreadState& state) {
  std::lock_guard<std::mutex> lock(sync().mutex);
  for (const auto& entry : state.owned_mutexes) {
    std::shared_ptr<MutexObject> mutex = entry.lock();
    if (!mutex || mutex->owner != state.id) continue;
    mutex->owner = 0;
    mutex->recursion = 0;
    mutex->abandoned = true;
  }
  state.owned_mutexes.clear();
  wake_waiters();
}

}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES security, BOOL manual_reset,
                                  BOOL initial_state, LPCSTR name) {
  ZP_TRACE_CALL("CreateEventA", "%p, %d, %d, %s", static_cast<void*>(security), manual_reset,
      initial_state, zp::quoted(name).c_str());
  (void)security;
  return zp::create_named<zp::EventObject>(name, zp::ObjectKind::kEvent, [&] {
    return std::make_shared<zp::EventObject>(manual_reset != FALSE, initial_state != FALSE);
  });
}

ZP_API BOOL WINAPI SetEvent(HANDLE event) {
  auto object = zp::find_object_as<zp::EventObject>(event, zp::ObjectKind::kEvent);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> lock(zp::sync_mutex());
  object->signalled = true;
  zp::wake_waiters();
  return TRUE;
}

ZP_API BOOL WINAPI ResetEvent(HANDLE event) {
  auto object = zp::find_object_as<zp::EventObject>(event, zp::ObjectKind::kEvent);
  if (!object) return FALSE;
  std::lock_guard<std::mutex> lock(zp::sync_mutex());
  // Needs no wake, since clearing an event cannot let a waiter through.
  object->signalled = false;
  return TRUE;
}

ZP_API HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES security, BOOL initial_owner,
                                  LPCSTR name) {
  ZP_TRACE_CALL("CreateMutexA", "%p, %d, %s", static_cast<void*>(security), initial_owner,
      zp::quoted(name).c_str());
  (void)security;
  // An existing named mutex is opened as it is; initial_owner applies to a new one only.
  return zp::create_named<zp::MutexObject>(name, zp::ObjectKind::kMutex, [&] {
    auto mutex = std::make_shared<zp::MutexObject>();
    // Runs under create_named's lock, as take() requires. The mutex is new, so the result can only
    // be WAIT_OBJECT_0.
    if (initial_owner) zp::take(*mutex, mutex);
    return mutex;
  });
}

ZP_API BOOL WINAPI ReleaseMutex(HANDLE mutex) {
  ZP_TRACE_CALL("ReleaseMutex", "%p", mutex);
  auto object = zp::find_object_as<zp::MutexObject>(mutex, zp::ObjectKind::kMutex);
  if (!object) return FALSE;
  zp::ThreadState& state = zp::thread_state();
  std::lock_guard<std::mutex> lock(zp::sync_mutex());
  if (object->owner != state.id) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // A mutex taken three times goes 3, 2, 1 and is freed only by the third release.
  if (--object->recursion == 0) {
    object->owner = 0;
    zp::forget_owned(state, object.get());
    zp::wake_waiters();
  }
  return TRUE;
}

}  // extern "C"
