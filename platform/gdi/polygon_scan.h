// Scan conversion of polygons into y-x banded rectangles.
//
// A pixel (x, y) is inside when the point (x, y) is inside the polygons, with points on a
// left or top boundary counted in and points on a right or bottom boundary counted out. So
// the polygon (0,0) (4,0) (4,4) (0,4) covers exactly the rectangle (0, 0, 4, 4), as
// CreateRectRgn(0, 0, 4, 4) does. All polygons are filled together under one rule:
// ALTERNATE fills where a ray crosses an odd number of edges, WINDING where the edges'
// winding number is not zero (so overlapping polygons unite).
#pragma once

#include <pixman.h>

#include <vector>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

// Appends the rectangles to `boxes`, band by band, top to bottom; rows with identical spans
// share one band. `counts` holds the vertex count of each of `polygons` polygons; each
// polygon closes by itself. The work follows the number of bands, whatever the height.
// Returns false when the arguments are invalid, or when the region would hold more than
// a million rectangles or the scan stop at more than two million rows.
bool scan_polygons(const POINT* points, const INT* counts, int polygons, int fill_mode,
                   std::vector<pixman_box32_t>& boxes);

}  // namespace zp::gdi
