/*
 * Computes where a turned picture lands and which picture pixel a destination offset shows.
 * turned_box() maps the picture's corners forward, turned_source() maps an offset back with the
 * opposite sine signs, and both share one rounding.
 */
#include "view/turned_geometry.h"

#include <algorithm>
#include <cmath>

namespace view {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The rotation's rounding: the first decimal decides, upwards from 5 (so every negative
// value rounds down).
int round_mapped(double v) {
  // 2.5 gives 25 tenths and rounds up to 3; 2.49 gives 24 and rounds to 2. For -2.7 the remainder
  // is -7, never 5 or more, so floor gives -3.
  const long long tenths = static_cast<long long>(v * 10);
  return static_cast<int>(tenths % 10 >= 5 ? std::ceil(v) : std::floor(v));
}

struct SinCos {
  double si, co;
};

SinCos sin_cos(const Turn& turn) {
  const double theta = turn.degrees * kRadiansPerDegree;
  return {std::sin(theta), std::cos(theta)};
}

}  // namespace

RECT turned_box(const Turn& turn) {
  const SinCos t = sin_cos(turn);
  const double cx = turn.pivot_x, cy = turn.pivot_y;
  const int corners[4][2] = {{0, 0}, {turn.width, 0}, {0, turn.height}, {turn.width, turn.height}};
  RECT box = {0, 0, 0, 0};
  for (int c = 0; c < 4; ++c) {
    const double px = corners[c][0], py = corners[c][1];
    const int x = round_mapped(cx + (px - cx) * t.co + (py - cy) * t.si);
    const int y = round_mapped(cy - (px - cx) * t.si + (py - cy) * t.co);
    if (c == 0) {
      // The first corner seeds the box; starting from zeros would wrongly pull offset (0, 0) into
      // every result.
      box = {x, y, x + 1, y + 1};
    } else {
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
             std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    }
  }
  return box;
}

bool turned_source(const Turn& turn, int i, int j, POINT* source) {
  const SinCos t = sin_cos(turn);
  const double cx = turn.pivot_x, cy = turn.pivot_y;
  const int sx = round_mapped(cx + (i - cx) * t.co - (j - cy) * t.si);
  if (sx < 0 || sx >= turn.width) return false;
  const int sy = round_mapped(cy + (j - cy) * t.co + (i - cx) * t.si);
  if (sy < 0 || sy >= turn.height) return false;
  *source = {sx, sy};
  return true;
}

}  // namespace view
