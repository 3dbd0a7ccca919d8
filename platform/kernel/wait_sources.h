// What waits need from the window side of the platform: whether queued messages should end
// a MsgWaitForMultipleObjects, and whether a host window system must be polled for input
// while waiting (SDL2 windows deliver input only when their events are pumped).
#pragma once

#include "zoruvu_platform/wintypes.h"

namespace zp {

// Whether a queued message of a kind in `wake_mask` (QS_* bits) is waiting. Called with
// the kernel's sync lock held; takes only the queue's own lock.
bool queued_message_matches(DWORD wake_mask);

// Whether waits should wake now and then to call poll_host_input.
bool host_input_needs_polling();
// Moves input from the host window system into the queue. Called without kernel locks.
void poll_host_input();

}  // namespace zp
