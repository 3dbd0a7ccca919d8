#include "kernel/thread_state.h"

#include <pthread.h>

#include <atomic>
#include <mutex>

#include "kernel/sync_objects.h"
#include "kernel/trace.h"
#include "zoruvu_platform/control.h"

namespace zp {
namespace {

constexpr int kMaxModules = 32;

struct Module {
  HINSTANCE instance = nullptr;
  ZpModuleEntry entry = nullptr;
};

// Held while entries run, as the loader lock serialises DllMain calls; recursive so that an
// entry may itself register or unregister a module.
std::recursive_mutex& module_mutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

Module g_modules[kMaxModules];

thread_local DWORD t_last_error = 0;
thread_local DWORD t_thread_id = 0;
thread_local ThreadState* t_state = nullptr;

pthread_key_t g_exit_key;
pthread_once_t g_exit_key_once = PTHREAD_ONCE_INIT;

// Runs when a thread with a state ends (not for the main thread at process exit, as on
// Win32, where the process detach comes instead).
void on_thread_exit(void* pointer) {
  auto* state = static_cast<ThreadState*>(pointer);
  if (state->used_tls || state->attached) notify_modules(DLL_THREAD_DETACH);
  abandon_owned_mutexes(*state);
  t_state = nullptr;
  delete state;
}

std::atomic<DWORD> g_next_thread_id{0x100};

void create_exit_key() { pthread_key_create(&g_exit_key, on_thread_exit); }

}  // namespace

ThreadState& thread_state() {
  if (!t_state) {
    pthread_once(&g_exit_key_once, create_exit_key);
    t_state = new ThreadState;
    t_state->id = GetCurrentThreadId();
    pthread_setspecific(g_exit_key, t_state);
  }
  return *t_state;
}

DWORD new_thread_id() { return g_next_thread_id.fetch_add(4); }

void adopt_thread_id(DWORD id) { t_thread_id = id; }

void end_thread_now() {
  if (!t_state) return;
  ThreadState* state = t_state;
  pthread_setspecific(g_exit_key, nullptr);
  on_thread_exit(state);
}

void notify_modules(DWORD reason) {
  std::lock_guard<std::recursive_mutex> lock(module_mutex());
  for (const Module& module : g_modules) {
    if (module.entry) module.entry(module.instance, reason, nullptr);
  }
}

}  // namespace zp

extern "C" {

ZP_API DWORD WINAPI GetLastError(void) { return zp::t_last_error; }

ZP_API void WINAPI SetLastError(DWORD error) {
  zp::t_last_error = error;
  if (error != 0) zp::count_error_set();  // traced calls compare this count (kernel/trace.h)
}

ZP_API DWORD WINAPI GetCurrentThreadId(void) {
  if (zp::t_thread_id == 0) zp::t_thread_id = zp::new_thread_id();
  return zp::t_thread_id;
}

ZP_API BOOL zp_register_module(HINSTANCE instance, ZpModuleEntry entry) {
  if (!entry) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(zp::module_mutex());
  zp::Module* free_slot = nullptr;
  for (zp::Module& module : zp::g_modules) {
    if (module.entry && module.instance == instance) {
      module.entry = entry;
      return TRUE;
    }
    if (!module.entry && !free_slot) free_slot = &module;
  }
  if (!free_slot) return FALSE;
  *free_slot = zp::Module{instance, entry};
  return TRUE;
}

ZP_API void zp_unregister_module(HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> lock(zp::module_mutex());
  for (zp::Module& module : zp::g_modules) {
    if (module.entry && module.instance == instance) module = zp::Module{};
  }
}

}  // extern "C"
