// Lines in the DC's pen, the end point left out: LineTo from the current position, and the
// sides of Polyline and Polygon.
#include <algorithm>
#include <cstdlib>

#include "gdi/drawing.h"

using namespace zp::gdi;

namespace {

// GDI's own coordinate space for lines: 28-bit signed values; within it the walk's
// products stay within 64 bits.
constexpr int64_t kLargestCoordinate = (int64_t{1} << 27) - 1;

bool in_coordinate_space(int64_t v) { return v >= -kLargestCoordinate && v <= kLargestCoordinate; }

// The steps i in [0, count) whose major coordinate start + step * i lies in [low, high).
void steps_inside(int64_t start, int64_t step, int64_t low, int64_t high, int64_t count,
                  int64_t* first, int64_t* end) {
  int64_t a, b;  // i in [a, b)
  if (step > 0) {
    a = low - start;
    b = high - start;
  } else {
    a = start - high + 1;
    b = start - low + 1;
  }
  *first = std::max<int64_t>(a, 0);
  *end = std::min<int64_t>(b, count);
}

// Calls `plot(x, y)` for the line's points from (x0, y0) on, `count` of them, those whose
// major coordinate lies in [low, high): along the major axis one step each, the minor
// coordinate the nearest to the true line, half steps rounded away from the start.
template <class Plot>
void walk_line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t count, int64_t low_x,
               int64_t high_x, int64_t low_y, int64_t high_y, Plot plot) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  const int64_t major = ax > ay ? ax : ay;
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  int64_t first, end;
  if (ax >= ay) steps_inside(x0, sx, low_x, high_x, count, &first, &end);
  else steps_inside(y0, sy, low_y, high_y, count, &first, &end);
  for (int64_t i = first; i < end; ++i) {
    if (major == 0) {
      plot(x0, y0);
      continue;
    }
    // i * minor / major, rounded half up: (2 i minor + major) / (2 major).
    if (ax >= ay) {
      plot(x0 + sx * i, y0 + sy * ((2 * i * ay + major) / (2 * major)));
    } else {
      plot(x0 + sx * ((2 * i * ax + major) / (2 * major)), y0 + sy * i);
    }
  }
}

}  // namespace

namespace zp::gdi {

void stroke_line(const DeviceContext& dc, const Ink& ink, POINT from, POINT to) {
  if (!dc.can_draw() || !ink.pen_draws) return;
  const int64_t x = to.x, y = to.y;
  if (!in_coordinate_space(from.x) || !in_coordinate_space(from.y) || !in_coordinate_space(x) ||
      !in_coordinate_space(y))
    return;
  const int bits = ink.format.bits_per_pixel;
  const int64_t steps = std::max(std::llabs(x - from.x), std::llabs(y - from.y));
  // Only the points whose pen can reach the DC's pixels are walked.
  const int64_t before = (ink.pen_width - 1) / 2, after = ink.pen_width - before;
  const int64_t low_x = -after, high_x = dc.memory.width + before;
  const int64_t low_y = -after, high_y = dc.memory.height + before;
  if (ink.pen_width == 1) {
    walk_line(from.x, from.y, x, y, steps, low_x, high_x, low_y, high_y,
              [&](int64_t px, int64_t py) { fill_span(dc, bits, py, px, px + 1, ink.pen_pixel); });
    return;
  }
  // A wide pen: a square of its width at each point, the end point included.
  walk_line(from.x, from.y, x, y, steps + 1, low_x, high_x, low_y, high_y,
            [&](int64_t px, int64_t py) {
              fill_box(dc, bits, px - before, py - before, px + after, py + after, ink.pen_pixel);
            });
}

}  // namespace zp::gdi

extern "C" BOOL WINAPI LineTo(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  const POINT from = dc->position;
  dc->position = POINT{x, y};
  if (dc->can_draw()) stroke_line(*dc, current_ink(*dc), from, POINT{x, y});
  return TRUE;
}
