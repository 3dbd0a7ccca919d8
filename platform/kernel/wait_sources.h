// What waits need from the window side of the platform: whether a message is waiting that
// should end a MsgWaitForMultipleObjects (or a GetMessageA, or a WaitMessage), when the next
// timer falls due, and whether a host window system must be polled for input while waiting
// (SDL2 windows deliver input only when their events are pumped).
#pragma once

#include <chrono>

#include "zoruvu_platform/wintypes.h"

namespace zp {

// Which messages a taker wants: those of `window` (null: every window and the thread's own;
// (HWND)-1: only the thread's own, posted without a window) in `first`..`last` (both 0:
// every message).
struct MessageFilter {
  HWND window = nullptr;
  UINT first = 0;
  UINT last = 0;
  bool takes_window(HWND of) const;
  bool takes_kind(UINT message) const;
};

// Whether a message of a kind in `wake_mask` (QS_* bits) is waiting that `filter` (null:
// any) would take. Called with the kernel's sync lock held; takes only the window side's
// own locks, never the sync lock.
bool queued_message_matches(DWORD wake_mask, const MessageFilter* filter);
// When the next timer whose WM_TIMER `filter` (null: any) would take falls due
// (time_point::max() when none does). A timer the filter does not take stays due until it is
// taken, so a wait that counted it would wake at once and over again.
std::chrono::steady_clock::time_point next_timer_due(const MessageFilter* filter);

// Whether waits should wake now and then to call poll_host_input.
bool host_input_needs_polling();
// Moves input from the host window system into the queue. Called without kernel locks.
void poll_host_input();

// Waits (as MsgWaitForMultipleObjects with no objects and QS_ALLINPUT) until a message that
// `filter` takes is waiting, polling host windows and waking for due timers.
void wait_for_message(const MessageFilter& filter);

}  // namespace zp
