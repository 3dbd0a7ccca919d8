// Regions: y-x banded rectangle lists.
//
// The algebra (union, intersection, difference, exclusive or) comes from pixman's region
// code, which keeps exactly the representation GDI regions have: rectangles sorted into
// horizontal bands from top to bottom, left to right within a band, bands that touch and
// match merged. It is mature, fast and keeps the list canonical, so equal regions have equal
// rectangle lists. Polygons are scan-converted here (polygon_scan.h) into such bands.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>

#include "gdi/gdi_objects.h"

namespace zp::gdi {

// How a region's rectangles came about, when they are another region's rectangles with
// one rectangle appended after its last band (region_append.h): a union made that way can
// be repeated on a region still holding the other region's older content.
struct AppendTrail {
  uint64_t base_content = 0;  // the content the rectangle was appended to; 0: not known
  pixman_box32_t appended{};
};

class Region : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Region;
  Region() : GdiObject(kKind), content_id_(new_content_id()) { pixman_region32_init(&area_); }
  ~Region() override { pixman_region32_fini(&area_); }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  // The rectangles, for reading (pixman's queries take pointers to non-const regions).
  pixman_region32_t* area() const { return const_cast<pixman_region32_t*>(&area_); }

  // The rectangles, for changing. Every write goes through here: the content gets a new
  // identity and its trail is dropped, so no earlier union is repeated on it by mistake.
  pixman_region32_t& writable_area() {
    content_id_ = new_content_id();
    trail = AppendTrail{};
    return area_;
  }

  // Identifies the current content; every change gives a new one, never reused.
  uint64_t content_id() const { return content_id_; }

  AppendTrail trail;
  long last_band_hint = 0;  // where the last band probably starts; checked before use

 private:
  static uint64_t new_content_id();

  pixman_region32_t area_;
  uint64_t content_id_;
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
