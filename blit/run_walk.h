// The geometry of the effect blits: which part of each opaque run, and which edge points,
// land on the destination.
//
// Picture point (px, py) lands at (px - window.left + dx, py - window.top + dy). The
// window is the rectangle of the picture being drawn: the whole plane for the
// whole-picture forms (so the run table's own order decides), Param3's rectangle for the
// _rc forms. Runs and edge points are in row order, so the walk stops at the first one at
// or below the window's bottom or the destination's last row. Every run consumes exactly
// its Length colour and weight entries, whether or not any of it is drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "zoruvu/picture.h"

namespace zoruvu {

struct Placement {
  int64_t left, top, right, bottom;  // picture window
  int64_t dx, dy;                    // destination of the window's top-left corner
  int64_t width, height;             // destination size
};

constexpr int64_t kUnbounded = int64_t{1} << 40;

inline Placement whole_picture_placement(int32_t dx, int32_t dy, int32_t width, int32_t height) {
  return Placement{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded, dx, dy, width, height};
}

inline Placement window_placement(const RECT& r, int32_t dx, int32_t dy, int32_t width,
                                  int32_t height) {
  return Placement{r.left, r.top, r.right, r.bottom, dx - int64_t{r.left}, dy - int64_t{r.top},
                   width, height};
}

// Calls draw(x, y, first, n) for each visible piece of a run: n > 0 pixels from
// destination (x, y) on, using entries first ... first + n - 1.
template <class Draw>
void walk_runs(const LineRun* lines, uint32_t count, const Placement& at, Draw&& draw) {
  uint64_t cursor = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const LineRun& run = lines[i];
    const uint64_t first = cursor;
    cursor += static_cast<uint32_t>(run.Length);
    if (run.Y >= at.bottom) return;
    if (run.Y < at.top) continue;
    const int64_t y = run.Y + at.dy;
    if (y >= at.height) return;
    if (y < 0) continue;
    const int64_t x = run.X + at.dx;
    const int64_t length = run.Length;
    // Most runs lie wholly inside the window and the destination.
    if (run.X >= at.left && run.X + length <= at.right && x >= 0 && x + length <= at.width) {
      if (length > 0) draw(x, y, first, static_cast<int>(length));
      continue;
    }
    // Columns of the run inside the window and inside the destination.
    const int64_t begin = std::max({int64_t{0}, at.left - run.X, -x});
    const int64_t end = std::min({int64_t{run.Length}, at.right - run.X, at.width - x});
    if (begin >= end) continue;
    draw(x + begin, y, first + begin, static_cast<int>(end - begin));
  }
}

// Calls draw(x, y, point) for each edge point that lands on the destination.
template <class Point, class Draw>
void walk_edge_points(const Point* points, uint32_t count, const Placement& at, Draw&& draw) {
  for (uint32_t i = 0; i < count; ++i) {
    const Point& e = points[i];
    if (e.Y >= at.bottom) return;
    if (e.Y < at.top || e.X < at.left || e.X >= at.right) continue;
    const int64_t y = e.Y + at.dy;
    if (y >= at.height) return;
    if (y < 0) continue;
    const int64_t x = e.X + at.dx;
    if (x < 0 || x >= at.width) continue;
    draw(x, y, e);
  }
}

}  // namespace zoruvu
