// vek_ShowStarFill2: stars on a grid of columns and rows over an area that widens from the
// destination's centre to the whole destination rectangle.
#include "transitions/star_shape.h"
#include "zoruvu/transitions.h"

namespace {

// The area of one step: DestRect scaled about its centre by step / area_steps (64-bit
// products, truncated quotients), and DestRect itself from area_steps on.
RECT area_of_step(const RECT& d, DWORD area_steps, DWORD step) {
  if (step >= area_steps) return d;
  const int64_t cx = (int64_t{d.left} + d.right) / 2, cy = (int64_t{d.top} + d.bottom) / 2;
  const auto part = [&](int64_t length) { return length * step / area_steps; };
  return RECT{zoruvu::saturate_to_int32(cx - part(cx - d.left)),
              zoruvu::saturate_to_int32(cy - part(cy - d.top)),
              zoruvu::saturate_to_int32(cx + part(d.right - cx)),
              zoruvu::saturate_to_int32(cy + part(d.bottom - cy))};
}

// The spacing of n stars from the area's first pixel to its last, in single precision.
float spacing(int64_t extent, int n) {
  const float last = static_cast<float>(extent - 1);
  return n > 1 ? last / static_cast<float>(n - 1) : last;
}

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_ShowStarFill2(
    IDirectDrawSurface* dest_surface, const RECT* dest_rect, IDirectDrawClipper* clipper,
    int columns, int rows, int star_radius_x, int star_radius_y, IDirectDrawSurface* src_surface,
    const RECT* src_rect, DWORD area_steps, DWORD grow_steps, DWORD step) {
  using namespace zoruvu;
  if (!dest_surface || !dest_rect || !clipper || columns < 1 || rows < 1 || grow_steps == 0) {
    return;
  }
  StarList stars(int64_t{columns} * rows);
  if (!stars.ok()) return;
  const RECT a = area_of_step(*dest_rect, area_steps, step);
  const float sx = spacing(int64_t{a.right} - a.left, columns);
  const float sy = spacing(int64_t{a.bottom} - a.top, rows);
  if (sx == 0.0f || sy == 0.0f) return;  // an area one pixel wide or high
  const double rx = saturate_to_int32(int64_t{star_radius_x} * step / grow_steps);
  const double ry = saturate_to_int32(int64_t{star_radius_y} * step / grow_steps);
  const StarShape shape;
  for (int i = 0; i < rows; ++i) {
    const int32_t y = truncate_to_int32(static_cast<float>(a.top) + static_cast<float>(i) * sy);
    for (int j = 0; j < columns; ++j) {
      const int32_t x = truncate_to_int32(static_cast<float>(a.left) + static_cast<float>(j) * sx);
      stars.add(shape, x, y, rx, ry);
    }
  }
  reveal_through_stars(stars, dest_surface, dest_rect, clipper, src_surface, src_rect);
}
