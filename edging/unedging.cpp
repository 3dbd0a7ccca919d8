// Undoing the edging: every edge point's colour goes back into the picture's surface and
// the table is dropped.
#include "core/library_state.h"
#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "edging/edge_table.h"
#include "pictures/surface_pixel.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

// Writes R | G | B of each record at (X, Y). Records off the surface (a hand-made table may
// hold them) are passed over: nothing is written outside the surface.
template <int Bytes, class Point>
void restore_edge_pixels(const LockedSurface& surface, const Point* points, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    const Point& p = points[i];
    if (!contains(surface, p.X, p.Y)) continue;
    std::byte* pixel = surface.row(p.Y) + static_cast<ptrdiff_t>(p.X) * Bytes;
    PixelStorage<Bytes>::store(pixel, static_cast<uint32_t>(p.R | p.G | p.B));
  }
}

}  // namespace
}  // namespace zoruvu

void tag_vek_Picture::UnEdgingScan() {
  if (!Surface) return;
  if (Edges) {
    zoruvu::LockedSurface lock(Surface);
    // A failed lock keeps the table, so the edging can still be undone later.
    if (!lock.ok()) return;
    const uint32_t count = EdgeCount;
    switch (lock.bits_per_pixel()) {
      case 16:
        zoruvu::restore_edge_pixels<2>(lock, static_cast<const EdgePoint16*>(Edges), count);
        break;
      case 24:
        zoruvu::restore_edge_pixels<3>(lock, static_cast<const EdgePoint32*>(Edges), count);
        break;
      case 32:
        zoruvu::restore_edge_pixels<4>(lock, static_cast<const EdgePoint32*>(Edges), count);
        break;
      default:
        break;  // other depths get no pixels back; the table is still freed
    }
    lock.unlock();
    zoruvu::library_free(Edges);
  }
  Edges = nullptr;
  EdgeCount = 0;
}
