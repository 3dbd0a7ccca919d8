// Polygon and Polyline: filled and outlined shapes of straight sides, and the DC's polygon
// fill mode.
#include <vector>

#include "gdi/drawing.h"
#include "gdi/polygon_scan.h"

using namespace zp::gdi;

namespace {

// Points beyond GDI's coordinate space are not drawn (lines check it themselves).
constexpr LONG kLargestCoordinate = (LONG{1} << 27) - 1;

bool in_space(const POINT* points, int count) {
  for (int i = 0; i < count; ++i) {
    if (points[i].x < -kLargestCoordinate || points[i].x > kLargestCoordinate ||
        points[i].y < -kLargestCoordinate || points[i].y > kLargestCoordinate)
      return false;
  }
  return true;
}

}  // namespace

extern "C" {

// The inside first, in the brush by the fill mode (the pixels whose centres are inside, as
// a polygon region holds them), then the sides in the pen, closing back to the first point.
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count) {
  auto dc = find_dc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (!dc->can_draw() || !in_space(points, count)) return TRUE;
  const Ink ink = current_ink(*dc);
  if (ink.brush_paints) {
    std::vector<pixman_box32_t> boxes;
    const INT counts[1] = {count};
    if (scan_polygons(points, counts, 1, dc->poly_fill_mode, boxes)) {
      for (const pixman_box32_t& b : boxes)
        fill_box(*dc, ink.format.bits_per_pixel, b.x1, b.y1, b.x2, b.y2, ink.brush_pixel);
    }
  }
  for (int i = 0; i < count; ++i) stroke_line(*dc, ink, points[i], points[(i + 1) % count]);
  return TRUE;
}

// Lines from each point to the next; the last point is left out, as LineTo leaves out its
// end. The current position is neither used nor moved.
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count) {
  auto dc = find_dc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (!dc->can_draw()) return TRUE;
  const Ink ink = current_ink(*dc);
  for (int i = 0; i + 1 < count; ++i) stroke_line(*dc, ink, points[i], points[i + 1]);
  return TRUE;
}

int WINAPI SetPolyFillMode(HDC hdc, int mode) {
  return exchange_mode<&DeviceContext::poly_fill_mode>(hdc, mode,
                       mode == ALTERNATE || mode == WINDING);
}

int WINAPI GetPolyFillMode(HDC hdc) { return read_mode<&DeviceContext::poly_fill_mode>(hdc); }

}  // extern "C"
