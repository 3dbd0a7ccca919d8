// The multimedia timer calls: timeGetTime on the tick clock, and the timer-resolution
// requests, which the platform's clock meets at every period.
#include <map>
#include <mutex>

#include "kernel/machine.h"
#include "zoruvu_platform/kernel.h"
#include "zoruvu_platform/mmsystem.h"

namespace zp::mm {
namespace {

// Both ends are inclusive; timeGetDevCaps reports these same two values that in_range tests
// against.
constexpr UINT kShortestPeriod = 1;
constexpr UINT kLongestPeriod = 1000000;

// The mutex guards the map, and an entry exists just while its count is at least 1.
struct Periods {
  std::mutex mutex;
  std::map<UINT, unsigned long> begun;  // period -> timeBeginPeriod calls not yet ended
};

// Allocated on first use and never deleted, so calls made while the process exits still find a
// live mutex.
Periods& periods() {
  static auto* instance = new Periods;
  return *instance;
}

void forget_periods() {
  std::lock_guard<std::mutex> lock(periods().mutex);
  periods().begun.clear();
}

// Constructing the global registers the hook during static initialisation.
struct RegisterReset {
  RegisterReset() { add_reset_hook(forget_periods); }
} g_register_reset;

bool in_range(UINT period) { return period >= kShortestPeriod && period <= kLongestPeriod; }

}  // namespace
}  // namespace zp::mm

extern "C" {

ZP_API DWORD WINAPI timeGetTime(void) { return GetTickCount(); }

ZP_API MMRESULT WINAPI timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  // The size must match exactly; a smaller or larger one leaves the structure untouched.
  if (!caps || size != sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = zp::mm::kShortestPeriod;
  caps->wPeriodMax = zp::mm::kLongestPeriod;
  return TIMERR_NOERROR;
}

ZP_API MMRESULT WINAPI timeBeginPeriod(UINT period) {
  if (!zp::mm::in_range(period)) return TIMERR_NOCANDO;
  std::lock_guard<std::mutex> lock(zp::mm::periods().mutex);
  ++zp::mm::periods().begun[period];
  return TIMERR_NOERROR;
}

// Begins and ends pair up per period: after two begins of 5, two ends succeed, the second erasing
// the entry, and a third gets TIMERR_NOCANDO.
ZP_API MMRESULT WINAPI timeEndPeriod(UINT period) {
  if (!zp::mm::in_range(period)) return TIMERR_NOCANDO;
  std::lock_guard<std::mutex> lock(zp::mm::periods().mutex);
  auto& begun = zp::mm::periods().begun;
  const auto found = begun.find(period);
  if (found == begun.end()) return TIMERR_NOCANDO;
  if (--found->second == 0) begun.erase(found);
  return TIMERR_NOERROR;
}

}  // extern "C"
