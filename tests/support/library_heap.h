// What the library holds in its private heap, for tests that check nothing is lost.
#pragma once

#include <cstddef>

namespace zoruvu_test {

// The number of blocks LibraryHeap has allocated now.
size_t library_heap_blocks();

// The same as a signed count, so that tests subtract counts freely.
inline long library_blocks() { return static_cast<long>(library_heap_blocks()); }

}  // namespace zoruvu_test
