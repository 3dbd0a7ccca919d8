#include "edging/old_edge_table.h"

#include "core/library_state.h"

namespace zoruvu {

bool drop_old_edge_table(tag_vek_Picture& picture) {
  if (picture.EdgeCount != 0) picture.UnEdgingScan();
  if (picture.EdgeCount != 0) return false;
  // An empty table has no pixel to restore, so it goes without a lock.
  library_free(picture.Edges);
  picture.Edges = nullptr;
  return true;
}

}  // namespace zoruvu
