// What the tool tells about a loaded picture: its size and pixel format, its colour key,
// its opaque pixels and runs as the library's scan finds them, its edge points and how
// much they cover, and its holes.
#pragma once

#include <zoruvu/zoruvu.h>

#include <vector>

#include "view/edge_points.h"
#include "view/pixel_layout.h"
#include "view/transparency_map.h"

namespace view {

struct PictureFacts {
  int width = 0;
  int height = 0;
  PixelLayout layout;
  bool keyed = false;
  uint32_t key = 0;            // the source colour key's low value, as a pixel
  COLORREF key_colour = 0;     // the same as a COLORREF
  uint32_t opaque_pixels = 0;  // PixelCount after LineScan
  uint32_t runs = 0;           // LineCount after LineScan
  std::vector<EdgeSample> edges;
  CoverageHistogram coverage;
  TransparencyMap transparency;
};

// Scans the picture (LineScan: its run and colour tables are rebuilt from its pixels as
// they are now) and reads its key, edge table and transparency.
PictureFacts gather_facts(tag_vek_Picture* picture);

// The colour key of the picture's surface: false without one.
bool picture_key(tag_vek_Picture* picture, uint32_t* key);

}  // namespace view
