// The part of one star polygon that lies inside a rectangle, as rectangles that give the
// same pixels in a WINDING polygon region.
//
// A polygon region holds pixel (x, y) when the winding number at the point (x, y) is not
// zero, a point on a left or top edge counting in and one on a right or bottom edge out:
// on row y each edge with top <= y < bottom is crossed at ceil(its exact x at y), and the
// pixel's winding number is the sum of the directions (+1 down, -1 up) of the crossings at
// or left of x. Here the same sums are worked out exactly, for the rows and columns of the
// rectangle only, and each run of pixels with winding number w becomes |w| rectangles of
// winding number sign(w). Together with the other polygons of a region they give every
// pixel inside the rectangle the winding number the star would have given it, so the
// region is the same there, while the work follows the rectangle and not the star.
#pragma once

#include "transitions/polygon_list.h"

namespace zoruvu {

// Adds the star's part inside `within` (its five vertices, closed) to `out`; false when
// the heap has no room.
bool add_star_inside(const POINT* star, const RECT& within, PolygonList& out);

// False when no edge of the star comes near `r`: then the star gives every pixel of r the
// same winding number, star_winding_at of any of them.
bool star_edges_near(const POINT* star, const RECT& r);
int star_winding_at(const POINT* star, LONG x, LONG y);

}  // namespace zoruvu
