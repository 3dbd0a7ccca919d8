// Where vek_RotateAnyAngle puts a picture turned by a whole number of degrees about a
// pivot: the box it fills and, for a destination offset, the picture pixel it shows. The
// mapping and its rounding are the rotation's own, in the same double arithmetic.
#pragma once

#include <zoruvu/zoruvu.h>

namespace view {

struct Turn {
  int width = 0;  // the picture's
  int height = 0;
  int pivot_x = 0;  // in picture coordinates
  int pivot_y = 0;
  unsigned degrees = 0;  // counter-clockwise on the screen
};

// The box of destination offsets (from where the unturned top-left corner would be) that
// the rotation fills, corners included: {min x, min y, max x + 1, max y + 1}.
RECT turned_box(const Turn& turn);

// The picture pixel shown at destination offset (i, j); false when it maps outside.
bool turned_source(const Turn& turn, int i, int j, POINT* source);

}  // namespace view
