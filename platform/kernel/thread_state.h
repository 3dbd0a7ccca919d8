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
  std::vector<TlsValue> tls;
  std::vector<std::weak_ptr<MutexObject>> owned_mutexes;
};

// The calling thread's state, created on first use together with its end-of-thread hook.
ThreadState& thread_state();

// Calls every registered module's entry with `reason` (thread ends use DLL_THREAD_DETACH).
void notify_modules(DWORD reason);

}  // namespace zp
