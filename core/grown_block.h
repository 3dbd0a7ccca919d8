// Blocks that grow as a derived form of a host table is made (the span plans, the edge span
// forms): kept between calls and reused, so that a form made again rarely allocates.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace zoruvu {

// Grows *items to hold `wanted`, doubling from 64; false when memory runs out or the count
// would pass half of 32 bits (the block is then left as it was).
template <class T>
bool reserve(T** items, uint32_t* capacity, uint64_t wanted) {
  if (wanted <= *capacity) return true;
  if (wanted > UINT32_MAX / 2) return false;
  uint64_t grown = *capacity ? 2 * uint64_t{*capacity} : 64;
  while (grown < wanted) grown *= 2;
  void* more = std::realloc(*items, static_cast<size_t>(grown) * sizeof(T));
  if (!more) return false;
  *items = static_cast<T*>(more);
  *capacity = static_cast<uint32_t>(grown);
  return true;
}

}  // namespace zoruvu
