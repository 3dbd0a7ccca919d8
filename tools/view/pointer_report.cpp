/*
 * Turns a sheet position into a line of text by going from panel to picture pixel, then reading
 * that pixel's stored value, its class and the value drawn on the sheet. The edge coverages are
 * spread into a per-pixel table once, at construction, so describe looks them up by index instead
 * of searching the edge list.
 */
#include "view/pointer_report.h"

#include "view/formatted.h"
#include "view/pixel_layout.h"

namespace view {
namespace {

int hex_digits(const PixelLayout& layout) { return layout.bits == 16 ? 4 : 6; }

std::string class_text(PixelClass pixel_class, int coverage) {
  switch (pixel_class) {
    case PixelClass::kOpaque:
      return "opaque";
    case PixelClass::kKey:
      return "key";
    case PixelClass::kHole:
      return "key, enclosed: a hole";
    case PixelClass::kEdgePoint:
      return formatted("edge point, coverage %d/256", coverage);
  }
  return "?";
}

// The lock ends on return, so the picture and the sheet are locked one after the other. A failed
// lock or an outside position gives 0, which cannot be told from a stored 0.
uint32_t pixel_of(IDirectDrawSurface* surface, int x, int y) {
  SurfaceLock lock(surface);
  if (!lock.locked() || x < 0 || y < 0 || x >= lock.width() || y >= lock.height()) return 0;
  return lock.pixel(x, y);
}

}  // namespace

// The layout and facts are kept by reference and the two surfaces' pointers are not owned, so they
// must outlive this object.
SheetPointer::SheetPointer(IDirectDrawSurface* sheet, tag_vek_Picture* picture,
                           const SheetLayout& layout, const PictureFacts& facts)
    : sheet_(sheet),
      picture_(picture),
      layout_(layout),
      facts_(facts),
      coverage_(static_cast<size_t>(facts.width) * facts.height, -1) {
  for (const EdgeSample& edge : facts.edges) {
    // Samples outside the picture are skipped; their index would hit another pixel's entry or miss
    // the table.
    if (edge.x >= 0 && edge.y >= 0 && edge.x < facts.width && edge.y < facts.height) {
      coverage_[static_cast<size_t>(edge.y) * facts.width + edge.x] =
          static_cast<int>(edge.coverage());
    }
  }
}

std::string SheetPointer::describe(int x, int y) const {
  const Panel* panel = layout_.panel_at(x, y);
  if (!panel) return {};
  POINT point;
  const TransparencyMap& map = facts_.transparency;
  // `point` is set only when picture_point succeeds, so that test has to come first. The map's own
  // size is checked as well before it is indexed.
  if (!picture_point(layout_, *panel, x, y, &point) || point.x >= map.width ||
      point.y >= map.height) {
    return panel->label;
  }
  const int digits = hex_digits(facts_.layout);
  const uint32_t value = pixel_of(picture_->Surface, point.x, point.y);
  const uint32_t drawn = pixel_of(sheet_, x, y);
  const int coverage = coverage_[static_cast<size_t>(point.y) * facts_.width + point.x];
  return formatted(
      "%s: (%ld, %ld) 0x%0*X %s, drawn 0x%0*X", panel->label.c_str(), static_cast<long>(point.x),
      static_cast<long>(point.y), digits, static_cast<unsigned>(value),
      class_text(map.at(point.x, point.y), coverage).c_str(), digits, static_cast<unsigned>(drawn));
}

}  // namespace view
