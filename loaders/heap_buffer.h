// A LibraryHeap block owned for the length of one call.
#pragma once

#include <cstddef>

#include "core/library_state.h"

namespace zoruvu {

template <class T = unsigned char>
class HeapBuffer {
 public:
  HeapBuffer() = default;
  // `bytes` zero-filled bytes; get() is null when the heap cannot supply them.
  explicit HeapBuffer(size_t bytes) : block_(static_cast<T*>(library_alloc(bytes))) {}
  ~HeapBuffer() { library_free(block_); }
  HeapBuffer(const HeapBuffer&) = delete;
  HeapBuffer& operator=(const HeapBuffer&) = delete;

  // Takes over a block of LibraryHeap.
  void reset(T* block) {
    library_free(block_);
    block_ = block;
  }
  // Hands the block over to the caller, who frees it with library_free.
  T* release() {
    T* block = block_;
    block_ = nullptr;
    return block;
  }
  T* get() const { return block_; }
  explicit operator bool() const { return block_ != nullptr; }

 private:
  T* block_ = nullptr;
};

}  // namespace zoruvu
