// The geometry of a rotation: the box of the turned picture, clipped to the destination,
// and per row the span of columns that can map into the picture.
#pragma once

#include <cstdint>

#include "blit/rotate_nearest.h"

namespace zoruvu {

// Offsets relative to (DX, DY), both ends included.
struct RotatedBox {
  int64_t min_x, max_x, min_y, max_y;
  // Whether every magnitude involved stays below 2^30, so that a column span can be bounded
  // with a whole pixel to spare over the rounding error of the double mapping.
  bool spans_safe;
  // 1 / co and 1 / si (0 where co or si is 0), for the spans.
  double inverse_co, inverse_si;
};

struct ColumnSpan {
  int64_t first, last;  // empty when first > last
};

// The four corners (0, 0), (w, 0), (0, h), (w, h) turned with the forward mapping
//   x = cx + (px - cx) co + (py - cy) si,   y = cy - (px - cx) si + (py - cy) co
// and rounded by round_mapped(); the box spans their least and greatest values.
RotatedBox corner_box(const Rotation& r);

// Clips the box to a destination of width x height with the box's origin at (dx, dy);
// false when nothing of it is left.
bool clip_box(RotatedBox* box, int64_t dx, int64_t dy, int32_t width, int32_t height);

// The columns of rows j .. j + rows - 1 inside the box whose mapped point can lie in the
// picture: outside them the mapped x or y is off the picture by more than a pixel in each
// of those rows. The whole row of the box when spans are not safe to bound.
ColumnSpan mapped_columns(const Rotation& r, const RotatedBox& box, int64_t j, int rows = 1);

// Test and benchmark hooks: true keeps the rotation on the portable row mapping; the second
// keeps it off the AVX-512 kernel (on the AVX2 one where the processor has AVX2).
void force_portable_rotation(bool portable);
void force_avx2_rotation(bool avx2);

}  // namespace zoruvu
