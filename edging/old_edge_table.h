// The first step of every edge-table builder: the picture's old table goes before a new one
// is built.
#pragma once

#include "zoruvu/picture.h"

namespace zoruvu {

// Undoes the picture's edge table (its records' pixels go back into the surface) and frees
// the table, also when it holds no record: an all-opaque or all-transparent mask leaves a
// table of none, which is still a block of its own. Afterwards Edges is null and EdgeCount 0.
//
// False when a table with records could not be undone because the surface would not lock:
// the table stays as it was, so its pixels are not lost, and the builder must fail.
bool drop_old_edge_table(tag_vek_Picture& picture);

}  // namespace zoruvu
