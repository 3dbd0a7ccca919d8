// The rotation's box, its clipping, and the per-row column spans.
#include "blit/rotate_walk.h"

#include <algorithm>
#include <cmath>

namespace zoruvu {
namespace {

constexpr double kSafeMagnitude = 1073741824.0;  // 2^30

// The columns i of the box where a + slope * i lies in [lo, hi], as a closed interval
// widened by one column on each side.
ColumnSpan solve(double a, double slope, double lo, double hi, int64_t first, int64_t last) {
  if (slope == 0.0) return (a >= lo && a <= hi) ? ColumnSpan{first, last} : ColumnSpan{1, 0};
  double from = (lo - a) / slope, to = (hi - a) / slope;
  if (from > to) std::swap(from, to);
  from = std::floor(from) - 1.0;
  to = std::ceil(to) + 1.0;
  const double f = static_cast<double>(first), l = static_cast<double>(last);
  if (to < f || from > l) return {1, 0};
  return {from <= f ? first : static_cast<int64_t>(from), to >= l ? last : static_cast<int64_t>(to)};
}

}  // namespace

RotatedBox corner_box(const Rotation& r) {
  const double corners[4][2] = {{0, 0}, {static_cast<double>(r.w), 0},
                                {0, static_cast<double>(r.h)},
                                {static_cast<double>(r.w), static_cast<double>(r.h)}};
  RotatedBox box{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN, false};
  for (const auto& c : corners) {
    const double ox = c[0] - r.cx, oy = c[1] - r.cy;
    const int64_t x = round_mapped(r.cx + ox * r.co + oy * r.si);
    const int64_t y = round_mapped(r.cy - ox * r.si + oy * r.co);
    box.min_x = std::min(box.min_x, x);
    box.max_x = std::max(box.max_x, x);
    box.min_y = std::min(box.min_y, y);
    box.max_y = std::max(box.max_y, y);
  }
  box.spans_safe = std::fabs(r.cx) < kSafeMagnitude && std::fabs(r.cy) < kSafeMagnitude &&
                   r.w < kSafeMagnitude && r.h < kSafeMagnitude;
  return box;
}

bool clip_box(RotatedBox* box, int64_t dx, int64_t dy, int32_t width, int32_t height) {
  if (dx + box->min_x < 0) box->min_x = -dx;
  if (dx + box->max_x >= width) box->max_x = width - dx - 1;
  if (dy + box->min_y < 0) box->min_y = -dy;
  if (dy + box->max_y >= height) box->max_y = height - dy - 1;
  if (box->min_x > box->max_x || box->min_y > box->max_y) return false;
  const auto small = [](int64_t v) { return v > -(int64_t{1} << 30) && v < (int64_t{1} << 30); };
  box->spans_safe = box->spans_safe && small(box->min_x) && small(box->max_x) &&
                    small(box->min_y) && small(box->max_y);
  return true;
}

ColumnSpan mapped_columns(const Rotation& r, const RotatedBox& box, int64_t j) {
  if (!box.spans_safe) return {box.min_x, box.max_x};
  // px(i) = cx + (i - cx) co - (j - cy) si = (cx - cx co - (j - cy) si) + co i, and
  // py(i) = cy + (j - cy) co + (i - cx) si = (cy + (j - cy) co - cx si) + si i.
  const double dj = static_cast<double>(j) - r.cy;
  const ColumnSpan x = solve(r.cx - r.cx * r.co - dj * r.si, r.co, -1.0, r.w + 1.0, box.min_x,
                             box.max_x);
  if (x.first > x.last) return x;
  const ColumnSpan y = solve(r.cy + dj * r.co - r.cx * r.si, r.si, -1.0, r.h + 1.0, x.first,
                             x.last);
  return y;
}

}  // namespace zoruvu
