// Large blocks of memory (surface pixels, pictures decoded into a display's format) kept
// for reuse.
//
// A program that loads pictures one after another takes and frees blocks of the same few
// sizes, each one a megabyte or more. The C library hands such a block back to the system
// when it is freed (or when the top of its heap grows past its trimming threshold), and the
// next block of that size then costs a page fault for every page it touches: 300 for a
// 640 x 480 surface at 32 bits per pixel, more than the whole drawing of it. Here a freed
// block waits for the next request of about its size instead.
//
// Bounded: at most kCachedBlocks blocks of kCachedBytes in all are kept, and a block nobody
// took for kIdleMilliseconds is freed at the next request or release (the rest with the
// process). Thread-safe. Blocks are 64-byte aligned and not cleared.
#pragma once

#include <cstddef>

namespace zp {

inline constexpr size_t kSmallestCached = size_t{256} << 10;  // below this: the C library
inline constexpr size_t kCachedBytes = size_t{32} << 20;
inline constexpr size_t kLargestCached = kCachedBytes / 2;
inline constexpr int kCachedBlocks = 4;
inline constexpr unsigned kIdleMilliseconds = 2000;

// A block of at least `bytes` bytes, or null when the memory cannot be had.
void* take_large_block(size_t bytes);
// Gives back a block from take_large_block of the same `bytes` (null does nothing).
void give_large_block(void* block, size_t bytes);

// Tests: how many blocks wait for reuse (idle ones freed first), and the cache's clock moved
// on by `ms`, so that blocks go idle without waiting.
int cached_large_blocks();
void advance_large_block_clock(unsigned ms);

// A deleter for blocks held by a std::unique_ptr.
struct LargeBlockDeleter {
  size_t bytes = 0;
  void operator()(void* block) const { give_large_block(block, bytes); }
};

}  // namespace zp
