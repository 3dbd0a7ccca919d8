// Edge tables from import lists: pixel positions with one coverage byte each, replayed onto
// the picture in the list's order (255 keeps the pixel, raising exact black to the darkest
// non-black value; any other a records it with Alpha = 256 - a and clears it to 0). The
// editor form keeps a copy of the list with the picture.
#include <cstring>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "edging/coverage_step.h"
#include "edging/edge_builder.h"
#include "edging/old_edge_table.h"
#include "loaders/heap_buffer.h"
#include "pictures/surface_pixel.h"
#include "zoruvu/editor_picture.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

struct ImportList {
  const POINT* points;
  const unsigned char* coverage;
  DWORD count;
};

// Points off the surface are passed over: nothing is read or written outside it.
template <int Bytes, class Point>
bool replay_list(const LockedSurface& s, const ImportList& list, tag_vek_Picture& picture) {
  EdgeWorkingTable<Point> table(list.count);
  if (!table.ok()) return false;
  const CoverageRule rule = coverage_rule(s.bits_per_pixel(), s.red_mask(), s.green_mask(), s.blue_mask(),
                                          EdgeColours::kAsStored);
  for (DWORD i = 0; i < list.count; ++i) {
    const int32_t x = list.points[i].x, y = list.points[i].y;
    if (!contains(s, x, y)) continue;
    const uint32_t code = list.coverage[i] == 255 ? kOpaque : list.coverage[i];
    apply_coverage<Bytes>(s.row(y) + static_cast<ptrdiff_t>(x) * Bytes, x, y, code, rule, table);
  }
  table.install(picture);
  return true;
}

bool replay(const LockedSurface& s, const ImportList& list, tag_vek_Picture& picture) {
  switch (s.bits_per_pixel()) {
    case 16: return replay_list<2, EdgePoint16>(s, list, picture);
    case 24: return replay_list<3, EdgePoint32>(s, list, picture);
    case 32: return replay_list<4, EdgePoint32>(s, list, picture);
    default:  // other depths record nothing; the table stays empty.
      return install_empty_table(picture);
  }
}

// The steps before the replay: a list that can be read, the old table gone, the colour key
// 0. False when there is nothing to build on.
bool prepare(tag_vek_Picture& picture, const ImportList& list) {
  if (!picture.Surface) return false;
  if (list.count != 0 && (!list.points || !list.coverage)) return false;
  if (!drop_old_edge_table(picture)) return false;
  DDCOLORKEY black{0, 0};
  picture.Surface->SetColorKey(DDCKEY_SRCBLT, &black);
  return true;
}

int import_edges(tag_vek_Picture& picture, const ImportList& list) {
  if (!prepare(picture, list)) return 0;
  LockedSurface locked(picture.Surface);
  if (!locked.ok()) return 0;
  return replay(locked, list, picture) ? 1 : 0;
}

int import_editor_edges(tag_vek_Picture_Editor& picture, const ImportList& list) {
  if (!DxDraw || !prepare(picture, list)) return 0;
  LockedSurface locked(picture.Surface);
  if (!locked.ok()) return 0;
  // The copies are made before the old list goes, which may be the list given.
  const size_t count = list.count;
  if (count > SIZE_MAX / sizeof(POINT)) return 0;
  HeapBuffer<POINT> points(count ? count * sizeof(POINT) : 1);
  HeapBuffer<unsigned char> coverage(count ? count : 1);
  if (!points || !coverage) return 0;
  if (count != 0) {
    std::memcpy(points.get(), list.points, count * sizeof(POINT));
    std::memcpy(coverage.get(), list.coverage, count);
  }
  if (!replay(locked, ImportList{points.get(), coverage.get(), list.count}, picture)) return 0;
  library_free(picture.ImportPoints);
  library_free(picture.ImportAlpha);
  picture.ImportPoints = points.release();
  picture.ImportAlpha = coverage.release();
  picture.ImportCount = list.count;
  return 1;
}

}  // namespace
}  // namespace zoruvu

int VEKAPI tag_vek_Picture::EdgingAlpha_Import(POINT* points, unsigned char* coverage, DWORD count) {
  return zoruvu::import_edges(*this, zoruvu::ImportList{points, coverage, count});
}

int VEKAPI tag_vek_Picture_Editor::EdgingAlpha_Import_Editor(POINT* points, unsigned char* coverage,
                                                             DWORD count) {
  return zoruvu::import_editor_edges(*this, zoruvu::ImportList{points, coverage, count});
}
