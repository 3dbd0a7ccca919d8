// Private heaps: zeroed blocks, ownership checks, size limits, destruction of everything
// still allocated, faults on demand and use from several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Checks the Win32 heap calls from the caller's side: block contents and sizes, which heap a block
// belongs to, limits, faults and use from several threads. Nearly every test creates its own heap
// and destroys it at the end. HeapDestroy releases what is still allocated, so tests may leave
// blocks behind, but neither the heap handle nor its blocks may be used as valid afterwards. The
// process heap is the exception: it cannot be destroyed, so its block is freed by hand.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override { zp_reset(); }
};

TEST_F(HeapTest, ZeroMemoryGivesZeroedBlocksOfTheAskedSize) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  // Dirty some memory first, so that a recycled block would show old bytes.
  for (int i = 0; i < 16; ++i) {
    // The same size as the zeroed request below, which makes reuse of this memory likely.
    void* dirty = HeapAlloc(heap, 0, 4096);
    std::memset(dirty, 0xAB, 4096);
    HeapFree(heap, 0, dirty);
  }
  auto* block = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 4096));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  EXPECT_EQ(HeapSize(heap, 0, block), 4096u);

  // Growing with HEAP_ZERO_MEMORY zeroes the new part and keeps the old.
  std::memset(block, 0x5A, 4096);
  // The block may move, so the result replaces the old pointer. Bytes 0 to 4095 are old and 4096
  // to 8191 new, which is why the checks sit on either side of that border.
  block = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, block, 8192));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[4095], 0x5A);
  for (int i = 4096; i < 8192; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  EXPECT_EQ(HeapSize(heap, 0, block), 8192u);

  // A request for no bytes still yields a real block, so null keeps its one meaning of failure.
  void* empty = HeapAlloc(heap, 0, 0);
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, empty), 0u);
  EXPECT_TRUE(HeapDestroy(heap));
}

// The walk visits each allocated block once, in address order, with its size, and ends
// with ERROR_NO_MORE_ITEMS; freed blocks are no longer visited.
TEST_F(HeapTest, WalkVisitsEveryAllocatedBlockOnce) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  auto walk = [&] {
    std::vector<std::pair<void*, DWORD>> seen;
    PROCESS_HEAP_ENTRY entry;
    // A zeroed entry starts the walk; after that, each call continues from what the last one left
    // in it.
    std::memset(&entry, 0, sizeof entry);
    while (HeapWalk(heap, &entry)) {
      EXPECT_EQ(entry.wFlags, PROCESS_HEAP_ENTRY_BUSY);
      seen.emplace_back(entry.lpData, entry.cbData);
    }
    // HeapWalk returns FALSE both at the end and on failure, and only the last error tells them
    // apart.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
    return seen;
  };
  EXPECT_TRUE(walk().empty());
  std::vector<std::pair<void*, DWORD>> blocks;
  // The block of 0 bytes counts as allocated, so the walk has to visit it as well.
  for (DWORD bytes : {24u, 0u, 300u, 7u}) blocks.emplace_back(HeapAlloc(heap, 0, bytes), bytes);
  // Pairs compare by address first, which gives the order the walk reports, whatever order the
  // heap handed the blocks out in.
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(walk(), blocks);
  // The second block by address, whichever size that is. Erasing it leaves the rest sorted for the
  // next comparison.
  ASSERT_TRUE(HeapFree(heap, 0, blocks[1].first));
  blocks.erase(blocks.begin() + 1);
  EXPECT_EQ(walk(), blocks);

  PROCESS_HEAP_ENTRY entry;
  std::memset(&entry, 0, sizeof entry);
  EXPECT_TRUE(HeapDestroy(heap));
  SetLastError(0);
  EXPECT_FALSE(HeapWalk(heap, &entry));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// Run under AddressSanitizer: a block left behind would be reported as a leak.
TEST_F(HeapTest, DestroyFreesEveryBlockStillAllocated) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  for (int i = 0; i < 1000; ++i) ASSERT_NE(HeapAlloc(heap, 0, 16 + i), nullptr);
  void* grown = HeapAlloc(heap, 0, 8);
  // The new address is not kept, so only the heap can release the grown block, even if it moved.
  ASSERT_NE(HeapReAlloc(heap, 0, grown, 100000), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));

  // The handle is gone.
  SetLastError(0);
  EXPECT_EQ(HeapAlloc(heap, 0, 16), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(HeapDestroy(heap));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(HeapTest, BlocksBelongToTheirOwnHeap) {
  HANDLE first = HeapCreate(0, 0, 0);
  HANDLE second = HeapCreate(0, 0, 0);
  void* block = HeapAlloc(second, 0, 64);
  ASSERT_NE(block, nullptr);

  SetLastError(0);
  EXPECT_FALSE(HeapFree(first, 0, block));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Failure is the largest SIZE_T and not 0, as 0 is the true size of an empty block.
  EXPECT_EQ(HeapSize(first, 0, block), static_cast<SIZE_T>(-1));
  EXPECT_EQ(HeapReAlloc(first, 0, block, 128), nullptr);

  EXPECT_EQ(HeapSize(second, 0, block), 64u);  // untouched in its own heap
  EXPECT_TRUE(HeapFree(second, 0, block));
  EXPECT_FALSE(HeapFree(second, 0, block));  // no double free
  // Freeing null succeeds and does nothing, unlike the repeated free above.
  EXPECT_TRUE(HeapFree(second, 0, nullptr));
  EXPECT_TRUE(HeapDestroy(first));
  EXPECT_TRUE(HeapDestroy(second));
}

TEST_F(HeapTest, FixedSizeHeapRefusesToGrowBeyondItsMaximum) {
  // A nonzero third argument caps the heap; the 0 used in other tests lets it grow.
  HANDLE heap = HeapCreate(0, 0, 4096);
  ASSERT_NE(heap, nullptr);
  void* large = HeapAlloc(heap, 0, 4000);
  ASSERT_NE(large, nullptr);
  SetLastError(0);
  // 4000 + 200 exceeds the maximum of 4096. Once the large block is freed, the same request fits.
  EXPECT_EQ(HeapAlloc(heap, 0, 200), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(HeapReAlloc(heap, 0, large, 5000), nullptr);
  EXPECT_EQ(HeapSize(heap, 0, large), 4000u);  // a failed grow keeps the block
  EXPECT_TRUE(HeapFree(heap, 0, large));
  EXPECT_NE(HeapAlloc(heap, 0, 200), nullptr);
  EXPECT_TRUE(HeapDestroy(heap));

  EXPECT_EQ(HeapCreate(0, 8192, 4096), nullptr);  // initial size beyond the maximum
}

TEST_F(HeapTest, HugeRequestFailsWithoutReachingTheSystem) {
  HANDLE heap = HeapCreate(0, 0, 0);
  // SIZE_T is unsigned, so -1 converts to its largest value, and half of that is still more than
  // can be supplied.
  EXPECT_EQ(HeapAlloc(heap, 0, static_cast<SIZE_T>(-1) / 2), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST_F(HeapTest, FaultsFailTheChosenCallsOnly) {
  // Counting is switched on before the first HeapCreate. The failed call counts too, hence the 2
  // below.
  zp_count_calls(1);
  zp_fail_next(ZP_OP_HEAP_CREATE, 0, 1);
  SetLastError(0);
  EXPECT_EQ(HeapCreate(0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(zp_call_count(ZP_OP_HEAP_CREATE), 2);

  // Lets two calls pass and then fails one, so the third allocation returns null and the fourth
  // works again.
  zp_fail_next(ZP_OP_HEAP_ALLOC, 2, 1);
  void* first = HeapAlloc(heap, 0, 8);
  void* second = HeapAlloc(heap, 0, 8);
  void* third = HeapAlloc(heap, 0, 8);
  void* fourth = HeapAlloc(heap, 0, 8);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);
  EXPECT_TRUE(HeapDestroy(heap));
}

TEST_F(HeapTest, ProcessHeapCannotBeDestroyed) {
  HANDLE heap = GetProcessHeap();
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(GetProcessHeap(), heap);
  void* block = HeapAlloc(heap, HEAP_ZERO_MEMORY, 32);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(HeapDestroy(heap));
  // Freeing the block after the refused HeapDestroy also shows that the heap is still usable.
  EXPECT_TRUE(HeapFree(heap, 0, block));
}

TEST_F(HeapTest, ManyThreadsShareOneHeap) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  constexpr int kThreads = 8;
  constexpr int kRounds = 3000;
  // One slot for each thread, so the threads write without a lock; the slots are read only after
  // every join.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([heap, t, &failures] {
      std::vector<unsigned char*> live;
      for (int round = 0; round < kRounds; ++round) {
        // Sizes run from 1 to 500 and differ between threads: thread 1 in round 20 gets 1 + (740 +
        // 11) % 500 = 252 bytes.
        const SIZE_T bytes = 1 + static_cast<SIZE_T>((round * 37 + t * 11) % 500);
        auto* block = static_cast<unsigned char*>(HeapAlloc(heap, 0, bytes));
        if (!block) {
          ++failures[t];
          continue;
        }
        // Filled with the thread's own number, so a write by another thread into this block shows
        // up as a different byte.
        std::memset(block, t, bytes);
        live.push_back(block);
        // From the 33rd live block on, each round frees one, so blocks stay in use for a while and
        // overlap with those of other threads.
        if (live.size() > 32) {  // free the oldest, checking nobody wrote into it
          unsigned char* old = live.front();
          live.erase(live.begin());
          const SIZE_T old_bytes = HeapSize(heap, 0, old);
          for (SIZE_T i = 0; i < old_bytes; ++i) {
            if (old[i] != t) ++failures[t];
          }
          if (!HeapFree(heap, 0, old)) ++failures[t];
        }
      }
      // The rest stays allocated for HeapDestroy.
    });
  }
  // All threads must be done before the counts are read and the heap they allocate from is
  // destroyed.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
  EXPECT_TRUE(HeapDestroy(heap));
}

}  // namespace
