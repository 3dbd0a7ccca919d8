// timeSetEvent and timeKillEvent as winmm documents them: callbacks on a thread of their
// own with the event's identifier and user value, one-shot and periodic events, events set
// instead of a callback, and what killing an event promises.
#include <gtest/gtest.h>

#include <atomic>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

class TimerEventTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

// Filled in on the timer's thread and read on the test's, hence the atomics. Fields that should
// end up 0 start at 99, so that a callback which did not set them is noticed.
struct Seen {
  std::atomic<int> calls{0};
  std::atomic<UINT> id{0}, message{99};
  std::atomic<DWORD_PTR> user{0}, reserved1{99}, reserved2{99};
  std::atomic<DWORD> thread{0};
};

// The user value carries the address of the test's Seen, which has to live for as long as the
// event can still fire.
void CALLBACK record(UINT id, UINT message, DWORD_PTR user, DWORD_PTR reserved1, DWORD_PTR reserved2) {
  Seen& seen = *reinterpret_cast<Seen*>(user);
  seen.id = id;
  seen.message = message;
  seen.user = user;
  seen.reserved1 = reserved1;
  seen.reserved2 = reserved2;
  seen.thread = GetCurrentThreadId();
  // Counted last, so that a test which sees the call also sees the values stored above.
  ++seen.calls;
}

// Waits up to `milliseconds` for `done`.
template <class Done>
bool within(DWORD milliseconds, Done done) {
  // Elapsed time is taken as an unsigned difference, which stays right when the tick count wraps.
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start > milliseconds) return false;
    Sleep(1);
  }
  return true;
}

TEST_F(TimerEventTest, OneShotRunsOnceOnAnotherThread) {
  Seen seen;
  const DWORD start = GetTickCount();
  const MMRESULT id = timeSetEvent(30, 1, record, reinterpret_cast<DWORD_PTR>(&seen), TIME_ONESHOT);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(within(5000, [&] { return seen.calls == 1; }));
  EXPECT_GE(GetTickCount() - start, 29u) << "not before its delay";
  EXPECT_EQ(seen.id, id);
  EXPECT_EQ(seen.message, 0u);
  EXPECT_EQ(seen.user, reinterpret_cast<DWORD_PTR>(&seen));
  EXPECT_EQ(seen.reserved1, 0u);
  EXPECT_EQ(seen.reserved2, 0u);
  EXPECT_NE(seen.thread, GetCurrentThreadId()) << "callbacks run on the timer's thread";
  // More than two further delays of 30 ms, time enough for an event that wrongly repeats to show
  // itself.
  Sleep(80);
  EXPECT_EQ(seen.calls, 1) << "once";
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM)) << "a one-shot event is gone once it ran";
}

TEST_F(TimerEventTest, PeriodicKeepsItsRateUntilKilled) {
  Seen seen;
  const MMRESULT id = timeSetEvent(10, 0, record, reinterpret_cast<DWORD_PTR>(&seen),
                                   TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
  ASSERT_NE(id, 0u);
  const DWORD start = GetTickCount();
  ASSERT_TRUE(within(5000, [&] { return seen.calls >= 10; }));
  const DWORD took = GetTickCount() - start;
  // The clock is read after the event was set, so part of the first period may already be over.
  // Ten calls still span nine whole periods, 90 ms.
  EXPECT_GE(took, 90u) << "ten periods of 10 ms";
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  // The count is stable once the kill has returned, because TIME_KILL_SYNCHRONOUS makes it wait
  // for a callback in progress.
  const int at_kill = seen.calls;
  Sleep(60);
  EXPECT_EQ(seen.calls, at_kill) << "no callback after a synchronous kill";
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(MMSYSERR_INVALPARAM)) << "killed once";
}

TEST_F(TimerEventTest, EventsAreSetInsteadOfCalled) {
  // Auto-reset: each wait that succeeds clears the event, so the three waits below need three
  // separate ticks.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  // With TIME_CALLBACK_EVENT_SET the callback parameter is taken as an event handle, hence the
  // cast.
  const MMRESULT id = timeSetEvent(10, 0, reinterpret_cast<LPTIMECALLBACK>(event), 0,
                                   TIME_PERIODIC | TIME_CALLBACK_EVENT_SET);
  ASSERT_NE(id, 0u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0) << i;
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  // Closed only after the kill, so that no tick is left to set a handle that is gone.
  CloseHandle(event);
}

TEST_F(TimerEventTest, RefusedEvents) {
  Seen seen;
  const DWORD_PTR user = reinterpret_cast<DWORD_PTR>(&seen);
  struct Case {
    const char* what;
    UINT delay;
    LPTIMECALLBACK callback;
    UINT flags;
  };
  const Case cases[] = {
      {"no delay", 0, record, TIME_ONESHOT},
      {"longer than the longest period", 1000001, record, TIME_ONESHOT},
      {"no callback", 10, nullptr, TIME_PERIODIC},
      {"a pulsed event", 10, record, TIME_PERIODIC | TIME_CALLBACK_EVENT_PULSE},
  };
  for (const Case& c : cases) EXPECT_EQ(timeSetEvent(c.delay, 0, c.callback, user, c.flags), 0u) << c.what;
  EXPECT_EQ(timeKillEvent(12345), static_cast<MMRESULT>(MMSYSERR_INVALPARAM));
  // Twice the 10 ms delay of the last rows, so an event that was set in spite of the 0 returned
  // would have called by now.
  Sleep(20);
  EXPECT_EQ(seen.calls, 0);
}

// A synchronous kill returns only once the callback running has returned, so that what the
// callback uses can be freed; a callback may kill its own event without waiting for itself.
struct Slow {
  std::atomic<bool> inside{false}, finished{false};
  std::atomic<UINT> own_id{0};
  std::atomic<MMRESULT> own_kill{99};
};

// Sets `inside` before its 100 ms sleep, so that the test can send its kill while the callback is
// still running.
void CALLBACK slow(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  Slow& s = *reinterpret_cast<Slow*>(user);
  s.inside = true;
  Sleep(100);
  s.finished = true;
}

// Runs on the timer's thread, where a synchronous kill that waited for the callback would wait
// forever. The result is stored before `finished`, which tells the test that it can be read.
void CALLBACK kill_self(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  Slow& s = *reinterpret_cast<Slow*>(user);
  s.own_kill = timeKillEvent(id);
  s.finished = true;
}

TEST_F(TimerEventTest, KillingAnEventThatRuns) {
  Slow s;
  const MMRESULT id = timeSetEvent(5, 0, slow, reinterpret_cast<DWORD_PTR>(&s),
                                   TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
  // load() makes the lambda return a bool; an atomic cannot be copied out of it.
  ASSERT_TRUE(within(5000, [&] { return s.inside.load(); }));
  EXPECT_EQ(timeKillEvent(id), static_cast<MMRESULT>(TIMERR_NOERROR));
  // `finished` is set only after the sleep, so it is true here because the kill waited for the
  // rest of it.
  EXPECT_TRUE(s.finished) << "the running callback returned first";

  Slow own;
  // The identifier need not be kept: the callback receives it as an argument and ends the event
  // itself.
  ASSERT_NE(timeSetEvent(5, 0, kill_self, reinterpret_cast<DWORD_PTR>(&own),
                         TIME_PERIODIC | TIME_KILL_SYNCHRONOUS), 0u);
  ASSERT_TRUE(within(5000, [&] { return own.finished.load(); }));
  EXPECT_EQ(own.own_kill, static_cast<MMRESULT>(TIMERR_NOERROR));
}

}  // namespace
