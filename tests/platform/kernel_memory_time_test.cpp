// Global memory blocks, MulDiv's rounding and the tick counter.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Checks global memory through its lock, resize and free calls, then MulDiv against a table and
// the tick counters against a short sleep. Moveable blocks are reached through a handle that must
// be locked to get an address, while for a fixed block the two are the same value. Several calls
// use one return value for two outcomes, so the tests read the last error right after them. The
// fixture resets the platform around each memory test because one of them plans an allocation
// fault; the other two suites need no reset.
class GlobalMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

TEST_F(GlobalMemoryTest, MoveableBlockCountsItsLocks) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalSize(memory), 100u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(memory));
  ASSERT_NE(bytes, nullptr);
  EXPECT_NE(static_cast<void*>(bytes), memory);  // the handle is not the address
  for (int i = 0; i < 100; ++i) ASSERT_EQ(bytes[i], 0);
  EXPECT_EQ(GlobalHandle(bytes), memory);

  // A second lock gives the same address and raises the count to 2, so the first unlock returns
  // TRUE and the next one FALSE.
  EXPECT_EQ(GlobalLock(memory), bytes);
  EXPECT_TRUE(GlobalUnlock(memory));  // one lock left
  // FALSE from GlobalUnlock means either that the count reached zero or that the call failed. The
  // odd value 1234 proves that the call itself stores NO_ERROR in the first case.
  SetLastError(1234);
  EXPECT_FALSE(GlobalUnlock(memory));  // the last lock went
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
  // The count is already zero here, so the same FALSE now comes with ERROR_NOT_LOCKED.
  EXPECT_FALSE(GlobalUnlock(memory));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

  std::memcpy(GlobalLock(memory), "keep", 4);
  GlobalUnlock(memory);
  // An unlocked moveable block keeps its handle when resized, but its address may change. That is
  // why it is locked again before the bytes are read.
  EXPECT_EQ(GlobalReAlloc(memory, 5000, GMEM_ZEROINIT), memory);
  bytes = static_cast<unsigned char*>(GlobalLock(memory));
  EXPECT_EQ(std::memcmp(bytes, "keep", 4), 0);
  // Byte 4999 is the last of the part added by growing from 100 to 5000, and it is zero because of
  // GMEM_ZEROINIT.
  EXPECT_EQ(bytes[4999], 0);
  EXPECT_EQ(GlobalSize(memory), 5000u);
  GlobalUnlock(memory);

  // GlobalFree returns null on success and the handle itself on failure, the reverse of what most
  // handle calls suggest.
  EXPECT_EQ(GlobalFree(memory), nullptr);
  EXPECT_EQ(GlobalFree(memory), memory);  // already gone
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);
}

TEST_F(GlobalMemoryTest, FixedBlockIsItsOwnAddress) {
  // GPTR asks for a fixed and zeroed block, so the returned handle can be used directly as a
  // pointer, as the read of byte 15 does.
  HGLOBAL memory = GlobalAlloc(GPTR, 16);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalLock(memory), memory);
  EXPECT_EQ(static_cast<unsigned char*>(memory)[15], 0);
  EXPECT_EQ(GlobalHandle(memory), memory);
  EXPECT_FALSE(GlobalUnlock(memory));
  // A fixed block grows in place only when allowed to move.
  EXPECT_EQ(GlobalReAlloc(memory, 1 << 20, 0), nullptr);
  // Growth from 16 bytes to 1048576 may give a new address, so only the result is used from here
  // on. The refused call above left the old block valid for this one.
  HGLOBAL moved = GlobalReAlloc(memory, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), static_cast<SIZE_T>(1 << 20));
  EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST_F(GlobalMemoryTest, ZeroSizeMoveableBlockIsDiscarded) {
  // The handle exists without memory behind it: locking gives null although the allocation itself
  // succeeded. A later resize to 8 bytes supplies memory under the same handle.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GlobalLock(memory), nullptr);
  EXPECT_EQ(GlobalSize(memory), 0u);
  EXPECT_EQ(GlobalReAlloc(memory, 8, GMEM_MOVEABLE), memory);
  EXPECT_NE(GlobalLock(memory), nullptr);
  GlobalUnlock(memory);
  EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST_F(GlobalMemoryTest, FaultFailsTheAllocation) {
  // Fails only the next GlobalAlloc, so the identical call after it must succeed.
  zp_fail_next(ZP_OP_GLOBAL_ALLOC, 0, 1);
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 10), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 10);
  EXPECT_NE(memory, nullptr);
  GlobalFree(memory);
}

TEST(MulDivTest, RoundsHalvesAwayFromZeroAndReportsOverflow) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // Exact halves move away from zero: 5 * 1 / 2 = 2.5 gives 3 and -2.5 gives -3, while 100 * 96 /
  // 72 = 133.33 gives 133. A zero denominator or a result outside int gives -1, as with INT_MIN /
  // -1. The 65536 row needs a product of 2^32, so the multiplication has to be wider than 32 bits.
  const Case cases[] = {
      {10, 3, 2, 15},    {5, 1, 2, 3},      {-5, 1, 2, -3},   {5, -1, 2, -3},
      {5, 1, -2, -3},    {-5, -1, -2, -3},  {-5, -1, 2, 3},   {7, 1, 3, 2},
      {8, 1, 3, 3},      {-7, 1, 3, -2},    {-8, 1, 3, -3},   {3, 1, 2, 2},
      {1, 1, 3, 0},      {1, 1, 2, 1},      {0, 5, 7, 0},     {100, 96, 72, 133},
      {1, 1, 0, -1},     {0, 0, 0, -1},     {INT_MAX, 2, 1, -1},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {INT_MIN, 1, -1, -1},
      {65536, 65536, 65536, 65536},         {2000000000, 3, 4, 1500000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(TickCountTest, AdvancesWithSleep) {
  const DWORD before = GetTickCount();
  const ULONGLONG before64 = GetTickCount64();
  Sleep(30);
  // Unsigned subtraction stays right even if the 32-bit counter wraps between the two reads. The
  // bound is 29 rather than 30 to leave one millisecond for the counter's coarse steps.
  EXPECT_GE(GetTickCount() - before, 29u);
  EXPECT_GE(GetTickCount64() - before64, 29u);
  LARGE_INTEGER frequency, count;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  ASSERT_TRUE(QueryPerformanceCounter(&count));
  EXPECT_GT(frequency.QuadPart, 0);
}

}  // namespace
