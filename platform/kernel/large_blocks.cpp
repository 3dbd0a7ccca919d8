/*
 * Keeps freed large blocks in a small table so that the next request of about the same size can
 * reuse one. take_large_block and give_large_block both derive a capacity from the caller's byte
 * count, so the two counts must agree for a block to be filed under its real size. Sizes outside
 * the cached range go straight to the aligned operator new and delete. Idle blocks are dropped in
 * the course of taking, keeping or counting, under one mutex; no timer runs.
 */
#include "kernel/large_blocks.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <new>


#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define ZP_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ZP_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ZP_POISON(block, bytes) static_cast<void>(0)
#define ZP_UNPOISON(block, bytes) static_cast<void>(0)
#endif

namespace zp {
namespace {

constexpr std::align_val_t kAlignment{64};
constexpr size_t kGranule = size_t{64} << 10;

// What a block of `bytes` really holds: cached sizes are whole granules, so that pictures
// of nearly the same size share blocks.
size_t capacity_for(size_t bytes) {
  if (bytes < kSmallestCached || bytes > kLargestCached) return bytes;
  // 300 KB becomes 5 granules, 320 KB. The largest cached size is itself a whole number of
  // granules, so rounding does not push a block out of the cached range.
  return (bytes + kGranule - 1) / kGranule * kGranule;
}

bool cacheable(size_t capacity) { return capacity >= kSmallestCached && capacity <= kLargestCached; }

std::atomic<uint64_t> g_clock_offset_ms{0};

uint64_t now_ms() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count()) +
         g_clock_offset_ms.load(std::memory_order_relaxed);
}

struct Cached {
  void* block = nullptr;
  size_t capacity = 0;
  uint64_t since_ms = 0;
};

class Cache {
 public:
  void* take(size_t capacity) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Idle blocks go first, so one of the right size that has waited too long is freed rather than
    // reused.
    drop_idle(now_ms());
    for (Cached& c : slots_) {
      if (c.block && c.capacity == capacity) {
        void* block = c.block;
        c = Cached{};
        ZP_UNPOISON(block, capacity);
        return block;
      }
    }
    return nullptr;
  }

  // False when there is no room: the caller frees the block.
  bool keep(void* block, size_t capacity) {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t now = now_ms();
    drop_idle(now);
    size_t kept = 0;
    for (const Cached& c : slots_) kept += c.capacity;
    // Empty slots count 0. Two blocks of 16 MB fill the 32 MB, and a third is refused.
    if (kept + capacity > kCachedBytes) return false;
    for (Cached& c : slots_) {
      if (!c.block) {
        // Under AddressSanitizer a cached block is poisoned, so that a late use of it is reported;
        // take and free_slot lift this before the memory is reused or deleted.
        ZP_POISON(block, capacity);
        c = Cached{block, capacity, now};
        return true;
      }
    }
    return false;
  }

  int count() {
    std::lock_guard<std::mutex> lock(mutex_);
    drop_idle(now_ms());
    int n = 0;
    for (const Cached& c : slots_) n += c.block != nullptr;
    return n;
  }

 private:
  void drop_idle(uint64_t now) {
    for (Cached& c : slots_)
      if (c.block && now - c.since_ms >= kIdleMilliseconds) free_slot(c);
  }
  static void free_slot(Cached& c) {
    if (!c.block) return;
    ZP_UNPOISON(c.block, c.capacity);
    ::operator delete(c.block, kAlignment);
    c = Cached{};
  }

  std::mutex mutex_;
  std::array<Cached, kCachedBlocks> slots_{};
};

// Never destroyed: surfaces may be freed by other objects' destructors at exit.
Cache& cache() {
  static Cache* blocks = new Cache;
  return *blocks;
}

}  // namespace

void* take_large_block(size_t bytes) {
  const size_t capacity = capacity_for(bytes);
  if (cacheable(capacity)) {
    if (void* block = cache().take(capacity)) return block;
  }
  return ::operator new(capacity, kAlignment, std::nothrow);
}

void give_large_block(void* block, size_t bytes) {
  if (!block) return;
  const size_t capacity = capacity_for(bytes);
  if (cacheable(capacity) && cache().keep(block, capacity)) return;
  ::operator delete(block, kAlignment);
}

int cached_large_blocks() { return cache().count(); }

void advance_large_block_clock(unsigned ms) { g_clock_offset_ms.fetch_add(ms, std::memory_order_relaxed); }

}  // namespace zp
