// MulDiv, the tick counters, Sleep and the ANSI code page.
#include <sched.h>
#include <time.h>

#include <climits>
#include <cstdint>

#include "kernel/machine.h"
#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

// Answers Win32 arithmetic, timing, sleep and code-page calls using POSIX clocks and sleeps. Both
// tick counts and the performance counter derive from one monotonic nanosecond reading, so they
// share an origin and ignore changes to the wall clock.
uint64_t monotonic_nanoseconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

void sleep_milliseconds(uint64_t milliseconds) {
  timespec left{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal can end nanosleep early; it then stores the unslept time in left, so the next round
  // sleeps only the remainder.
  while (nanosleep(&left, &left) != 0) {
  }
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API int WINAPI MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product's magnitude is at most 2^62, so it fits. Rounding works on magnitudes and the sign
  // returns last: -7 * 1 / 2 gives (7 + 1) / 2 = 4, hence -4.
  const int64_t product = static_cast<int64_t>(number) * numerator;
  const bool negative = (product < 0) != (denominator < 0);
  const uint64_t magnitude = product < 0 ? 0 - static_cast<uint64_t>(product)
                                         : static_cast<uint64_t>(product);
  const uint64_t divisor = denominator < 0 ? 0 - static_cast<uint64_t>(denominator)
                                           : static_cast<uint64_t>(denominator);
  // Adding half the divisor before truncating rounds halves away from zero.
  const uint64_t quotient = (magnitude + divisor / 2) / divisor;
  // A negative result may reach -2^31, one further from zero than the largest positive int.
  const uint64_t limit = negative ? 0x80000000ull : 0x7FFFFFFFull;
  if (quotient > limit) return -1;
  return negative ? static_cast<int>(0 - static_cast<int64_t>(quotient))
                  : static_cast<int>(quotient);
}

ZP_API ULONGLONG WINAPI GetTickCount64(void) { return zp::monotonic_nanoseconds() / 1000000ull; }

ZP_API DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(GetTickCount64()); }

ZP_API void WINAPI Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  // Taken as a plain count, INFINITE (0xFFFFFFFF) would end after about 49.7 days.
  if (milliseconds == INFINITE) {
    for (;;) zp::sleep_milliseconds(1000ull * 3600);
  }
  zp::sleep_milliseconds(milliseconds);
}

ZP_API BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  count->QuadPart = static_cast<LONGLONG>(zp::monotonic_nanoseconds());
  return TRUE;
}

ZP_API BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  frequency->QuadPart = 1000000000ll;
  return TRUE;
}

ZP_API UINT WINAPI GetACP(void) { return zp::machine_config().ansi_code_page; }

}  // extern "C"
