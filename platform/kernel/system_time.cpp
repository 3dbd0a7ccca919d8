// The date and time: the host's real-time clock as SYSTEMTIME and FILETIME, and the
// conversions between the two (the proleptic Gregorian calendar from 1 January 1601, as
// Win32 counts it).
#include <time.h>

#include <cstdint>

#include "zoruvu_platform/kernel.h"

namespace zp {
namespace {

constexpr uint64_t kTicksPerSecond = 10000000;  // FILETIME's 100-nanosecond steps
constexpr uint64_t kSecondsPerDay = 86400;
// 134774 days of 86400 seconds.
constexpr uint64_t kUnixEpochSeconds = 11644473600ull;  // 1601-01-01 to 1970-01-01
constexpr uint64_t kLargestTicks = 0x7FFFFFFFFFFFFFFFull;

bool leap(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table unchecked.
int days_in_month(int64_t year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// Days from 1601-01-01 to the first of the year: 1601 starts a 400-year cycle.
int64_t days_before_year(int64_t year) {
  const int64_t y = year - 1601;
  // For 1970, y is 369: 134685 + 92 - 3 + 0 = 134774 days, which agrees with kUnixEpochSeconds.
  return y * 365 + y / 4 - y / 100 + y / 400;
}

SYSTEMTIME system_time_of(uint64_t ticks) {
  const uint64_t seconds = ticks / kTicksPerSecond;
  int64_t days = static_cast<int64_t>(seconds / kSecondsPerDay);
  const uint64_t in_day = seconds % kSecondsPerDay;
  SYSTEMTIME t{};
  // Sunday is 0. Worked out before `days` is cut down to a day of the month: day 134774
  // (1970-01-01) gives 134775 % 7 = 4, a Thursday.
  t.wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
  // A cycle has 400 * 365 + 97 = 146097 days. Taking these out first keeps the year loop below 400
  // rounds, however late the date.
  int64_t year = 1601 + days / 146097 * 400;  // whole 400-year cycles first
  days %= 146097;
  while (days >= (leap(year) ? 366 : 365)) days -= leap(year) ? 366 : 365, ++year;
  int month = 1;
  while (days >= days_in_month(year, month)) days -= days_in_month(year, month), ++month;
  t.wYear = static_cast<WORD>(year);
  t.wMonth = static_cast<WORD>(month);
  t.wDay = static_cast<WORD>(days + 1);
  t.wHour = static_cast<WORD>(in_day / 3600);
  t.wMinute = static_cast<WORD>(in_day / 60 % 60);
  t.wSecond = static_cast<WORD>(in_day % 60);
  // Ticks within the second, cut to whole milliseconds; the rest is dropped, so converting back
  // may give a slightly smaller FILETIME.
  t.wMilliseconds = static_cast<WORD>(ticks % kTicksPerSecond / 10000);
  return t;
}

// On false `*ticks` is left as it was. wDayOfWeek is not looked at, so a wrong weekday does not
// fail the conversion.
bool ticks_of(const SYSTEMTIME& t, uint64_t* ticks) {
  // The month is tested before days_in_month uses it. The last year allowed, 30827, keeps results
  // below kLargestTicks, which falls in 30828.
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > days_in_month(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
      t.wSecond > 59 || t.wMilliseconds > 999)
    return false;
  int64_t days = days_before_year(t.wYear);
  for (int month = 1; month < t.wMonth; ++month) days += days_in_month(t.wYear, month);
  days += t.wDay - 1;
  // The days are widened to unsigned 64 bits first, because the seconds since 1601 outgrow 32
  // bits.
  const uint64_t seconds = static_cast<uint64_t>(days) * kSecondsPerDay + t.wHour * 3600u +
                           t.wMinute * 60u + t.wSecond;
  *ticks = seconds * kTicksPerSecond + t.wMilliseconds * 10000u;
  return true;
}

uint64_t ticks_now() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // With a clock set before 1970 tv_sec is negative, but the unsigned sum wraps round to the right
  // value.
  return (static_cast<uint64_t>(now.tv_sec) + kUnixEpochSeconds) * kTicksPerSecond +
         static_cast<uint64_t>(now.tv_nsec) / 100;
}

FILETIME file_time_of(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API void WINAPI GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time) *time = zp::file_time_of(zp::ticks_now());
}

ZP_API void WINAPI GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = zp::system_time_of(zp::ticks_now());
}

ZP_API void WINAPI GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tzset();  // a time zone changed while the program runs counts from the next call
  struct tm local {};
  // The struct counts years from 1900 and months from 0, hence the additions below. A leap second
  // may come as 60, which SYSTEMTIME has no room for and ticks_of refuses, so it is held at 59.
  localtime_r(&now.tv_sec, &local);
  *time = SYSTEMTIME{static_cast<WORD>(local.tm_year + 1900), static_cast<WORD>(local.tm_mon + 1),
                     static_cast<WORD>(local.tm_wday),        static_cast<WORD>(local.tm_mday),
                     static_cast<WORD>(local.tm_hour),        static_cast<WORD>(local.tm_min),
                     static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec),
                     static_cast<WORD>(now.tv_nsec / 1000000)};
}

ZP_API BOOL WINAPI FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time) {
  if (!file_time || !system_time) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Joined from its halves because a FILETIME need not be aligned for a 64-bit read.
  const uint64_t ticks = (static_cast<uint64_t>(file_time->dwHighDateTime) << 32) | file_time->dwLowDateTime;
  // Values with the top bit set are refused, which also keeps the year within a WORD.
  if (ticks > zp::kLargestTicks) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *system_time = zp::system_time_of(ticks);
  return TRUE;
}

ZP_API BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time) {
  uint64_t ticks = 0;
  // ticks_of runs only when both pointers are set; a null pointer and an impossible date give the
  // same error.
  if (!system_time || !file_time || !zp::ticks_of(*system_time, &ticks)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *file_time = zp::file_time_of(ticks);
  return TRUE;
}

}  // extern "C"
