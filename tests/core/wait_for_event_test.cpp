// vek_WaitForEvent: the time-out from SleepTime, the no-wait shortcut, handlers with the
// raw wait result, input, and SleepTime put back after every wait.
#include <chrono>
#include <thread>

#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

int last_signalled = -1;
int last_abandoned = -1;

int VEK_CALLBACK on_signalled(int result) {
  last_signalled = result;
  return 1000 + result;
}

int VEK_CALLBACK on_abandoned(int result) {
  last_abandoned = result;
  return 2000 + result;
}

class WaitForEventTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    last_signalled = last_abandoned = -1;
    idle_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ready_ = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  }
  void TearDown() override {
    CloseHandle(idle_);
    CloseHandle(ready_);
    DisplayTest::TearDown();
  }

  // Runs the wait and tells how long it took, in milliseconds.
  DWORD timed_wait(const HANDLE* handles, DWORD count, long* elapsed_ms) {
    const auto start = std::chrono::steady_clock::now();
    const DWORD result = vek_WaitForEvent(handles, count, on_signalled, on_abandoned);
    *elapsed_ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count());
    return result;
  }

  HANDLE idle_ = nullptr;
  HANDLE ready_ = nullptr;
};

TEST_F(WaitForEventTest, NoTimeAndNoHandlesReturnsAtOnce) {
  zp_post_input(window_);
  SleepTime = 0;
  EXPECT_EQ(vek_WaitForEvent(nullptr, 0, on_signalled, on_abandoned), 0u);
  EXPECT_EQ(SleepTime, 30000);
  EXPECT_EQ(last_signalled, -1);
  EXPECT_EQ(zp_pending_input(window_), 1);
}

// A wait that ignored SleepTime would sit out the 30000 ms default (or, reading a negative
// time as unsigned, weeks): a bound this far below that and this far above any delay a
// loaded machine's scheduler gives tells the two apart.
constexpr long kNotWaitedOutMs = 10000;

TEST_F(WaitForEventTest, TimeOuts) {
  const struct {
    const char* name;
    int32_t sleep_time;
    bool pass_handle;
    DWORD count;
    long min_ms, max_ms;
  } cases[] = {
      {"negative time polls", -5, true, 1, 0, kNotWaitedOutMs},
      {"zero time with a handle polls", 0, true, 1, 0, kNotWaitedOutMs},
      {"no handle array counts as none", 0, false, 3, 0, kNotWaitedOutMs},
      {"short wait", 40, true, 1, 30, kNotWaitedOutMs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SleepTime = c.sleep_time;
    long elapsed = 0;
    EXPECT_EQ(timed_wait(c.pass_handle ? &idle_ : nullptr, c.count, &elapsed), WAIT_TIMEOUT);
    EXPECT_GE(elapsed, c.min_ms);
    EXPECT_LE(elapsed, c.max_ms);
    EXPECT_EQ(SleepTime, 30000);
    EXPECT_EQ(last_signalled, -1);
    EXPECT_EQ(last_abandoned, -1);
  }
}

TEST_F(WaitForEventTest, SignalledHandleGoesToItsHandler) {
  const HANDLE handles[] = {idle_, ready_};
  EXPECT_EQ(vek_WaitForEvent(handles, 2, on_signalled, on_abandoned), 1001u);
  EXPECT_EQ(last_signalled, 1);
  EXPECT_EQ(last_abandoned, -1);
  EXPECT_EQ(SleepTime, 30000);
  EXPECT_EQ(vek_WaitForEvent(handles, 2, nullptr, on_abandoned), 1u);
}

TEST_F(WaitForEventTest, AbandonedMutexGivesTheRawResult) {
  HANDLE mutex = nullptr;
  // The owner ends without releasing the mutex.
  std::thread owner([&] { mutex = CreateMutexA(nullptr, TRUE, nullptr); });
  owner.join();
  ASSERT_NE(mutex, nullptr);
  const HANDLE handles[] = {idle_, mutex};
  EXPECT_EQ(vek_WaitForEvent(handles, 2, on_signalled, on_abandoned), 2000u + 0x81u);
  EXPECT_EQ(last_abandoned, 0x81);
  EXPECT_EQ(last_signalled, -1);
  ReleaseMutex(mutex);
  CloseHandle(mutex);

  std::thread second_owner([&] { mutex = CreateMutexA(nullptr, TRUE, nullptr); });
  second_owner.join();
  const HANDLE again[] = {idle_, mutex};
  EXPECT_EQ(vek_WaitForEvent(again, 2, on_signalled, nullptr), 0x81u);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST_F(WaitForEventTest, InputWakesTheWait) {
  zp_post_input(window_);
  long elapsed = 0;
  EXPECT_EQ(timed_wait(&idle_, 1, &elapsed), 1u);  // count: input arrived
  EXPECT_LT(elapsed, 1000);
  EXPECT_EQ(last_signalled, -1);

  EXPECT_EQ(timed_wait(nullptr, 0, &elapsed), 0u);
  EXPECT_LT(elapsed, 1000);

  // Input that arrives during the wait.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    zp_post_input(window_);
  });
  EXPECT_EQ(timed_wait(&idle_, 1, &elapsed), 1u);
  EXPECT_LT(elapsed, 10000);
  poster.join();
}

TEST_F(WaitForEventTest, FailureIsPassedThrough) {
  const HANDLE handles[] = {reinterpret_cast<HANDLE>(0x7777)};
  EXPECT_EQ(vek_WaitForEvent(handles, 1, on_signalled, on_abandoned), WAIT_FAILED);
  EXPECT_EQ(last_signalled, -1);
  EXPECT_EQ(last_abandoned, -1);
  EXPECT_EQ(SleepTime, 30000);
}

}  // namespace
}  // namespace zoruvu_test
