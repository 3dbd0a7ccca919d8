// What the pointer is over on a sheet, in one line: the panel, the picture pixel it shows
// (position and value), whether that pixel is opaque, a key pixel, a hole or an edge point
// (with its coverage), and the value drawn there.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>
#include <vector>

#include "view/picture_facts.h"
#include "view/sheet_layout.h"

namespace view {

class SheetPointer {
 public:
  SheetPointer(IDirectDrawSurface* sheet, tag_vek_Picture* picture, const SheetLayout& layout,
               const PictureFacts& facts);

  // "translucent 50 %: (41, 17) 0x7BEF opaque, drawn 0x5AEB" for sheet point (x, y); the
  // panel's label alone beside the picture; empty outside every panel.
  std::string describe(int x, int y) const;

 private:
  IDirectDrawSurface* sheet_;
  tag_vek_Picture* picture_;
  const SheetLayout& layout_;
  const PictureFacts& facts_;
  std::vector<int> coverage_;  // per picture pixel: the edge point's coverage, or -1
};

}  // namespace view
