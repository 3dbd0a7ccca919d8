/*
 * Counts LibraryHeap's allocated blocks by walking the heap from a zeroed entry, skipping entries
 * not marked busy.
 */
#include "support/library_heap.h"

#include <cstring>

#include "core/library_state.h"

namespace zoruvu_test {

size_t library_heap_blocks() {
  PROCESS_HEAP_ENTRY entry;
  std::memset(&entry, 0, sizeof entry);
  size_t blocks = 0;
  while (HeapWalk(LibraryHeap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++blocks;
  }
  return blocks;
}

}  // namespace zoruvu_test
