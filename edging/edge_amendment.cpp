// Automatic edge amendment: the edge table derived from the picture's own outline. Every
// opaque pixel on the picture's border or next to the transparent area becomes an edge point
// with its own colour; its Alpha comes from the shape of the outline around it (the run
// passes of edge_runs.h) and is then limited to 256 - m, the largest Alpha under which
// adding the unweighted colour saturates no channel (white ends at 0). Finally the edge
// pixels are cleared to the surface's colour key.
//
// Everything is allocated before the first pixel changes (the scan counts the outline
// first, so the table is made at its exact size): a failed allocation leaves the picture
// without a table and its pixels as they were.
#include <cstddef>
#include <cstdint>

#include "edging/edge_builder.h"
#include "edging/edge_runs.h"
#include "edging/old_edge_table.h"
#include "edging/outline_scan.h"
#include "edging/outline_source.h"
#include "loaders/heap_buffer.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

template <int Bytes, class Point>
bool amend_outline(const OutlineSurface& s, tag_vek_Picture& picture) {
  const LockedSurface& lock = s.lock();
  OutlineRows rows(s.width());
  if (!rows.ok()) return false;
  size_t count = 0;
  scan_outline<Bytes>(s, rows, [&](int32_t, int32_t, uint8_t) { ++count; });
  if (count > SIZE_MAX / sizeof(EdgeRunRecord) || count > UINT32_MAX) return false;
  EdgeWorkingTable<Point> table(count);
  HeapBuffer<EdgeRunRecord> runs(count * sizeof(EdgeRunRecord));
  if (!table.ok() || (count != 0 && !runs)) return false;

  scan_outline<Bytes>(s, rows, [&](int32_t x, int32_t y, uint8_t sides) {
    const uint32_t p = PixelStorage<Bytes>::load(lock.row(y) + static_cast<ptrdiff_t>(x) * Bytes);
    runs.get()[table.count()].OpenSides = sides;
    table.append(
        edge_point_at<Point>(x, y, p, lock.red_mask(), lock.green_mask(), lock.blue_mask()));
  });
  Point* points = table.records();
  const uint32_t n = table.count();
  amend_alphas(points, runs.get(), n);
  const UnsaturatingAlpha unsaturating(lock);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t limit = unsaturating(points[i].R, points[i].G, points[i].B);
    if (points[i].Alpha > limit) points[i].Alpha = static_cast<uint16_t>(limit);
  }
  clear_to_key<Bytes>(lock, points, n, s.key());
  table.install(picture);
  return true;
}

}  // namespace
}  // namespace zoruvu

void VEKAPI tag_vek_Picture::EdgingAmend() {
  using namespace zoruvu;
  if (!Surface) return;
  if (!drop_old_edge_table(*this)) return;
  const OutlineSurface surface(Surface);
  if (!surface.ok()) return;
  switch (surface.lock().bits_per_pixel()) {
    case 16: amend_outline<2, EdgePoint16>(surface, *this); break;
    case 24: amend_outline<3, EdgePoint32>(surface, *this); break;
    case 32: amend_outline<4, EdgePoint32>(surface, *this); break;
    default: break;
  }
}
