// Threads, critical sections and the Interlocked calls, against Win32's documentation: a
// thread's handle is signalled when it has ended, its exit code is its routine's result,
// the modules hear of its start and end, a critical section is recursive and excludes
// other threads, and each atomic call gives back the value Win32 says.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

class ThreadTest : public ::testing::Test {
 protected:
  // Resetting on both sides keeps the tests apart; gtest runs TearDown even when an ASSERT has
  // ended the test early.
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

// Belongs to the test and must outlive the thread, which works on it through a pointer. The plain
// members are set before CreateThread; those the routine writes while the test is looking are
// atomic.
struct Work {
  HANDLE go = nullptr;  // the routine waits for it, then returns `result`
  DWORD result = 0;
  std::atomic<DWORD> id{0};
  std::atomic<bool> ran{false};
};

DWORD WINAPI routine(LPVOID parameter) {
  Work& work = *static_cast<Work*>(parameter);
  // Stored before `ran`, so a test that has seen `ran` true can rely on the id.
  work.id = GetCurrentThreadId();
  work.ran = true;
  if (work.go) WaitForSingleObject(work.go, INFINITE);
  return work.result;
}

TEST_F(ThreadTest, HandleIsSignalledWithTheExitCodeWhenTheThreadEnds) {
  Work work;
  // Manual reset and not signalled: the thread stays in its routine until SetEvent below, so the
  // checks for a running thread do not depend on timing.
  work.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  work.result = 42;
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, routine, &work, 0, &id);
  ASSERT_NE(thread, nullptr);
  while (!work.ran) Sleep(1);
  EXPECT_EQ(work.id, id) << "the id CreateThread gave is the thread's own";
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // A timeout of 0 only polls the handle and returns at once.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  SetEvent(work.go);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  // Waiting does not use up a thread's signal, as it would with an auto-reset event.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "and stays signalled";
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
  CloseHandle(work.go);
}

TEST_F(ThreadTest, WaitsTakeSeveralThreadsAndMessagesTogether) {
  // Built at its final size: the atomics make Work impossible to move, and the threads keep
  // pointers to the elements.
  std::vector<Work> works(3);
  std::vector<HANDLE> threads;
  for (size_t i = 0; i < works.size(); ++i) {
    // Exit codes 1, 2 and 3 differ, so a code read from the wrong thread would show.
    works[i].result = static_cast<DWORD>(i + 1);
    threads.push_back(CreateThread(nullptr, 0, routine, &works[i], 0, nullptr));
    ASSERT_NE(threads.back(), nullptr);
  }
  EXPECT_EQ(WaitForMultipleObjects(3, threads.data(), TRUE, 5000), WAIT_OBJECT_0);
  for (size_t i = 0; i < threads.size(); ++i) {
    DWORD code = 0;
    GetExitCodeThread(threads[i], &code);
    EXPECT_EQ(code, i + 1);
  }
  // That thread has already ended, so its index, 0, is the answer. With one handle, WAIT_OBJECT_0
  // + 1 would mean that a message had arrived instead.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &threads[1], FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 0);
  for (HANDLE t : threads) CloseHandle(t);
}

TEST_F(ThreadTest, CreateSuspendedStartsAtResumeThread) {
  Work work;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, routine, &work, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(thread, nullptr);
  // `go` is null here, so a thread that started too soon would have set `ran` and ended within
  // this time.
  Sleep(30);
  EXPECT_FALSE(work.ran) << "not before it is resumed";
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // ResumeThread gives the suspend count from before the call: 1 for a thread created suspended, 0
  // for one that was not suspended, and -1 on failure.
  EXPECT_EQ(ResumeThread(thread), 1u) << "the count before";
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(work.ran);
  EXPECT_EQ(ResumeThread(thread), 0u) << "a thread that is not suspended";
  CloseHandle(thread);
}

TEST_F(ThreadTest, FailuresSayWhy) {
  SetLastError(0);
  EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD code = 0;
  // A valid handle of another kind and a null handle must fail alike. The cast gives both list
  // elements the type HANDLE, which the deduced list needs.
  for (HANDLE not_a_thread : {event, static_cast<HANDLE>(nullptr)}) {
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(not_a_thread, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ResumeThread(not_a_thread), static_cast<DWORD>(-1));
  }
  CloseHandle(event);
}

// The modules hear DLL_THREAD_ATTACH on the thread before its routine and DLL_THREAD_DETACH
// after it, before its handle is signalled; a mutex it still holds is abandoned by then.
std::atomic<int> g_attached{0}, g_detached{0};
// The thread that last heard DLL_THREAD_ATTACH, to compare with the id from CreateThread.
std::atomic<DWORD> g_attached_on{0};
// Runs on the thread that starts or ends, hence the atomic globals. The comma puts both the count
// and the id under the one `if`.
BOOL record_reason(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_THREAD_ATTACH) ++g_attached, g_attached_on = GetCurrentThreadId();
  if (reason == DLL_THREAD_DETACH) ++g_detached;
  return TRUE;
}

// Ends while still owning the mutex, which is what abandons it. The exit code carries the number
// of attaches seen from inside the routine, so 1 proves that the module was told first.
DWORD WINAPI take_mutex(LPVOID mutex) {
  WaitForSingleObject(static_cast<HANDLE>(mutex), INFINITE);
  return g_attached.load();
}

TEST_F(ThreadTest, ModulesHearOfTheStartAndTheEnd) {
  // The address of a global serves as a module handle that nothing else will have.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(&g_attached);
  ASSERT_TRUE(zp_register_module(module, record_reason));
  // Cleared after registering, so only what the new thread causes is counted.
  g_attached = g_detached = 0;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
  DWORD id = 0;
  HANDLE thread = CreateThread(nullptr, 0, take_mutex, mutex, 0, &id);
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(g_detached, 1) << "before the handle was signalled";
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 1u) << "attached before the routine ran";
  EXPECT_EQ(g_attached_on, id) << "on the thread itself";
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED) << "its mutex was abandoned";
  // WAIT_ABANDONED still makes the waiting thread the owner, so the mutex has to be released.
  ReleaseMutex(mutex);
  zp_unregister_module(module);
  CloseHandle(thread);
  CloseHandle(mutex);
}

// ---- Critical sections --------------------------------------------------------------------

struct Shared {
  // Set up and deleted by the test, around the life of the threads; they only enter and leave it.
  CRITICAL_SECTION section;
  long long counter = 0;  // only ever touched inside the section
  int rounds = 0;
};

DWORD WINAPI count_inside(LPVOID parameter) {
  Shared& shared = *static_cast<Shared*>(parameter);
  for (int i = 0; i < shared.rounds; ++i) {
    EnterCriticalSection(&shared.section);
    EnterCriticalSection(&shared.section);  // again: it is recursive
    // A plain addition on an ordinary variable: two threads inside at once would lose counts and
    // the total would fall short.
    ++shared.counter;
    // The first leave only undoes the second enter; the section is free for others after the next
    // one.
    LeaveCriticalSection(&shared.section);
    LeaveCriticalSection(&shared.section);
  }
  return 0;
}

// Does not leave the section when it gets it, so the thread ends as its owner.
DWORD WINAPI try_section(LPVOID parameter) {
  return TryEnterCriticalSection(static_cast<LPCRITICAL_SECTION>(parameter)) ? 1 : 0;
}

// The try has to come from another thread, as the owner's own try would succeed by recursion.
// Gives 1 if that thread got the section, which then stays taken, and 0 if it was refused; 99
// would mean that the exit code could not be read.
DWORD tried_from_another_thread(LPCRITICAL_SECTION section) {
  HANDLE thread = CreateThread(nullptr, 0, try_section, section, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 99;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return code;
}

TEST_F(ThreadTest, CriticalSectionsAreRecursiveForTheirOwner) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section)) << "the owner takes it again";
  // One from EnterCriticalSection and one from the try.
  EXPECT_EQ(section.RecursionCount, 2);
  // The field has the type of a handle but holds the owner's thread id.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(section.OwningThread), GetCurrentThreadId());
  EXPECT_EQ(tried_from_another_thread(&section), 0u) << "held: no other thread gets it";
  LeaveCriticalSection(&section);
  EXPECT_EQ(tried_from_another_thread(&section), 0u) << "held once more";
  LeaveCriticalSection(&section);
  EXPECT_EQ(section.OwningThread, nullptr);
  EXPECT_EQ(tried_from_another_thread(&section), 1u) << "free";
  DeleteCriticalSection(&section);

  // A thread that ended holding a section leaves it taken, as in Win32; one that leaves
  // a section it does not own changes nothing.
  CRITICAL_SECTION held;
  InitializeCriticalSectionAndSpinCount(&held, 4000);
  ASSERT_EQ(tried_from_another_thread(&held), 1u);
  LeaveCriticalSection(&held);
  EXPECT_FALSE(TryEnterCriticalSection(&held));
  DeleteCriticalSection(&held);
}

TEST_F(ThreadTest, CriticalSectionsExcludeEachOther) {
  // Exclusion must hold both with no spinning before a wait and with a spin count.
  for (const DWORD spin : {0u, 4000u}) {
    Shared shared;
    shared.rounds = 20000;
    InitializeCriticalSectionAndSpinCount(&shared.section, spin);
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i) threads.push_back(CreateThread(nullptr, 0, count_inside, &shared, 0, nullptr));
    EXPECT_EQ(WaitForMultipleObjects(4, threads.data(), TRUE, 60000), WAIT_OBJECT_0);
    EXPECT_EQ(shared.counter, 4 * 20000) << "spin " << spin;
    for (HANDLE t : threads) CloseHandle(t);
    DeleteCriticalSection(&shared.section);
  }
  // No initialising call is made: entering has to work on a record that is merely filled with
  // zeros.
  CRITICAL_SECTION zeroed{};  // all zeros: a free section
  EnterCriticalSection(&zeroed);
  LeaveCriticalSection(&zeroed);
  EXPECT_TRUE(TryEnterCriticalSection(&zeroed));
  LeaveCriticalSection(&zeroed);
}

// ---- Interlocked ---------------------------------------------------------------------------

TEST(Interlocked, EachCallGivesTheValueWin32Documents) {
  struct Case {
    const char* call;
    LONG start;
    // Lambdas without captures convert to this plain function pointer, so one table can hold calls
    // that take different arguments.
    LONG (*run)(LONG volatile*);
    // `result` is what the call returns and `after` what is left in the variable. Increment and
    // Decrement return the new value, the exchanging calls the old one: ExchangeAdd of -7 to 5
    // returns 5 and leaves -2.
    LONG result, after;
  };
  const Case cases[] = {
      {"Increment", 5, [](LONG volatile* v) { return InterlockedIncrement(v); }, 6, 6},
      {"Increment wraps", 0x7FFFFFFF, [](LONG volatile* v) { return InterlockedIncrement(v); },
       static_cast<LONG>(0x80000000u), static_cast<LONG>(0x80000000u)},
      {"Decrement", 5, [](LONG volatile* v) { return InterlockedDecrement(v); }, 4, 4},
      {"Decrement to zero", 1, [](LONG volatile* v) { return InterlockedDecrement(v); }, 0, 0},
      {"Exchange", 5, [](LONG volatile* v) { return InterlockedExchange(v, 9); }, 5, 9},
      {"CompareExchange, equal", 5, [](LONG volatile* v) { return InterlockedCompareExchange(v, 9, 5); }, 5, 9},
      {"CompareExchange, different", 5, [](LONG volatile* v) { return InterlockedCompareExchange(v, 9, 4); }, 5, 5},
      {"ExchangeAdd", 5, [](LONG volatile* v) { return InterlockedExchangeAdd(v, -7); }, 5, -2},
  };
  for (const Case& c : cases) {
    LONG value = c.start;
    EXPECT_EQ(c.run(&value), c.result) << c.call;
    EXPECT_EQ(value, c.after) << c.call;
  }
  int a = 0, b = 0;
  PVOID pointer = &a;
  EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
  EXPECT_EQ(pointer, &b);
  // The comparand is the last argument. The variable holds &b, not &a, so nothing is stored and
  // the current value comes back.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &a), &b) << "not equal: kept";
  EXPECT_EQ(pointer, &b);
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &a, &b), &b);
  EXPECT_EQ(pointer, &a);
}

// Adds 50000 and takes away 20000, a net 30000 for each thread, so a lost update in either call
// changes the total.
DWORD WINAPI increment_many(LPVOID parameter) {
  for (int i = 0; i < 50000; ++i) InterlockedIncrement(static_cast<LONG volatile*>(parameter));
  for (int i = 0; i < 20000; ++i) InterlockedExchangeAdd(static_cast<LONG volatile*>(parameter), -1);
  return 0;
}

TEST(Interlocked, NoIncrementIsLostBetweenThreads) {
  LONG value = 0;
  std::vector<HANDLE> threads;
  for (int i = 0; i < 4; ++i) threads.push_back(CreateThread(nullptr, 0, increment_many, &value, 0, nullptr));
  EXPECT_EQ(WaitForMultipleObjects(4, threads.data(), TRUE, 60000), WAIT_OBJECT_0);
  // Read as a plain variable, which is sound once the wait has shown that the four threads have
  // ended.
  EXPECT_EQ(value, 4 * 30000);
  for (HANDLE t : threads) CloseHandle(t);
}

}  // namespace
