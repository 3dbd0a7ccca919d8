// Which of a picture's pixels a keyed copy leaves out, and which of those the player sees
// through from inside the sprite.
//
// A pixel is transparent when its value under the three channel masks equals the low value
// of the surface's source colour key, as for the library's scans; edge points are
// transparent too, since the edge builders clear them to the key (their colour is blended
// in afterwards). A hole is a group of transparent pixels, joined through their four
// neighbours (left, right, above, below), that does not reach the picture's border and
// holds at least one pixel that is not an edge point: the background shows through it,
// framed by opaque pixels. A transparent pixel is reached from the border when a chain of
// transparent pixels, each a 4-neighbour of the next, leads to it from a pixel of the first
// or last row or column.
#pragma once

#include <zoruvu/zoruvu.h>

#include <cstdint>
#include <string>
#include <vector>

#include "view/edge_points.h"

namespace view {

enum class PixelClass : uint8_t {
  kOpaque,
  kKey,        // transparent, reached from the border
  kHole,       // transparent, enclosed
  kEdgePoint,  // an edge point (transparent in the surface)
};

struct HoleSummary {
  uint32_t holes = 0;                // enclosed groups with a pixel that is not an edge point
  uint32_t pixels = 0;               // their pixels that are not edge points
  POINT first = {-1, -1};            // the first hole pixel in row order
  RECT first_bounds = {0, 0, 0, 0};  // the bounding box of the group it belongs to
};

struct TransparencyMap {
  int width = 0;
  int height = 0;
  bool keyed = false;               // the surface has a source colour key
  uint32_t key = 0;                 // its low value
  std::vector<PixelClass> classes;  // row by row
  HoleSummary holes;
  uint32_t transparent = 0;  // every transparent pixel, edge points included

  PixelClass at(int x, int y) const { return classes[static_cast<size_t>(y) * width + x]; }
};

// Reads the picture's surface; an unlockable surface gives an empty map (width 0).
// The work is a fixed number of passes over the pixels with a work list of at most one
// entry per pixel, whatever the picture's shape.
TransparencyMap map_transparency(tag_vek_Picture* picture, const std::vector<EdgeSample>& edges);

// "the first at (x, y), its hole within {left, top, right, bottom}": where to look, for the
// reports of a picture with holes.
std::string first_hole_text(const HoleSummary& holes);

}  // namespace view
