// The stars limited to what a blit through their region can reach: the pixels of the
// destination rectangle on the destination surface. Stars may grow without end, so a
// region made at their full size costs what they cover, millions of rows for stars millions
// of pixels across; limited, it costs what the destination holds and has the same pixels
// there.
#pragma once

#include "transitions/polygon_list.h"
#include "transitions/star_shape.h"

namespace zoruvu {

// How far beyond the reach a star may extend and still be made into the region as it
// stands: stars up to a few screens across cost little, and stay the platform's polygons.
inline constexpr int64_t kNearMargin = 4096;

// dest_rect cut to the destination surface (empty when they do not meet); false when the
// surface cannot describe itself.
bool blit_reach(IDirectDrawSurface* dest, const RECT& dest_rect, RECT* reach);

// The polygons to make the region of.
struct RegionPolygons {
  const POINT* points;
  const INT* counts;
  int count;
};

// Limits the stars to `reach` without changing the region's pixels inside it: a star that
// covers no pixel of it is dropped; one that reaches no further than kNearMargin beyond it
// is kept; of a larger one, the part inside `reach` is kept as rectangles (star_bands.h),
// and when its edges all pass by, one winding number stands for it over all of `reach`.
// The polygons are `stars` (when every star was kept as it is) or `cut`. False when the
// heap has no room.
bool limit_stars(StarList& stars, const RECT& reach, PolygonList& cut, RegionPolygons* out);

// Tests: cut every star that meets the reach, however small.
void force_cut_stars(bool cut);

}  // namespace zoruvu
