#include "transitions/polygon_list.h"

#include <cstring>

#include "core/library_state.h"

namespace zoruvu {
namespace {

// A block of twice the old size (at least `least` items) holding the old items.
template <class T>
bool grow(T** items, size_t used, size_t* capacity, size_t least) {
  size_t next = *capacity ? *capacity * 2 : 64;
  while (next < least) next *= 2;
  T* block = static_cast<T*>(library_alloc(next * sizeof(T)));
  if (!block) return false;
  if (used) std::memcpy(block, *items, used * sizeof(T));
  library_free(*items);
  *items = block;
  *capacity = next;
  return true;
}

}  // namespace

bool PolygonList::reserve(size_t more_points) {
  if (point_count_ + more_points > point_capacity_ &&
      !grow(&points_, point_count_, &point_capacity_, point_count_ + more_points)) {
    return false;
  }
  return count_ < count_capacity_ || grow(&counts_, count_, &count_capacity_, count_ + 1);
}

bool PolygonList::add(const POINT* points, int n) {
  if (n <= 0 || !reserve(static_cast<size_t>(n))) return false;
  std::memcpy(points_ + point_count_, points, static_cast<size_t>(n) * sizeof(POINT));
  point_count_ += static_cast<size_t>(n);
  counts_[count_++] = n;
  return true;
}

bool PolygonList::add_rect(LONG left, LONG top, LONG right, LONG bottom, int winding) {
  // Up the left side and down the right one: the edge at `left` is crossed upwards (-1),
  // the one at `right` downwards (+1), so pixels between have winding number -1. The
  // other way round gives +1.
  const POINT minus[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  const POINT plus[4] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
  for (int k = 0; k < (winding < 0 ? -winding : winding); ++k) {
    if (!add(winding < 0 ? minus : plus, 4)) return false;
  }
  return true;
}

void PolygonList::release() {
  library_free(points_);
  library_free(counts_);
  points_ = nullptr;
  counts_ = nullptr;
  point_count_ = point_capacity_ = count_ = count_capacity_ = 0;
}

}  // namespace zoruvu
