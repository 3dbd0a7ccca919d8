// vek_WaitForEvent on real events, mutexes and the window's message queue: handlers get the
// raw wait result, input ends a wait until the queue is pumped, SleepTime is one-shot.
#include <string>

#include "display_session.h"
#include "harness.h"

namespace wintest {
namespace {

int signalled_with = -1;
int abandoned_with = -1;

int VEK_CALLBACK on_signalled(int result) {
  signalled_with = result;
  return 1000 + result;
}

int VEK_CALLBACK on_abandoned(int result) {
  abandoned_with = result;
  return 2000 + result;
}

// Runs one wait with both handlers and tells how long it took.
DWORD timed_wait(const HANDLE* handles, DWORD count, DWORD* elapsed_ms) {
  signalled_with = abandoned_with = -1;
  const DWORD start = GetTickCount();
  const DWORD result = vek_WaitForEvent(handles, count, on_signalled, on_abandoned);
  *elapsed_ms = GetTickCount() - start;
  return result;
}

DWORD WINAPI take_mutex_and_end(void* mutex) {
  WaitForSingleObject(static_cast<HANDLE>(mutex), INFINITE);
  return 0;  // ends while holding it: the mutex is abandoned
}

DWORD WINAPI post_later(void* window) {
  Sleep(60);
  PostMessageA(static_cast<HWND>(window), WM_USER, 0, 0);
  return 0;
}

WIN_GROUP(waits) {
  HWND window = test_window();
  pump_messages();
  HANDLE idle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE ready = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  DWORD elapsed = 0;
  {
    Case c("no time and no handles returns at once, without looking at the queue");
    PostMessageA(window, WM_USER, 0, 0);
    SleepTime = 0;
    CHECK_EQ(vek_WaitForEvent(nullptr, 0, on_signalled, on_abandoned), 0u);
    CHECK_EQ(SleepTime, 30000);
    MSG message;
    CHECK(PeekMessageA(&message, window, WM_USER, WM_USER, PM_NOREMOVE));
  }
  {
    Case c("new input ends the wait; the pumped queue lets it time out");
    pump_messages();
    PostMessageA(window, WM_USER, 0, 0);
    SleepTime = 5000;
    const HANDLE handles[] = {idle};
    CHECK_EQ(timed_wait(handles, 1, &elapsed), 1u);
    CHECK(elapsed < 2000);
    CHECK_EQ(SleepTime, 30000);
    // The desktop may send the window messages of its own (activation, painting) at any
    // time, so a few tries: a queue that is seen as new input after pumping never times out.
    DWORD result = 0;
    for (int attempt = 0; attempt < 5 && result != WAIT_TIMEOUT; ++attempt) {
      pump_messages();
      SleepTime = 50;
      result = timed_wait(handles, 1, &elapsed);
    }
    CHECK_EQ(result, static_cast<DWORD>(WAIT_TIMEOUT));
    CHECK(elapsed >= 30 && elapsed < 3000);
    CHECK_EQ(signalled_with, -1);
  }
  {
    Case c("input posted during the wait");
    SleepTime = 10000;
    HANDLE poster = CreateThread(nullptr, 0, post_later, window, 0, nullptr);
    const HANDLE handles[] = {idle, idle};
    CHECK_EQ(timed_wait(handles, 2, &elapsed), 2u);
    CHECK(elapsed < 5000);
    WaitForSingleObject(poster, INFINITE);
    CloseHandle(poster);
    pump_messages();
  }
  {
    Case c("a signalled handle goes to the signal handler");
    SleepTime = 5000;
    const HANDLE handles[] = {idle, ready};
    CHECK_EQ(timed_wait(handles, 2, &elapsed), 1001u);
    CHECK_EQ(signalled_with, 1);
    CHECK_EQ(vek_WaitForEvent(handles, 2, nullptr, nullptr), 1u);  // no handler: the raw result
  }
  {
    Case c("an abandoned mutex goes to the abandon handler with 0x80 + its index");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    HANDLE owner = CreateThread(nullptr, 0, take_mutex_and_end, mutex, 0, nullptr);
    WaitForSingleObject(owner, INFINITE);
    CloseHandle(owner);
    SleepTime = 5000;
    const HANDLE handles[] = {idle, mutex};
    CHECK_EQ(timed_wait(handles, 2, &elapsed), 2000u + 0x81u);
    CHECK_EQ(abandoned_with, 0x81);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  }
  {
    Case c("negative time polls");
    SleepTime = -5;
    const HANDLE handles[] = {idle};
    CHECK_EQ(timed_wait(handles, 1, &elapsed), static_cast<DWORD>(WAIT_TIMEOUT));
    CHECK(elapsed < 1000);
    CHECK_EQ(SleepTime, 30000);
  }
  CloseHandle(idle);
  CloseHandle(ready);
}

}  // namespace
}  // namespace wintest
