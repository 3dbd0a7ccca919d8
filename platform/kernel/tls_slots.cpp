// Thread-local slots. Each slot has a generation: odd while allocated, bumped by TlsAlloc
// and TlsFree. A thread's stored value counts only while its generation matches, so a
// freshly allocated slot reads NULL on every thread without visiting the threads.
#include <atomic>
#include <mutex>

#include "kernel/faults.h"
#include "kernel/thread_state.h"
#include "kernel/trace.h"

namespace zp {
namespace {

constexpr DWORD kSlotCount = 1088;

std::atomic<uint32_t> g_generations[kSlotCount];
std::mutex g_alloc_mutex;

bool is_allocated(uint32_t generation) { return (generation & 1u) != 0; }

// The slot's current generation, or 0 (never allocated) after setting the error.
uint32_t live_generation(DWORD index) {
  if (index >= kSlotCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const uint32_t generation = g_generations[index].load(std::memory_order_acquire);
  if (!is_allocated(generation)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return generation;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API DWORD WINAPI TlsAlloc(void) {
  ZP_TRACE_CALL("TlsAlloc", "%s", "");
  if (zp::should_fail(ZP_OP_TLS_ALLOC)) {
    SetLastError(ERROR_NO_MORE_ITEMS);
    return TLS_OUT_OF_INDEXES;
  }
  std::lock_guard<std::mutex> lock(zp::g_alloc_mutex);
  for (DWORD index = 0; index < zp::kSlotCount; ++index) {
    auto& generation = zp::g_generations[index];
    if (!zp::is_allocated(generation.load(std::memory_order_relaxed))) {
      generation.fetch_add(1, std::memory_order_release);
      return index;
    }
  }
  SetLastError(ERROR_NO_MORE_ITEMS);
  return TLS_OUT_OF_INDEXES;
}

ZP_API BOOL WINAPI TlsFree(DWORD index) {
  std::lock_guard<std::mutex> lock(zp::g_alloc_mutex);
  if (zp::live_generation(index) == 0) return FALSE;
  zp::g_generations[index].fetch_add(1, std::memory_order_release);
  return TRUE;
}

ZP_API LPVOID WINAPI TlsGetValue(DWORD index) {
  zp::ThreadState& state = zp::thread_state();
  state.used_tls = true;
  const uint32_t generation = zp::live_generation(index);
  if (generation == 0) return nullptr;
  SetLastError(ERROR_SUCCESS);
  if (index >= state.tls.size() || state.tls[index].generation != generation) return nullptr;
  return state.tls[index].value;
}

ZP_API BOOL WINAPI TlsSetValue(DWORD index, LPVOID value) {
  ZP_TRACE_CALL("TlsSetValue", "%u, %p", index, value);
  zp::ThreadState& state = zp::thread_state();
  state.used_tls = true;
  const uint32_t generation = zp::live_generation(index);
  if (generation == 0) return FALSE;
  if (index >= state.tls.size()) state.tls.resize(index + 1);
  state.tls[index] = zp::TlsValue{value, generation};
  return TRUE;
}

}  // extern "C"
