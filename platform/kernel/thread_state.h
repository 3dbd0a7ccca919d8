// What the platform keeps per thread: its id, its last-error value, its thread-local slot
// values and the mutexes it owns. A thread that touches thread-local slots or owns a mutex
// is told to the platform when it ends: registered modules get DLL_THREAD_DETACH (while the
// thread's slot values can still be read) and its mutexes are abandoned.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zoruvu_platform/kernel.h"

namespace zp {

class MutexObject;

struct TlsValue {
  void* value = nullptr;
  uint32_t generation = 0;  // the slot's generation when the value was stored
};

struct ThreadState {
  DWORD id = 0;
  bool used_tls = false;
  bool attached = false;  // started by CreateThread: the modules were told of its start
  std::vector<TlsValue> tls;
  std::vector<std::weak_ptr<MutexObject>> owned_mutexes;
};

// The calling thread's state, created on first use together with its end-of-thread hook.
ThreadState& thread_state();

// Calls every registered module's entry with `reason` (thread ends use DLL_THREAD_DETACH).
void notify_modules(DWORD reason);

// A thread id no thread has had, and a new thread taking it (before anything asks for its
// id), so that CreateThread can tell the id before the thread runs.
DWORD new_thread_id();
void adopt_thread_id(DWORD id);

// What the end of the calling thread does (the modules told, its mutexes abandoned, its state
// freed), now: a thread of CreateThread does it before its handle is signalled.
void end_thread_now();

}  // namespace zp
