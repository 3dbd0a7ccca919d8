// The large-block cache: a freed block comes back for the next request of its size, the
// cache keeps no more than its bounds and frees what lies idle, blocks never have two
// holders when threads share it, and surfaces made over reused blocks start black.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "ddraw_test_support.h"
#include "kernel/large_blocks.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

// Lets every cached block go idle, so that a test starts with none.
void empty_cache() {
  zp::advance_large_block_clock(zp::kIdleMilliseconds);
  ASSERT_EQ(zp::cached_large_blocks(), 0);
}

TEST(LargeBlocks, AFreedBlockComesBackForTheNextRequestOfItsSize) {
  empty_cache();
  void* block = zp::take_large_block(kMiB);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 64, 0u);
  zp::give_large_block(block, kMiB);
  EXPECT_EQ(zp::cached_large_blocks(), 1);
  void* larger = zp::take_large_block(2 * kMiB);
  EXPECT_NE(larger, block) << "a block of another size";
  void* again = zp::take_large_block(kMiB - 1000);  // the same whole granules
  EXPECT_EQ(again, block);
  EXPECT_EQ(zp::cached_large_blocks(), 0);
  std::memset(again, 1, kMiB - 1000);
  std::memset(larger, 2, 2 * kMiB);
  zp::give_large_block(again, kMiB - 1000);
  zp::give_large_block(larger, 2 * kMiB);
  empty_cache();
}

TEST(LargeBlocks, KeepsNoMoreThanItsBounds) {
  const struct {
    const char* name;
    size_t bytes;
    int given;
    int kept;
  } cases[] = {
      {"more blocks than slots", kMiB, 6, zp::kCachedBlocks},
      {"more bytes than the cache holds", 12 * kMiB, 3, 2},
      {"blocks the C library keeps well", zp::kSmallestCached - 1, 2, 0},
      {"blocks larger than the largest kept", zp::kLargestCached + 1, 1, 0},
  };
  for (const auto& c : cases) {
    empty_cache();
    std::vector<void*> blocks;
    for (int i = 0; i < c.given; ++i) blocks.push_back(zp::take_large_block(c.bytes));
    for (void* block : blocks) zp::give_large_block(block, c.bytes);
    EXPECT_EQ(zp::cached_large_blocks(), c.kept) << c.name;
  }
  empty_cache();
}

TEST(LargeBlocks, BlocksNobodyTakesAreFreedWhenIdle) {
  empty_cache();
  zp::give_large_block(zp::take_large_block(kMiB), kMiB);
  zp::advance_large_block_clock(zp::kIdleMilliseconds - 1);
  EXPECT_EQ(zp::cached_large_blocks(), 1);
  zp::advance_large_block_clock(1);
  EXPECT_EQ(zp::cached_large_blocks(), 0);
}

// Each holder fills its block with its own mark and checks it before giving it back: a
// block handed to two holders at once would show the other's mark.
TEST(LargeBlocks, ThreadsNeverShareABlock) {
  empty_cache();
  const size_t sizes[] = {kMiB / 2, kMiB, kMiB + kMiB / 2};
  std::vector<std::thread> threads;
  std::vector<int> clashes(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(static_cast<uint32_t>(t));
      for (int i = 0; i < 300; ++i) {
        const size_t bytes = sizes[random() % 3];
        auto* block = static_cast<uint8_t*>(zp::take_large_block(bytes));
        const uint8_t mark = static_cast<uint8_t>(t * 64 + i % 64);
        std::memset(block, mark, bytes);
        for (size_t at = 0; at < bytes; at += 4096) clashes[t] += block[at] != mark;
        zp::give_large_block(block, bytes);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(clashes[t], 0) << "thread " << t;
  EXPECT_LE(zp::cached_large_blocks(), zp::kCachedBlocks);
  empty_cache();
}

class LargeBlockSurfaces : public ddraw_test::DdrawTest {};

// A surface made over the block of one that was drawn on still starts black, row padding
// included.
TEST_F(LargeBlockSurfaces, StartBlackOverAReusedBlock) {
  normal_mode();
  for (const ddraw_test::Format& format : ddraw_test::kAllFormats) {
    empty_cache();
    const LONG width = 641, height = 480;  // odd: padded rows at 8, 16 and 24 bits
    IDirectDrawSurface* first = offscreen(width, height, DDSCAPS_SYSTEMMEMORY, &format);
    {
      ddraw_test::Pixels pixels(first);
      ASSERT_TRUE(pixels.ok());
      std::memset(pixels.at(0, 0), 0xA5, static_cast<size_t>(pixels.desc().lPitch) * height);
    }
    release_surfaces();
    ASSERT_EQ(zp::cached_large_blocks(), 1) << format.name;
    IDirectDrawSurface* second = offscreen(width, height, DDSCAPS_SYSTEMMEMORY, &format);
    EXPECT_EQ(zp::cached_large_blocks(), 0) << format.name << ": the block was taken again";
    {
      ddraw_test::Pixels pixels(second);
      ASSERT_TRUE(pixels.ok());
      const uint8_t* const bytes = pixels.at(0, 0);
      const size_t count = static_cast<size_t>(pixels.desc().lPitch) * height;
      size_t dirty = 0;
      for (size_t i = 0; i < count; ++i) dirty += bytes[i] != 0;
      EXPECT_EQ(dirty, 0u) << format.name;
    }
    release_surfaces();
  }
}

}  // namespace
