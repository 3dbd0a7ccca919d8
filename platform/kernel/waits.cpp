// WaitForSingleObject, WaitForMultipleObjects and MsgWaitForMultipleObjects: one loop that
// looks at the objects in order (and then at queued messages) under the sync lock and
// sleeps until something changes or the time-out passes.
#include <algorithm>
#include <chrono>
#include <vector>

#include "kernel/sync_objects.h"
#include "kernel/wait_sources.h"
#include "zoruvu_platform/user.h"
#include "kernel/trace.h"

namespace zp {
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at host windows that must be polled for input.
constexpr auto kHostPollInterval = std::chrono::milliseconds(5);

struct WaitRequest {
  std::vector<std::shared_ptr<KernelObject>> objects;
  bool wait_all = false;
  DWORD wake_mask = 0;  // 0: queued messages do not end the wait
  const MessageFilter* filter = nullptr;  // null: any message of the mask ends it
};

// Fills request.objects; returns false (and sets the error) when a handle cannot be waited on.
bool collect_objects(DWORD count, const HANDLE* handles, DWORD limit, WaitRequest& request) {
  if (count > limit || (count > 0 && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    std::shared_ptr<KernelObject> object = find_object(handles[i]);
    if (!object || !waitable(*object)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return false;
    }
    if (request.wait_all) {
      for (const auto& earlier : request.objects) {
        if (earlier == object) {
          SetLastError(ERROR_INVALID_PARAMETER);
          return false;
        }
      }
    }
    request.objects.push_back(std::move(object));
  }
  return true;
}

// With the sync lock held: the wait's result if it can end now, else WAIT_TIMEOUT.
DWORD try_finish(const WaitRequest& request, DWORD thread_id) {
  const auto& objects = request.objects;
  const DWORD count = static_cast<DWORD>(objects.size());
  if (!request.wait_all) {
    for (DWORD i = 0; i < count; ++i) {
      if (can_take(*objects[i], thread_id)) return take(*objects[i], objects[i]) + i;
    }
  } else if (count > 0) {
    bool all = true;
    for (const auto& object : objects) all = all && can_take(*object, thread_id);
    if (all) {
      DWORD result = WAIT_OBJECT_0;
      for (DWORD i = 0; i < count; ++i) {
        if (take(*objects[i], objects[i]) == WAIT_ABANDONED && result == WAIT_OBJECT_0) {
          result = WAIT_ABANDONED_0 + i;
        }
      }
      return result;
    }
  }
  if (request.wake_mask != 0 && queued_message_matches(request.wake_mask, request.filter)) {
    return WAIT_OBJECT_0 + count;
  }
  return WAIT_TIMEOUT;
}

DWORD run_wait(const WaitRequest& request, DWORD milliseconds) {
  const DWORD thread_id = GetCurrentThreadId();
  const bool forever = milliseconds == INFINITE;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  const bool poll_host = request.wake_mask != 0;
  for (;;) {
    const bool polling = poll_host && host_input_needs_polling();
    if (polling) poll_host_input();
    std::unique_lock<std::mutex> lock(sync_mutex());
    const DWORD result = try_finish(request, thread_id);
    if (result != WAIT_TIMEOUT) return result;
    const Clock::time_point now = Clock::now();
    if (!forever && now >= deadline) return WAIT_TIMEOUT;
    Clock::time_point until = forever ? now + std::chrono::hours(1) : deadline;
    if (polling && until > now + kHostPollInterval) until = now + kHostPollInterval;
    // A timer that falls due makes a message without anything changing: wake for it.
    if (request.wake_mask & QS_TIMER) until = std::min(until, next_timer_due(request.filter));
    wait_for_change(lock, until);
  }
}

}  // namespace

void wait_for_message(const MessageFilter& filter) {
  WaitRequest request;
  request.wake_mask = QS_ALLINPUT;
  request.filter = &filter;
  run_wait(request, INFINITE);
}

}  // namespace zp

extern "C" {

ZP_API DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds) {
  ZP_TRACE_CALL("WaitForSingleObject", "%p, %u", object, milliseconds);
  return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

ZP_API DWORD WINAPI WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                                           DWORD milliseconds) {
  ZP_TRACE_CALL("WaitForMultipleObjects", "%u, %p, %d, %u", count,
      static_cast<const void*>(handles), wait_all, milliseconds);
  zp::WaitRequest request;
  request.wait_all = wait_all != FALSE;
  if (count == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  if (!zp::collect_objects(count, handles, MAXIMUM_WAIT_OBJECTS, request)) return WAIT_FAILED;
  return zp::run_wait(request, milliseconds);
}

ZP_API DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles,
                                              BOOL wait_all, DWORD milliseconds,
                                              DWORD wake_mask) {
  zp::WaitRequest request;
  request.wait_all = wait_all != FALSE;
  request.wake_mask = wake_mask & QS_ALLINPUT;
  if (!zp::collect_objects(count, handles, MAXIMUM_WAIT_OBJECTS - 1, request)) {
    return WAIT_FAILED;
  }
  return zp::run_wait(request, milliseconds);
}

}  // extern "C"
