// Whether the edge drawers use the AVX2 group kernels.
#include "edging/edge_groups.h"

#include "blit/cpu_features.h"

namespace zoruvu {
namespace {

bool forced_portable = false;

}  // namespace

bool edge_groups_enabled() { return !forced_portable && processor_has_avx2(); }

void force_portable_edge_points(bool portable) { forced_portable = portable; }

}  // namespace zoruvu
