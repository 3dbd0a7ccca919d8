// The lock of a surface's opaque-run table. Keyed copies from one surface take it for the
// whole copy, so that one thread's rebuild is never read half done by another. Taken on
// every keyed copy and almost never contended, it is a flag with one atomic exchange to
// take and a plain release store to give back, where a mutex pays two atomic operations
// and two library calls; a thread that finds it taken yields until it is free.
#pragma once

#include <atomic>
#include <thread>

namespace zp::ddraw {

class RunTableLock {
 public:
  void lock() {
    while (taken_.exchange(true, std::memory_order_acquire)) {
      while (taken_.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
  }
  void unlock() { taken_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> taken_{false};
};

}  // namespace zp::ddraw
