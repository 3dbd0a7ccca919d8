// Regions: y-x banded rectangle lists.
//
// The algebra (union, intersection, difference, exclusive or) comes from pixman's region
// code, which keeps exactly the representation GDI regions have: rectangles sorted into
// horizontal bands from top to bottom, left to right within a band, bands that touch and
// match merged. It is mature, fast and keeps the list canonical, so equal regions have equal
// rectangle lists. Polygons are scan-converted here (polygon_scan.h) into such bands.
#pragma once

#include <pixman.h>

#include <memory>

#include "gdi/gdi_objects.h"

namespace zp::gdi {

class Region : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Region;
  Region() : GdiObject(kKind) { pixman_region32_init(&area); }
  ~Region() override { pixman_region32_fini(&area); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  pixman_region32_t area;
};

// Coordinates are kept within this range, as GDI keeps them, so that sizes and offsets
// never overflow.
constexpr LONG kRegionLimit = 1 << 27;

inline LONG clamp_coordinate(int64_t v) {
  return static_cast<LONG>(v < -kRegionLimit ? -kRegionLimit : (v > kRegionLimit ? kRegionLimit : v));
}

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int complexity_of(const pixman_region32_t& area);

// A new region handle holding `area` (moved in), or null.
HRGN register_region(std::shared_ptr<Region> region);
std::shared_ptr<Region> make_region();

}  // namespace zp::gdi
