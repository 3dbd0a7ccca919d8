// vek_WaitForEvent: the frame-pacing wait. It returns on any window input as well as on
// the handles, so the host's message loop stays served.
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

constexpr int32_t kDefaultSleepTime = 30000;

}  // namespace

extern "C" ZORUVU_API DWORD VEKAPI vek_WaitForEvent(const HANDLE* handles, DWORD count,
                                                    vek_WaitHandler on_signalled,
                                                    vek_WaitHandler on_abandoned) {
  const int32_t time_out = SleepTime < 0 ? 0 : SleepTime;
  // Nothing to wait for and no time to wait: not even the input queue is looked at.
  if (time_out == 0 && count == 0) {
    SleepTime = kDefaultSleepTime;
    return 0;
  }
  if (!handles) count = 0;
  const DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE,
                                                 static_cast<DWORD>(time_out), QS_ALLINPUT);
  // The time-out applies to one wait only.
  SleepTime = kDefaultSleepTime;
  if (result < count) {
    return on_signalled ? static_cast<DWORD>(on_signalled(static_cast<int>(result))) : result;
  }
  if (result >= WAIT_ABANDONED_0 && result - WAIT_ABANDONED_0 < count) {
    // The handler sees the raw result (0x80 + index), not the index.
    return on_abandoned ? static_cast<DWORD>(on_abandoned(static_cast<int>(result))) : result;
  }
  return result;
}
