// A point list and a count list for CreatePolyPolygonRgn that grow as polygons are added,
// in blocks of the library heap.
#pragma once

#include <cstddef>

#include "zoruvu/win32.h"

namespace zoruvu {

class PolygonList {
 public:
  PolygonList() = default;
  ~PolygonList() { release(); }
  PolygonList(const PolygonList&) = delete;
  PolygonList& operator=(const PolygonList&) = delete;

  // Each returns false, and keeps what the list held, when the heap has no room.
  bool add(const POINT* points, int n);
  // The rectangle [left, right) x [top, bottom) as |winding| polygons, each of winding
  // number +1 or -1 (the sign of `winding`) inside it under the WINDING rule.
  bool add_rect(LONG left, LONG top, LONG right, LONG bottom, int winding);

  int count() const { return static_cast<int>(count_); }
  const POINT* points() const { return points_; }
  const INT* counts() const { return counts_; }
  void release();

 private:
  bool reserve(size_t more_points);

  POINT* points_ = nullptr;
  INT* counts_ = nullptr;
  size_t point_count_ = 0, point_capacity_ = 0;
  size_t count_ = 0, count_capacity_ = 0;
};

}  // namespace zoruvu
