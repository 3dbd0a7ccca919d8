// Timers as Win32 documents them: SetTimer's ids for window and thread timers, replacing a
// timer, KillTimer, WM_TIMER made when the queue has nothing else and never piled up, the
// TIMERPROC called from DispatchMessageA, and waits that wake when a timer falls due. And
// the order the queue gives messages in.
#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <thread>
#include <vector>

#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Time-outs far above any scheduler delay, far below what a fault would sit out.
constexpr DWORD kLongWaitMs = 10000;

long ms_since(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
}

class TimerTest : public RecordedWindowsTest {
 protected:
  void SetUp() override {
    RecordedWindowsTest::SetUp();
    window_ = make(WS_POPUP, 0, 0, 16, 16);
    ASSERT_NE(window_, nullptr);
  }
  // Every WM_TIMER waiting now, taken.
  std::vector<MSG> take_timers() {
    std::vector<MSG> taken;
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) taken.push_back(message);
    return taken;
  }
  HWND window_ = nullptr;
};

TEST_F(TimerTest, SetTimerIdsForWindowAndThreadTimers) {
  struct Case {
    const char* name;
    bool with_window;
    UINT_PTR id;
  };
  const Case cases[] = {{"a window timer keeps its id", true, 7},
                        {"a window timer of id 0 still succeeds", true, 0},
                        {"a thread timer gets an id of its own", false, 7},
                        {"so does one asked with id 0", false, 0}};
  std::vector<UINT_PTR> thread_ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UINT_PTR result = SetTimer(c.with_window ? window_ : nullptr, c.id, 1000, nullptr);
    EXPECT_NE(result, 0u);
    if (c.with_window && c.id) EXPECT_EQ(result, c.id);
    if (!c.with_window) {
      for (UINT_PTR other : thread_ids) EXPECT_NE(result, other);
      thread_ids.push_back(result);
    }
  }
  // A thread timer's id given back replaces that timer rather than making another.
  EXPECT_EQ(SetTimer(nullptr, thread_ids[0], 1000, nullptr), thread_ids[0]);
  EXPECT_TRUE(KillTimer(nullptr, thread_ids[0]));
  EXPECT_FALSE(KillTimer(nullptr, thread_ids[0]));  // gone
  EXPECT_TRUE(KillTimer(window_, 7));
  EXPECT_FALSE(KillTimer(window_, 99));
  SetLastError(0);
  EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x4242), 1, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(TimerTest, ADueTimerMakesOneWmTimerHoweverLongItWaited) {
  ASSERT_EQ(SetTimer(window_, 3, 10, nullptr), 3u);
  EXPECT_TRUE(take_timers().empty()) << "due before its period";
  std::this_thread::sleep_for(milliseconds(80));  // eight periods go by
  const std::vector<MSG> taken = take_timers();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].hwnd, window_);
  EXPECT_EQ(taken[0].wParam, 3u);
  EXPECT_EQ(taken[0].lParam, 0);
  // PM_NOREMOVE looks without starting the next period.
  std::this_thread::sleep_for(milliseconds(30));
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, window_, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(take_timers().size(), 1u);
}

TEST_F(TimerTest, ReplacingATimerStartsItsNewPeriod) {
  SetTimer(window_, 1, 10, nullptr);
  SetTimer(window_, 1, 60000, nullptr);
  std::this_thread::sleep_for(milliseconds(40));
  EXPECT_TRUE(take_timers().empty());
  SetTimer(window_, 1, 10, nullptr);
  std::this_thread::sleep_for(milliseconds(40));
  EXPECT_EQ(take_timers().size(), 1u);
  KillTimer(window_, 1);
  std::this_thread::sleep_for(milliseconds(40));
  EXPECT_TRUE(take_timers().empty());
}

TEST_F(TimerTest, PeriodsBelowTheMinimumAreTheMinimum) {
  SetTimer(window_, 1, 0, nullptr);
  EXPECT_TRUE(take_timers().empty());  // USER_TIMER_MINIMUM, not at once
  const auto start = Clock::now();
  MSG message;
  ASSERT_TRUE(GetMessageA(&message, window_, WM_TIMER, WM_TIMER));
  EXPECT_GE(ms_since(start), 5);
}

// The queue gives a due timer's message only when it has nothing else for the taker: posted
// messages, input, the quit and WM_PAINT all come first, in that order.
TEST_F(TimerTest, TheQueueGivesMessagesInWin32sOrder) {
  ShowWindow(window_, SW_SHOWNOACTIVATE);  // its first WM_PAINT is due
  SetTimer(window_, 1, 10, nullptr);
  std::this_thread::sleep_for(milliseconds(30));
  zp_post_input(window_);                  // input: WM_MOUSEMOVE
  PostMessageA(window_, WM_USER + 1, 0, 0);
  PostQuitMessage(4);
  PostMessageA(window_, WM_USER + 2, 0, 0);
  const std::vector<UINT> expected = {WM_USER + 1, WM_USER + 2, WM_MOUSEMOVE, WM_QUIT, WM_PAINT,
                                      WM_TIMER};
  std::vector<UINT> got;
  MSG message;
  while (got.size() < expected.size() && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    got.push_back(message.message);
    if (message.message == WM_QUIT) EXPECT_EQ(message.wParam, 4u);
    DispatchMessageA(&message);  // DefWindowProcA paints the window
  }
  EXPECT_EQ(got, expected);
}

// WM_PAINT is not removed by PM_REMOVE: it stays until the window is painted.
TEST_F(TimerTest, WmPaintStaysUntilThePaintIsDone) {
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  MSG message;
  for (int look = 0; look < 3; ++look) {
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_PAINT));
  }
  DispatchMessageA(&message);
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

VOID CALLBACK count_tick(HWND window, UINT message, UINT_PTR id, DWORD time);
struct Tick {
  HWND window;
  UINT message;
  UINT_PTR id;
  DWORD time;
};
std::vector<Tick> g_ticks;
VOID CALLBACK count_tick(HWND window, UINT message, UINT_PTR id, DWORD time) {
  g_ticks.push_back({window, message, id, time});
}

TEST_F(TimerTest, ATimerProcIsCalledFromDispatchMessageInsteadOfTheWindowProcedure) {
  g_ticks.clear();
  const UINT_PTR thread_timer = SetTimer(nullptr, 0, 10, count_tick);
  SetTimer(window_, 9, 10, count_tick);
  std::this_thread::sleep_for(milliseconds(30));
  for (const MSG& message : take_timers()) {
    EXPECT_EQ(message.lParam, reinterpret_cast<LPARAM>(&count_tick));
    DispatchMessageA(&message);
  }
  ASSERT_EQ(g_ticks.size(), 2u);
  std::vector<std::pair<HWND, UINT_PTR>> seen;
  for (const Tick& tick : g_ticks) {
    EXPECT_EQ(tick.message, static_cast<UINT>(WM_TIMER));
    EXPECT_LE(tick.time, GetTickCount());
    seen.push_back({tick.window, tick.id});
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(HWND{}, thread_timer)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), std::make_pair(window_, UINT_PTR{9})), seen.end());
  EXPECT_TRUE(MessageRecorder::of_kinds({WM_TIMER}).empty());  // not the window procedure

  // A posted WM_TIMER naming a procedure that no timer has is dropped, not called.
  g_ticks.clear();
  KillTimer(nullptr, thread_timer);
  KillTimer(window_, 9);
  const MSG forged{window_, WM_TIMER, 9, reinterpret_cast<LPARAM>(&count_tick), 0, {0, 0}};
  EXPECT_EQ(DispatchMessageA(&forged), 0);
  EXPECT_TRUE(g_ticks.empty());
}

TEST_F(TimerTest, ThreadTimersComeWithoutAWindow) {
  const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
  std::this_thread::sleep_for(milliseconds(30));
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, window_, 0, 0, PM_NOREMOVE));  // not the window's
  ASSERT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, nullptr);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(message.wParam, id);
}

TEST_F(TimerTest, DestroyingTheWindowStopsItsTimers) {
  SetTimer(window_, 1, 10, nullptr);
  DestroyWindow(window_);
  std::this_thread::sleep_for(milliseconds(30));
  EXPECT_TRUE(take_timers().empty());
  EXPECT_FALSE(KillTimer(window_, 1));
}

// A wait for messages ends when a timer falls due, not at its time-out.
TEST_F(TimerTest, WaitsWakeForDueTimers) {
  struct Case {
    const char* name;
    void (*wait)();
  };
  const Case cases[] = {
      {"MsgWaitForMultipleObjects",
       [] { EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, kLongWaitMs, QS_TIMER), WAIT_OBJECT_0); }},
      {"WaitMessage", [] { EXPECT_TRUE(WaitMessage()); }},
      {"GetMessageA",
       [] {
         MSG message;
         EXPECT_TRUE(GetMessageA(&message, nullptr, 0, 0));
         EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetTimer(window_, 1, 50, nullptr);
    const auto start = Clock::now();
    c.wait();
    const long took = ms_since(start);
    EXPECT_GE(took, 40);
    EXPECT_LT(took, static_cast<long>(kLongWaitMs) / 2);
    take_timers();
    KillTimer(window_, 1);
  }
  // A mask without QS_TIMER is not woken by one.
  SetTimer(window_, 1, 10, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60, QS_KEY), static_cast<DWORD>(WAIT_TIMEOUT));
}

// A timer started by another thread while GetMessageA sleeps wakes it when it falls due.
TEST_F(TimerTest, ATimerSetDuringAWaitWakesIt) {
  std::thread setter([this] {
    std::this_thread::sleep_for(milliseconds(20));
    SetTimer(window_, 5, 20, nullptr);
  });
  MSG message;
  const auto start = Clock::now();
  ASSERT_TRUE(GetMessageA(&message, window_, WM_TIMER, WM_TIMER));
  EXPECT_LT(ms_since(start), static_cast<long>(kLongWaitMs) / 2);
  EXPECT_EQ(message.wParam, 5u);
  setter.join();
}

// A due timer that the wait's filter does not take stays due, and must not wake the wait
// over and over: the thread sleeps (little processor time) until a message it takes comes.
TEST_F(TimerTest, ADueTimerTheFilterDoesNotTakeLeavesTheWaitAsleep) {
  HWND other = make(WS_POPUP, 0, 0, 16, 16);
  ASSERT_NE(other, nullptr);
  struct Case {
    const char* name;
    HWND timer_window;
    HWND filter_window;
    UINT first, last;
  };
  const Case cases[] = {
      {"a range without WM_TIMER", window_, nullptr, WM_USER, WM_USER},
      {"another window's timer", other, window_, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(SetTimer(c.timer_window, 9, 10, nullptr), 0u);
    std::this_thread::sleep_for(milliseconds(20));  // due, and not taken
    std::thread poster([this] {
      std::this_thread::sleep_for(milliseconds(150));
      PostMessageA(window_, WM_USER, 1, 0);
    });
    timespec cpu_before{}, cpu_after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu_before);
    MSG message;
    ASSERT_TRUE(GetMessageA(&message, c.filter_window, c.first, c.last));
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu_after);
    poster.join();
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
    const double cpu_ms = (cpu_after.tv_sec - cpu_before.tv_sec) * 1e3 +
                          (cpu_after.tv_nsec - cpu_before.tv_nsec) / 1e6;
    EXPECT_LT(cpu_ms, 50.0) << "processor time spent waiting about 150 ms";
    KillTimer(c.timer_window, 9);
    take_timers();
  }
}

}  // namespace
}  // namespace zoruvu_test
