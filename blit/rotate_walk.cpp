// The rotation's box, its clipping, and the per-row column spans.
#include "blit/rotate_walk.h"

#include <algorithm>
#include <cmath>

namespace zoruvu {
namespace {

constexpr double kSafeMagnitude = 1073741824.0;  // 2^30

// The columns i of the box where a + slope * i can lie in [lo, hi], widened by two columns
// on each side; inverse is 1 / slope. The product by the reciprocal is off the quotient by
// far less than a column (below 2^-20 while the values stay below 2^30), and truncation
// moves an end by less than one column, so the widening keeps every such column.
ColumnSpan solve(double a, double slope, double inverse, double lo, double hi, int64_t first, int64_t last) {
  if (slope == 0.0) return (a >= lo && a <= hi) ? ColumnSpan{first, last} : ColumnSpan{1, 0};
  double from = (lo - a) * inverse, to = (hi - a) * inverse;
  if (from > to) std::swap(from, to);
  const double f = static_cast<double>(first), l = static_cast<double>(last);
  if (to < f - 3.0 || from > l + 3.0) return {1, 0};
  // Both ends now lie near the box or are cut to it before they are converted.
  const int64_t begin = static_cast<int64_t>(std::max(from, f - 4.0)) - 2;
  const int64_t end = static_cast<int64_t>(std::min(to, l + 4.0)) + 2;
  return {std::max(begin, first), std::min(end, last)};
}

}  // namespace

RotatedBox corner_box(const Rotation& r) {
  const double corners[4][2] = {{0, 0}, {static_cast<double>(r.w), 0},
                                {0, static_cast<double>(r.h)},
                                {static_cast<double>(r.w), static_cast<double>(r.h)}};
  RotatedBox box{INT64_MAX, INT64_MIN, INT64_MAX, INT64_MIN, false, 0.0, 0.0};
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
  box.inverse_co = r.co != 0.0 ? 1.0 / r.co : 0.0;
  box.inverse_si = r.si != 0.0 ? 1.0 / r.si : 0.0;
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

ColumnSpan mapped_columns(const Rotation& r, const RotatedBox& box, int64_t j, int rows) {
  if (!box.spans_safe) return {box.min_x, box.max_x};
  // px(i) = cx + (i - cx) co - (j - cy) si = (cx - cx co - (j - cy) si) + co i, and
  // py(i) = cy + (j - cy) co + (i - cx) si = (cy + (j - cy) co - cx si) + si i. Each
  // further row moves px by -si and py by co, so the bounds widen by as much.
  const double dj = static_cast<double>(j) - r.cy;
  const double more = static_cast<double>(rows - 1);
  const double wx = more * std::fabs(r.si), wy = more * std::fabs(r.co);
  const ColumnSpan x = solve(r.cx - r.cx * r.co - dj * r.si, r.co, box.inverse_co, -1.0 - wx, r.w + 1.0 + wx,
                             box.min_x, box.max_x);
  if (x.first > x.last) return x;
  return solve(r.cy + dj * r.co - r.cx * r.si, r.si, box.inverse_si, -1.0 - wy, r.h + 1.0 + wy, x.first, x.last);
}

}  // namespace zoruvu
