// Critical sections in Win32's own record: LockCount is the lock word (0 free, 1 taken,
// 2 taken with a taker sleeping on it, as a futex lock keeps it), OwningThread the owner's
// thread id and RecursionCount how often the owner holds it. Takers sleep through C++20's
// atomic wait, which is a futex on Linux.
#include <atomic>
#include <cstdint>
#include <cstring>

#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

std::atomic_ref<LONG> lock_word(LPCRITICAL_SECTION section) {
  return std::atomic_ref<LONG>(section->LockCount);
}
std::atomic_ref<HANDLE> owner(LPCRITICAL_SECTION section) {
  return std::atomic_ref<HANDLE>(section->OwningThread);
}
HANDLE me() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId())); }

bool try_take(LPCRITICAL_SECTION section) {
  LONG free = 0;
  return lock_word(section).compare_exchange_strong(free, 1, std::memory_order_acquire);
}

void become_owner(LPCRITICAL_SECTION section) {
  owner(section).store(me(), std::memory_order_relaxed);
  section->RecursionCount = 1;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  if (section) std::memset(section, 0, sizeof *section);
}

ZP_API BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section,
                                                         DWORD spin_count) {
  InitializeCriticalSection(section);
  if (section) section->SpinCount = spin_count;
  return TRUE;
}

ZP_API void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!section) return;
  if (zp::owner(section).load(std::memory_order_relaxed) == zp::me()) {
    ++section->RecursionCount;
    return;
  }
  for (ULONG_PTR spin = 0; spin < section->SpinCount; ++spin) {
    if (zp::try_take(section)) return zp::become_owner(section);
  }
  std::atomic_ref<LONG> word = zp::lock_word(section);
  LONG seen = 0;
  if (!word.compare_exchange_strong(seen, 1, std::memory_order_acquire)) {
    // Mark it as slept on, and sleep until the owner lets go.
    if (seen != 2) seen = word.exchange(2, std::memory_order_acquire);
    while (seen != 0) {
      word.wait(2, std::memory_order_relaxed);
      seen = word.exchange(2, std::memory_order_acquire);
    }
  }
  zp::become_owner(section);
}

ZP_API BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  if (!section) return FALSE;
  if (zp::owner(section).load(std::memory_order_relaxed) == zp::me()) {
    ++section->RecursionCount;
    return TRUE;
  }
  if (!zp::try_take(section)) return FALSE;
  zp::become_owner(section);
  return TRUE;
}

ZP_API void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  if (!section || zp::owner(section).load(std::memory_order_relaxed) != zp::me()) return;
  if (--section->RecursionCount > 0) return;
  zp::owner(section).store(nullptr, std::memory_order_relaxed);
  std::atomic_ref<LONG> word = zp::lock_word(section);
  if (word.exchange(0, std::memory_order_release) == 2) word.notify_one();
}

ZP_API void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) {
  if (section) std::memset(section, 0, sizeof *section);
}

}  // extern "C"
