// Faults on demand: every emulated operation that a test may want to fail asks here first.
#pragma once

#include "zoruvu_platform/control.h"

namespace zp {

// Counts the call and tells whether it is to fail. Cheap: until a test arms the counters
// (zp_count_calls, zp_fail_next) one relaxed load; armed, one atomic add and, only while
// faults are pending, a short locked look-up.
bool should_fail(ZpOperation op);

// Clears pending faults and call counts (part of zp_reset).
void reset_faults();

}  // namespace zp
