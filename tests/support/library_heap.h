// What the library holds in its private heap, for tests that check nothing is lost.
#pragma once

#include <cstddef>

namespace zoruvu_test {

// The number of blocks LibraryHeap has allocated now.
size_t library_heap_blocks();

}  // namespace zoruvu_test
