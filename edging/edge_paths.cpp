// Which kernels the edge drawers may use.
#include "edging/edge_paths.h"

#include "blit/cpu_features.h"

namespace zoruvu {
namespace {

EdgePaths forced = EdgePaths::kFastest;

}  // namespace

void force_edge_paths(EdgePaths paths) { forced = paths; }

bool edge_groups_enabled() { return forced != EdgePaths::kWalkOnly && processor_has_avx2(); }

bool edge_spans_enabled() { return forced == EdgePaths::kFastest && processor_has_avx512(); }

}  // namespace zoruvu
