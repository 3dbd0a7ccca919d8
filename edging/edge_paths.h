// Which kernels the edge drawers may use: the span forms with AVX-512 (edge_spans.h), the
// group kernels with AVX2 (edge_groups.h), and always the row walk, which every other path
// is tested against.
#pragma once

namespace zoruvu {

enum class EdgePaths {
  kFastest,       // whatever the processor runs
  kNoSpans,       // the group kernels at most
  kWalkOnly,      // the row walk alone
};

// Test and benchmark hook.
void force_edge_paths(EdgePaths paths);

// True when the processor has AVX2 and no test asked for the row walk alone.
bool edge_groups_enabled();
// True when the processor has AVX-512 and no test asked for a slower path.
bool edge_spans_enabled();

}  // namespace zoruvu
