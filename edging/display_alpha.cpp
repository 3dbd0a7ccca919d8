// Shows where a picture's edges are: every edge point painted in one colour.
#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "edging/edge_table.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

// Point coordinates are relative to the picture, so (x, y) is where its top-left corner falls on
// the painted surface. The sums are 64-bit, so an extreme offset cannot wrap back into view.
template <int Bytes, class Point>
void paint_edge_points(const LockedSurface& surface, const Point* points, uint32_t count,
                       int64_t x, int64_t y, uint32_t pixel) {
  for (uint32_t i = 0; i < count; ++i) {
    const int64_t py = y + points[i].Y;
    // Stopping here relies on points being in ascending Y order; a visible point stored after one
    // below the surface would be lost.
    if (py >= surface.height()) return;
    if (py < 0) continue;
    const int64_t px = x + points[i].X;
    if (px < 0 || px >= surface.width()) continue;
    PixelStorage<Bytes>::store(surface.row(static_cast<int32_t>(py)) + px * Bytes, pixel);
  }
}

// The record form follows the picture's surface, the pixel path the painted surface.
template <int Bytes>
void paint_table(const tag_vek_Picture& picture, EdgeForm form, const LockedSurface& surface,
                 int x, int y, uint32_t pixel) {
  // The generic lambda takes Point from the table's form, independently of Bytes, so a 16-bit
  // picture's records can be painted on a 32-bit surface.
  with_edge_table(picture, form, [&](const auto* points, uint32_t count) {
    paint_edge_points<Bytes>(surface, points, count, x, y, pixel);
  });
}

}  // namespace
}  // namespace zoruvu

void tag_vek_Picture::DisplayAlpha(IDirectDrawSurface* surface, int x, int y, DWORD colour) {
  if (!surface) return;
  const zoruvu::EdgeForm form = zoruvu::edge_form_of(Surface);
  zoruvu::LockedSurface lock(surface);
  if (!lock.ok()) return;
  // Converted once, with the painted surface's masks: on 5-6-5, green 128 gives 128 * 0x07E0 / 255
  // = 0x3F3, masked to 0x3E0.
  const uint32_t pixel =
      zoruvu::colorref_to_pixel(colour, lock.red_mask(), lock.green_mask(), lock.blue_mask());
  switch (lock.bits_per_pixel()) {
    case 16: zoruvu::paint_table<2>(*this, form, lock, x, y, pixel); break;
    case 24: zoruvu::paint_table<3>(*this, form, lock, x, y, pixel); break;
    case 32: zoruvu::paint_table<4>(*this, form, lock, x, y, pixel); break;
    default: break;
  }
}
