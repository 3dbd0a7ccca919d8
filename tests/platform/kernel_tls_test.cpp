// Thread-local slots and the end-of-thread notification of registered modules.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Checks thread-local slots and the call that a registered module's entry gets when a thread ends.
// The slot tests allocate an index, store values from one or two threads and free it again. The
// module tests register record_detach, which runs outside the test body and appends what it saw to
// a shared list under a mutex; the test reads that list after the threads are joined. The fixture
// resets the platform around each test, but the list and the watched slot are globals that the
// test using them sets itself.
class TlsTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

TEST_F(TlsTest, SlotsHoldOneValuePerThread) {
  const DWORD slot = TlsAlloc();
  ASSERT_NE(slot, TLS_OUT_OF_INDEXES);
  // A slot that was never set reads null, which looks like failure. The 1234 must be replaced by
  // ERROR_SUCCESS, so callers can tell the two apart.
  SetLastError(1234);
  EXPECT_EQ(TlsGetValue(slot), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // NULL here is no failure

  int mine = 0, theirs = 0;
  ASSERT_TRUE(TlsSetValue(slot, &mine));
  // Starts with the main thread's value, so a null afterwards can only have been written by the
  // other thread's read.
  void* seen_by_other = &mine;
  std::thread other([&] {
    seen_by_other = TlsGetValue(slot);
    // Both threads now hold different values under one index; the main thread must still read its
    // own after the join.
    TlsSetValue(slot, &theirs);
  });
  other.join();
  EXPECT_EQ(seen_by_other, nullptr);
  EXPECT_EQ(TlsGetValue(slot), &mine);
  EXPECT_TRUE(TlsFree(slot));
}

TEST_F(TlsTest, ReallocatedSlotReadsNullEverywhere) {
  const DWORD slot = TlsAlloc();
  int value = 0;
  ASSERT_TRUE(TlsSetValue(slot, &value));
  ASSERT_TRUE(TlsFree(slot));
  const DWORD again = TlsAlloc();
  // ASSERT is needed here: only if the index is the same does the null read below show that the
  // old value did not survive TlsFree.
  ASSERT_EQ(again, slot);  // the lowest free index comes back
  EXPECT_EQ(TlsGetValue(again), nullptr);
  EXPECT_TRUE(TlsFree(again));
}

TEST_F(TlsTest, BadIndexesFail) {
  const DWORD slot = TlsAlloc();
  ASSERT_TRUE(TlsFree(slot));
  // Covers an index that was valid and has been freed, one far outside the range, and the value
  // TlsAlloc returns on failure.
  for (DWORD index : {slot, static_cast<DWORD>(5000), TLS_OUT_OF_INDEXES}) {
    SetLastError(0);
    EXPECT_EQ(TlsGetValue(index), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << index;
    EXPECT_FALSE(TlsSetValue(index, &index));
    EXPECT_FALSE(TlsFree(index));
  }
}

TEST_F(TlsTest, FaultMakesAllocationRunOut) {
  zp_fail_next(ZP_OP_TLS_ALLOC, 0, 1);
  EXPECT_EQ(TlsAlloc(), TLS_OUT_OF_INDEXES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  // The fault covered one call, so this one gets a slot.
  const DWORD slot = TlsAlloc();
  EXPECT_NE(slot, TLS_OUT_OF_INDEXES);
  TlsFree(slot);
}

// What the registered module's entry saw.
struct Detach {
  DWORD thread;
  DWORD reason;
  // Read while the notification runs, which shows whether the ending thread's slots still held
  // their values then.
  void* slot_value;
};

// Guards g_detaches, because record_detach adds to it from a notification and not from the test's
// own code.
std::mutex g_detach_mutex;
std::vector<Detach> g_detaches;
DWORD g_watched_slot = TLS_OUT_OF_INDEXES;

// Takes the place of a module's entry point. The thread id and slot value are taken inside the
// call, so they are those of the thread that runs the notification.
BOOL record_detach(HINSTANCE, DWORD reason, LPVOID) {
  std::lock_guard<std::mutex> lock(g_detach_mutex);
  g_detaches.push_back({GetCurrentThreadId(), reason, TlsGetValue(g_watched_slot)});
  return TRUE;
}

// The address of a static int serves as a unique handle; the tests use it only as a key.
HINSTANCE module_handle(int* tag) { return reinterpret_cast<HINSTANCE>(tag); }

// Takes a plain function pointer, so bodies cannot capture and work on globals or statics instead.
// The join ensures that id is written before it is returned and that threads from successive calls
// run one after another.
DWORD run_thread(void (*body)()) {
  DWORD id = 0;
  std::thread thread([&] {
    id = GetCurrentThreadId();
    body();
  });
  thread.join();
  return id;
}

TEST_F(TlsTest, ThreadsThatUsedSlotsDetachWithTheirValuesReadable) {
  // Static because the lambdas below capture nothing and still have to name block.
  static int tag, block;
  g_watched_slot = TlsAlloc();
  ASSERT_NE(g_watched_slot, TLS_OUT_OF_INDEXES);
  g_detaches.clear();
  ASSERT_TRUE(zp_register_module(module_handle(&tag), record_detach));

  const DWORD setter = run_thread([] { TlsSetValue(g_watched_slot, &block); });
  // Only reading a slot also counts as use: this thread is expected in the list, with a null
  // value.
  const DWORD getter = run_thread([] { (void)TlsGetValue(g_watched_slot); });
  run_thread([] {});  // never touches a slot
  run_thread([] {     // owns and releases a mutex only
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ReleaseMutex(mutex);
    CloseHandle(mutex);
  });

  // Five threads run in total, but one touches no slot, one uses just a mutex and one starts after
  // this line, so two records remain.
  zp_unregister_module(module_handle(&tag));
  run_thread([] { TlsSetValue(g_watched_slot, &block); });  // after unregistering

  std::lock_guard<std::mutex> lock(g_detach_mutex);
  // ASSERT protects the indexing below. The order is fixed because the setter was joined before
  // the getter started.
  ASSERT_EQ(g_detaches.size(), 2u);
  EXPECT_EQ(g_detaches[0].thread, setter);
  EXPECT_EQ(g_detaches[0].reason, static_cast<DWORD>(DLL_THREAD_DETACH));
  EXPECT_EQ(g_detaches[0].slot_value, &block);
  EXPECT_EQ(g_detaches[1].thread, getter);
  EXPECT_EQ(g_detaches[1].reason, static_cast<DWORD>(DLL_THREAD_DETACH));
  EXPECT_EQ(g_detaches[1].slot_value, nullptr);
  TlsFree(g_watched_slot);
}

TEST_F(TlsTest, ModuleRegistryIsBoundedAndKeyedByInstance) {
  static int tags[100];
  int registered = 0;
  // Stops at the first refusal, so registered ends as the number of places that were free. The
  // limit of 100 keeps the index inside tags if nothing is refused.
  while (registered < 100 && zp_register_module(module_handle(&tags[registered]), record_detach)) {
    ++registered;
  }
  EXPECT_LT(registered, 100);
  EXPECT_GT(registered, 4);
  // Registering an instance again replaces its entry instead of taking a new place.
  EXPECT_TRUE(zp_register_module(module_handle(&tags[0]), record_detach));
  // Gives back every place taken above, after which a new registration must work again. The
  // replacement of tags[0] took no extra place, so one call per instance is enough.
  for (int i = 0; i < registered; ++i) zp_unregister_module(module_handle(&tags[i]));
  EXPECT_TRUE(zp_register_module(module_handle(&tags[0]), record_detach));
  zp_unregister_module(module_handle(&tags[0]));
  // A module without an entry is refused even though places are free.
  EXPECT_FALSE(zp_register_module(module_handle(&tags[0]), nullptr));
}

}  // namespace
