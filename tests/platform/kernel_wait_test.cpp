// Events, mutexes (with abandonment) and the waits on them, window input included.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

using Clock = std::chrono::steady_clock;

// Checks events, mutexes and the waits on them, alone, in groups and together with window input.
// Other threads set events, abandon mutexes or post input while the test thread waits, and are
// joined before the handles they use are closed. Waits that must not block are timed, some under a
// helper thread that posts input to end a stuck one. The fixture provides the window that receives
// input and resets the platform around each test, since queued input would end a later wait early.
// Elapsed times are truncated to whole milliseconds of a steady clock.
long elapsed_ms(Clock::time_point since) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// How long a wait that should not block may take before the test calls it blocked: far
// beyond any delay a loaded machine's scheduler gives, far below the time-outs a faulty
// wait would sit out.
constexpr long kNotBlockedMs = 5000;

// Runs `wait`, which must return at once. Were it to block, input posted to `window` after
// twice kNotBlockedMs ends it, so the fault shows as a long wait rather than a hang.
// Returns the milliseconds the wait took.
template <class Wait>
long time_of_unblocked_wait(HWND window, Wait wait) {
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
  // The rescuer sleeps on the condition until done is set or 10000 ms have passed. The predicate
  // covers a wait that finishes before this thread starts waiting, as well as spurious wake-ups.
  // Input is posted only if done is still false.
  std::thread rescuer([&] {
    std::unique_lock<std::mutex> held(lock);
    if (!finished.wait_for(held, std::chrono::milliseconds(2 * kNotBlockedMs), [&] { return done; }))
      zp_post_input(window);
  });
  const Clock::time_point start = Clock::now();
  wait();
  // Taken before the rescuer is stopped, so the time to wake and join it is not counted.
  const long took = elapsed_ms(start);
  {
    // Setting done under the lock keeps the rescuer from missing it between testing the predicate
    // and going to sleep.
    std::lock_guard<std::mutex> held(lock);
    done = true;
  }
  finished.notify_one();
  rescuer.join();
  return took;
}

// A mutex that a thread took and never released before ending.
HANDLE abandoned_mutex() {
  // Created without an owner, because it is the helper thread that has to own it. That thread's
  // infinite wait returns at once on the free mutex, and the join makes sure it has ended before
  // the caller gets the handle. The caller closes it.
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  std::thread owner([mutex] { WaitForSingleObject(mutex, INFINITE); });
  owner.join();
  return mutex;
}

class WaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the window is made, and TearDown destroys the window before its own
    // reset, so no reset happens while the fixture still relies on the window.
    zp_reset();
    window_ = CreateWindowExA(0, "wait test", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(window_);
    zp_reset();
  }
  HWND window_ = nullptr;
};

TEST_F(WaitTest, AutoResetEventWakesOneWaitManualStaysSignalled) {
  // The second argument chooses manual reset and the third the starting state, so both events
  // begin signalled and differ only in what a wait does to them.
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE manual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  // The wait above used up the signal of the auto-reset event; the manual one stays signalled
  // until ResetEvent.
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ResetEvent(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(automatic));
  EXPECT_TRUE(CloseHandle(manual));
}

TEST_F(WaitTest, EventSetOnAnotherThreadEndsAnInfiniteWait) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::thread setter([event] {
    // Gives the main thread time to enter its wait. Should the event be set earlier after all, it
    // stays signalled and the wait still succeeds.
    Sleep(20);
    SetEvent(event);
  });
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  setter.join();
  CloseHandle(event);
}

TEST_F(WaitTest, MutexIsRecursiveAndOnlyItsOwnerReleasesIt) {
  // Creation with TRUE counts as the first acquisition and the wait below as the second, so two
  // releases succeed and the third fails.
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owner again
  DWORD other_wait = 0;
  // Starts as TRUE, the opposite of the expected result, so an assignment that never happened
  // would be noticed.
  BOOL other_release = TRUE;
  DWORD other_error = 0;
  std::thread other([&] {
    other_wait = WaitForSingleObject(mutex, 0);
    other_release = ReleaseMutex(mutex);
    // The last error belongs to each thread, so it has to be read here and not after the join.
    other_error = GetLastError();
  });
  other.join();
  EXPECT_EQ(other_wait, WAIT_TIMEOUT);
  EXPECT_FALSE(other_release);
  EXPECT_EQ(other_error, static_cast<DWORD>(ERROR_NOT_OWNER));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_FALSE(ReleaseMutex(mutex));  // released as often as taken
  CloseHandle(mutex);
}

TEST_F(WaitTest, MutexKeepsThreadsOutOfEachOther) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  long counter = 0;  // not atomic: only the mutex protects it
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        if (WaitForSingleObject(mutex, INFINITE) != WAIT_OBJECT_0) return;
        // The increment is split into a read, an occasional yield and a write. If two threads were
        // inside together, one would overwrite the other's step and the total would fall short of
        // 4 * 2000 = 8000.
        const long seen = counter;
        if (i % 64 == 0) std::this_thread::yield();
        counter = seen + 1;
        ReleaseMutex(mutex);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 8000);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // nobody abandoned it
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST_F(WaitTest, MutexOfAnEndedOwnerIsAbandonedOnce) {
  HANDLE mutex = abandoned_mutex();
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  // WAIT_ABANDONED still hands over ownership, so the taker must release the mutex. That release
  // clears the abandoned state, and the next wait returns plain WAIT_OBJECT_0.
  EXPECT_TRUE(ReleaseMutex(mutex));  // the taker owns it now
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(mutex);
}

TEST_F(WaitTest, MsgWaitReportsObjectsInOrderThenInput) {
  struct Case {
    const char* what;
    bool event_signalled;  // index 0
    bool abandon_mutex;    // index 1: an abandoned mutex, else an unsignalled event
    bool input;
    DWORD expected;
  };
  // The lowest signalled index wins, so the event hides both the abandoned mutex and the input in
  // the second case. Input is reported as the index after the last handle, here 2, and only when
  // no object is ready.
  const Case cases[] = {
      {"abandoned mutex at index 1", false, true, false, WAIT_ABANDONED_0 + 1},
      {"event first", true, true, true, WAIT_OBJECT_0},
      {"input after objects", false, false, true, WAIT_OBJECT_0 + 2},
      {"nothing: poll", false, false, false, WAIT_TIMEOUT},
  };
  for (const Case& c : cases) {
    HANDLE handles[2] = {CreateEventA(nullptr, FALSE, c.event_signalled, nullptr),
                         c.abandon_mutex ? abandoned_mutex()
                                         : CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    if (c.input) zp_post_input(window_);
    DWORD result = 0;
    const long took = time_of_unblocked_wait(window_, [&] {
      result = MsgWaitForMultipleObjects(2, handles, FALSE, 0, QS_ALLINPUT);
    });
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_LT(took, kNotBlockedMs) << c.what << ": a zero time-out never blocks";
    MSG message;
    // Empties the queue, so that input from this case, or from the rescuer, does not end the wait
    // of the next one.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    CloseHandle(handles[0]);
    CloseHandle(handles[1]);
  }
}

TEST_F(WaitTest, InputStaysReportedUntilRemoved) {
  zp_post_input(window_);
  EXPECT_EQ(zp_pending_input(window_), 1);
  // With no handles the index after the last one is 0, so input is reported as WAIT_OBJECT_0
  // itself.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(message.hwnd, window_);
  // Looking with PM_NOREMOVE leaves the message queued, so the wait must report it again; after
  // PM_REMOVE it times out.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(zp_pending_input(window_), 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);

  // A wake mask without input kinds ignores input.
  zp_post_input(window_);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_TIMER | QS_PAINT), WAIT_TIMEOUT);
  zp_reset();  // drops queued input
  EXPECT_EQ(zp_pending_input(window_), 0);
}

TEST_F(WaitTest, InputFromAnotherThreadEndsTheWait) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  std::thread poster([this] {
    Sleep(20);
    zp_post_input(window_);
  });
  // A wait that missed the input would sit out the whole time-out.
  const Clock::time_point start = Clock::now();
  // The time-out is 20000 ms while the limit below is 10000 ms, so a wait that ended by time-out
  // cannot pass for one that the input ended. One handle comes first, so input is index 1.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 4 * kNotBlockedMs, QS_ALLINPUT),
            WAIT_OBJECT_0 + 1);
  EXPECT_LT(elapsed_ms(start), 2 * kNotBlockedMs);
  poster.join();
  CloseHandle(event);
}

TEST_F(WaitTest, TimeoutWaitsAboutAsLongAsAsked) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 40, QS_ALLINPUT), WAIT_TIMEOUT);
  // One millisecond less than asked, because elapsed_ms drops fractions: 39.9 ms would read as 39.
  EXPECT_GE(elapsed_ms(start), 39);
  CloseHandle(event);
}

TEST_F(WaitTest, HandlesThatCannotBeWaitedOnFail) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE closed = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(closed);
  for (HANDLE bad : {closed, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
    // The good event stands first and is not signalled, so the call has to look at the second
    // handle too and fail, not just time out.
    HANDLE handles[2] = {event, bad};
    SetLastError(0);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, handles, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  HANDLE many[MAXIMUM_WAIT_OBJECTS];
  for (HANDLE& h : many) h = event;
  // One place is reserved for input, so this call takes at most MAXIMUM_WAIT_OBJECTS - 1 handles.
  // The count alone makes it fail, as the handle itself is valid.
  EXPECT_EQ(MsgWaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many, FALSE, 0, QS_ALLINPUT),
            WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A count of 1 without an array to read from is refused.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
  CloseHandle(event);
}

TEST_F(WaitTest, WaitAllTakesEveryObjectTogether) {
  HANDLE first = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  HANDLE second = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE both[2] = {first, second};
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);  // the failed wait took nothing
  // The check above consumed the signal of first, so both events have to be set for the wait that
  // succeeds.
  SetEvent(first);
  SetEvent(second);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  // Both are auto-reset events, so the successful wait for both must have used up both signals.
  EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_TIMEOUT);
  // Waiting for all objects refuses the same handle twice.
  HANDLE twice[2] = {first, first};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  CloseHandle(first);
  CloseHandle(second);
}

TEST_F(WaitTest, NamedObjectsAreSharedByName) {
  HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "zp wait test event");
  // A successful creation also sets the last error: ERROR_SUCCESS for a new object,
  // ERROR_ALREADY_EXISTS when a handle to an existing one is returned.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateEventA(nullptr, TRUE, FALSE, "zp wait test event");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_NE(second, nullptr);
  // Two handles refer to one object, which is why setting it through the first ends a wait on the
  // second.
  EXPECT_NE(first, second);
  SetEvent(first);
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
  // Events and mutexes share one set of names, so a name held by an event cannot be used for a
  // mutex.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "zp wait test event"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(first);
  // The event is of the manual-reset kind, so the earlier wait did not clear it and this one tests
  // only that the object still exists.
  EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);  // alive through its other handle
  CloseHandle(second);
}

}  // namespace
