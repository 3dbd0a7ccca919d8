// CreateThread, ResumeThread and GetExitCodeThread over POSIX threads. A thread's handle is a
// kernel object that waits see signalled once the thread has ended and the modules were told.
#include <pthread.h>

#include <algorithm>
#include <memory>

#include "kernel/sync_objects.h"
#include "kernel/thread_state.h"
#include "kernel/trace.h"

namespace zp {
namespace {

// Handed from CreateThread to the new thread, which owns and frees it once pthread_create has
// succeeded. Its shared pointer keeps the ThreadObject alive until the thread has stored its
// result.
struct ThreadStart {
  std::shared_ptr<ThreadObject> thread;
  LPTHREAD_START_ROUTINE routine;
  LPVOID parameter;
  DWORD id;
};

void* run_thread(void* argument) {
  std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
  // Must come before thread_state(), which would otherwise draw a fresh id, different from the one
  // CreateThread reports.
  adopt_thread_id(start->id);
  {
    std::unique_lock<std::mutex> lock(sync_mutex());
    // The hour is no limit on the suspension: after a timeout or an unrelated wake the loop looks
    // at the count again.
    while (start->thread->suspend_count > 0)
      wait_for_change(lock, std::chrono::steady_clock::now() + std::chrono::hours(1));
  }
  // Makes on_thread_exit send DLL_THREAD_DETACH even if the thread never touches a thread-local
  // slot.
  thread_state().attached = true;
  notify_modules(DLL_THREAD_ATTACH);
  const DWORD exit_code = start->routine(start->parameter);
  // Comes before `finished` is set, so whoever sees the thread signalled finds its mutexes already
  // abandoned. It must run without sync_mutex, which abandon_owned_mutexes locks itself.
  end_thread_now();
  std::lock_guard<std::mutex> lock(sync_mutex());
  // Stored under the same lock as `finished`, so a waiter woken by the end reads the final code,
  // not STILL_ACTIVE.
  start->thread->exit_code = exit_code;
  start->thread->finished = true;
  wake_waiters();
  return nullptr;
}

// The host's default stack size, or more when asked for.
size_t stack_size_for(SIZE_T asked) {
  pthread_attr_t defaults;
  size_t size = 0;
  if (pthread_attr_init(&defaults) == 0) {
    pthread_attr_getstacksize(&defaults, &size);
    pthread_attr_destroy(&defaults);
  }
  // With a host default of 8 MiB, asking for 1 MiB still gives 8 MiB. If the default can't be
  // read, `size` is 0 and the request stands alone.
  return std::max<size_t>(size, asked);
}

std::shared_ptr<ThreadObject> find_thread(HANDLE handle) {
  return find_object_as<ThreadObject>(handle, ObjectKind::kThread);
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stack_size,
                                  LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                  LPDWORD thread_id) {
  ZP_TRACE_CALL("CreateThread", "%zu, %p, %p, 0x%x", static_cast<size_t>(stack_size),
                reinterpret_cast<void*>(start), parameter, flags);
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto thread = std::make_shared<zp::ThreadObject>();
  // A suspended thread is still started at once; it parks in run_thread until the count is 0.
  thread->suspend_count = (flags & CREATE_SUSPENDED) ? 1 : 0;
  HANDLE handle = zp::open_handle(thread);
  if (!handle) return nullptr;
  const DWORD id = zp::new_thread_id();
  auto* run = new zp::ThreadStart{thread, start, parameter, id};
  pthread_attr_t attributes;
  pthread_t posix_thread;
  bool started = pthread_attr_init(&attributes) == 0;
  if (started) {
    // Nobody joins the thread; its end is seen through the ThreadObject instead.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, zp::stack_size_for(stack_size));
    started = pthread_create(&posix_thread, &attributes, zp::run_thread, run) == 0;
    pthread_attr_destroy(&attributes);
  }
  if (!started) {
    // No thread took over `run`, so it is still owned here.
    delete run;
    zp::close_handle(handle);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (thread_id) *thread_id = id;
  return handle;
}

ZP_API DWORD WINAPI ResumeThread(HANDLE handle) {
  auto thread = zp::find_thread(handle);
  if (!thread) return static_cast<DWORD>(-1);
  std::lock_guard<std::mutex> lock(zp::sync_mutex());
  const DWORD before = thread->suspend_count;
  // Only the step from 1 to 0 wakes the thread. A count already at 0 stays there, so an extra call
  // can't wrap it.
  if (before > 0 && --thread->suspend_count == 0) zp::wake_waiters();
  return before;
}

ZP_API BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exit_code) {
  auto thread = zp::find_thread(handle);
  if (!thread) return FALSE;
  if (!exit_code) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(zp::sync_mutex());
  *exit_code = thread->exit_code;
  return TRUE;
}

}  // extern "C"
