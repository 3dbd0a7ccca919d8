// Unions that only add one rectangle after a region's last band.
//
// A region built rectangle by rectangle in reading order (a picture's runs, row by row, left
// to right) is a union whose new rectangle always lies after the last band. The general
// union copies the whole rectangle list each time, which makes such a build quadratic. Here
// the rectangle is appended in place instead, with pixman's canonical form kept exactly:
// touching boxes in a band merge, and a band that touches the band above and has the same
// boxes merges into it. The result is the very list the general union gives.
//
// CombineRgn(dest, a, piece, RGN_OR) writes into another handle than its source, so an
// append in place needs a destination that already holds a's rectangles. Builds that use two
// handles in turn have exactly that one step late: the destination holds what a was made
// from, and a's trail (region.h) says which rectangle made the difference. Replaying it
// and then appending the new one keeps every combine O(1) amortised.
#pragma once

#include <pixman.h>

#include "gdi/region.h"

namespace zp::gdi {

// Appends `box` (non-empty) to `area` when it lies after the last band: below it, or in the
// last band's rows to the right of its last box (a last band of several rows is split for
// a box in its bottom rows). `last_band_hint` is where the last band probably starts; it is
// checked before use and updated. False, with `area` unchanged, when the box does not lie
// after the last band or memory runs out.
bool append_after_last_band(pixman_region32_t& area, const pixman_box32_t& box, long& last_band_hint);

// Makes dest = a OR b by appending when b is one rectangle lying after a's last band. False
// when the general union is needed; dest is then unchanged or holds some other content.
bool union_by_append(Region& dest, Region& a, const Region& b);

}  // namespace zp::gdi
