// SYSTEMTIME and FILETIME: the host's clock in UTC and in its time zone, and the
// conversions between the forms, against the calendar Win32 documents (1601 to 30827).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <string>

#include "zoruvu_platform/windows.h"

namespace {

// The high half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
// places is undefined.
uint64_t ticks_of(const FILETIME& f) {
  return (static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime;
}
// Undoes ticks_of: the first cast keeps the low 32 bits, and dwLowDateTime is the first member of
// FILETIME, so the two initialisers must stay in this order.
FILETIME file_time(uint64_t ticks) {
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
constexpr uint64_t kTicksPerSecond = 10000000;
// From 1601-01-01 to 1970-01-01 is 134774 days of 86400 seconds, which is 11644473600 seconds.
constexpr uint64_t kUnixEpoch = 11644473600ull * kTicksPerSecond;

// The year takes five digits because the calendar tested here runs past 9999.
std::string text(const SYSTEMTIME& t) {
  char s[64];
  snprintf(s, sizeof s, "%05u-%02u-%02u (%u) %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
           t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
  return s;
}

TEST(SystemTime, ConversionsFollowTheCalendar) {
  struct Case {
    uint64_t ticks;
    const char* date;  // as text() writes it, the day of the week in brackets
  };
  // 951827696 seconds is midnight of 2000-02-29 plus 45296 seconds, so 12:34:56, and 7890000 ticks
  // of 100 ns add 789 ms. In the row after it 9999999 ticks are 999.9999 ms, which must be cut to
  // 999 and not rounded up into March.
  const Case cases[] = {
      {0, "01601-01-01 (1) 00:00:00.000"},  // a Monday
      {kUnixEpoch, "01970-01-01 (4) 00:00:00.000"},
      {kUnixEpoch + 951827696ull * kTicksPerSecond + 7890000, "02000-02-29 (2) 12:34:56.789"},
      {kUnixEpoch + 4107542399ull * kTicksPerSecond + 9999999, "02100-02-28 (0) 23:59:59.999"},
      {0x7FFFFFFFFFFFFFFFull, "30828-09-14 (4) 02:48:05.477"},
  };
  for (const Case& c : cases) {
    SYSTEMTIME t{};
    const FILETIME f = file_time(c.ticks);
    ASSERT_TRUE(FileTimeToSystemTime(&f, &t)) << c.date;
    EXPECT_EQ(text(t), c.date);
    FILETIME back{};
    // The largest tick count falls in 30828, a year SystemTimeToFileTime refuses, so that row is
    // only converted one way.
    if (t.wYear <= 30827) {
      ASSERT_TRUE(SystemTimeToFileTime(&t, &back)) << c.date;
      // SYSTEMTIME holds nothing finer than a millisecond, so 9999999 ticks come back as 9990000.
      EXPECT_EQ(ticks_of(back), c.ticks / 10000 * 10000) << "to the millisecond: " << c.date;
    }
  }
  // One tick more than the last row of the table: the top bit is set, which would be negative as a
  // signed count.
  const FILETIME too_late = file_time(0x8000000000000000ull);
  SYSTEMTIME t;
  SetLastError(0);
  EXPECT_FALSE(FileTimeToSystemTime(&too_late, &t));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SystemTime, SystemTimeToFileTimeRefusesDatesThatDoNotExist) {
  struct Case {
    const char* what;
    SYSTEMTIME time;  // year, month, day of week, day, hour, minute, second, ms
    bool valid;
  };
  // 2024-02-29 was a Thursday, day 4, so the 6 in the last row is wrong and must still be
  // accepted.
  const Case cases[] = {
      {"a leap day", {2024, 2, 0, 29, 0, 0, 0, 0}, true},
      {"no leap day in 1900", {1900, 2, 0, 29, 0, 0, 0, 0}, false},
      {"a leap day in 2000", {2000, 2, 0, 29, 0, 0, 0, 0}, true},
      {"30 February", {2023, 2, 0, 30, 0, 0, 0, 0}, false},
      {"31 April", {2023, 4, 0, 31, 0, 0, 0, 0}, false},
      {"month 13", {2023, 13, 0, 1, 0, 0, 0, 0}, false},
      {"day 0", {2023, 1, 0, 0, 0, 0, 0, 0}, false},
      {"hour 24", {2023, 1, 0, 1, 24, 0, 0, 0}, false},
      {"second 60", {2023, 1, 0, 1, 0, 0, 60, 0}, false},
      {"1000 ms", {2023, 1, 0, 1, 0, 0, 0, 1000}, false},
      {"before 1601", {1600, 12, 0, 31, 0, 0, 0, 0}, false},
      {"the last year", {30827, 12, 0, 31, 23, 59, 59, 999}, true},
      {"after it", {30828, 1, 0, 1, 0, 0, 0, 0}, false},
      {"the day of the week is not read", {2024, 2, 6, 29, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    FILETIME f{};
    EXPECT_EQ(SystemTimeToFileTime(&c.time, &f) != FALSE, c.valid) << c.what;
  }
}

TEST(SystemTime, TheClockNowInUtcAndInTheTimeZone) {
  SYSTEMTIME utc{};
  FILETIME now_file{};
  // The C library's clock is read on both sides of the calls, so the file time must lie between
  // the two readings.
  const time_t before = time(nullptr);
  GetSystemTime(&utc);
  GetSystemTimeAsFileTime(&now_file);
  const time_t after = time(nullptr);
  struct tm expected {};
  gmtime_r(&before, &expected);
  // tm_year counts from 1900, while tm_wday and wDayOfWeek both take Sunday as 0.
  EXPECT_EQ(utc.wYear, expected.tm_year + 1900);
  EXPECT_EQ(utc.wDayOfWeek, expected.tm_wday);
  const uint64_t seconds = (ticks_of(now_file) - kUnixEpoch) / kTicksPerSecond;
  EXPECT_GE(seconds, static_cast<uint64_t>(before));
  EXPECT_LE(seconds, static_cast<uint64_t>(after));

  const char* saved = getenv("TZ");
  // Copied, because setenv may overwrite the storage that getenv points to.
  const std::string kept = saved ? saved : "";
  // POSIX gives the hours to add to local time to reach UTC, hence the minus sign for a zone in
  // the east.
  setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no summer time
  SYSTEMTIME local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  FILETIME utc_file{}, local_file{};
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &utc_file));
  ASSERT_TRUE(SystemTimeToFileTime(&local, &local_file));
  // Subtracted as unsigned and then made signed, so a local time behind UTC would show as a
  // negative difference.
  const int64_t difference = static_cast<int64_t>(ticks_of(local_file) - ticks_of(utc_file));
  // The two clocks are read one after the other, so the 10800 seconds are allowed a little slack.
  EXPECT_NEAR(static_cast<double>(difference) / kTicksPerSecond, 3 * 3600.0, 2.0);
  if (saved) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

}  // namespace
