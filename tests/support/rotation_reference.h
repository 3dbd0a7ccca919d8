// The rotation as its rule states it, pixel by pixel, for the tests to compare with: every
// offset of the turned picture's corner box (the four corners mapped and rounded) mapped back
// into the picture with doubles, in the rule's order of operations, and rounded by the rule.
// Header-only, on the standard library alone, so that the Windows test program shares it;
// like the library, it is built without contracting multiplies and adds.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace zoruvu_test {

// R(v): t = v * 10 truncated toward zero; ceil(v) when t's remainder by 10 (with the sign
// of t) is 5 or more, else floor(v).
inline int64_t rounded_by_rule(double v) {
  const int64_t t = static_cast<int64_t>(v * 10.0);
  return static_cast<int64_t>(t % 10 >= 5 ? std::ceil(v) : std::floor(v));
}

// A turn by `degrees` about the picture point (cx, cy), drawn with the picture's origin at
// (dx, dy) of the destination; pixels equal to `key` are skipped (0xFFFFFFFF skips none
// that a 32-bit pixel can hold but all ones).
struct ReferenceTurn {
  int64_t cx, cy;
  uint32_t degrees;
  uint32_t key;
  int64_t dx, dy;
};

// `dst` (W x H pixels, row by row) after turning `src` (w x h) as `t` says.
inline std::vector<uint32_t> turned(std::vector<uint32_t> dst, int W, int H, const std::vector<uint32_t>& src,
                                    int w, int h, const ReferenceTurn& t) {
  const double theta = static_cast<double>(t.degrees) * 0.017453292519943295;
  const double si = std::sin(theta), co = std::cos(theta);
  const double cx = static_cast<double>(t.cx), cy = static_cast<double>(t.cy);
  int64_t min_x = INT64_MAX, max_x = INT64_MIN, min_y = INT64_MAX, max_y = INT64_MIN;
  for (const auto& [px, py] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) {
    const int64_t x = rounded_by_rule(cx + (px - cx) * co + (py - cy) * si);
    const int64_t y = rounded_by_rule(cy - (px - cx) * si + (py - cy) * co);
    min_x = std::min(min_x, x), max_x = std::max(max_x, x);
    min_y = std::min(min_y, y), max_y = std::max(max_y, y);
  }
  // The box cut to the destination.
  min_x = std::max(min_x, -t.dx), max_x = std::min(max_x, W - t.dx - 1);
  min_y = std::max(min_y, -t.dy), max_y = std::min(max_y, H - t.dy - 1);
  for (int64_t j = min_y; j <= max_y; ++j) {
    for (int64_t i = min_x; i <= max_x; ++i) {
      const int64_t sx = rounded_by_rule(cx + (i - cx) * co - (j - cy) * si);
      if (sx < 0 || sx >= w) continue;
      const int64_t sy = rounded_by_rule(cy + (j - cy) * co + (i - cx) * si);
      if (sy < 0 || sy >= h) continue;
      const uint32_t p = src[static_cast<size_t>(sy * w + sx)];
      if (p != t.key) dst[static_cast<size_t>((t.dy + j) * W + (t.dx + i))] = p;
    }
  }
  return dst;
}

}  // namespace zoruvu_test
