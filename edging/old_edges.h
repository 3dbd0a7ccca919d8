// The first step of every rebuild: the picture's old edge table is undone and freed, an
// empty one included (it holds no pixels, but its block would be lost under the new one).
#pragma once

#include "zoruvu/picture.h"

namespace zoruvu {

// True when the picture has no table left. False when the old table could not be undone
// (its surface would not lock): it stays, and building over it would lose its pixels.
inline bool drop_old_edges(tag_vek_Picture& picture) {
  if (picture.Edges || picture.EdgeCount != 0) picture.UnEdgingScan();
  return picture.Edges == nullptr && picture.EdgeCount == 0;
}

}  // namespace zoruvu
