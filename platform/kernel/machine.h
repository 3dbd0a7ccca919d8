// The simulated machine's settings, shared by every part of the platform.
#pragma once

#include "zoruvu_platform/control.h"

namespace zp {

// A copy of the current settings (thread-safe).
ZpDisplayConfig machine_config();

// Registers a function that zp_reset calls, for state a subsystem keeps of its own
// (recorded message boxes, queued input, …). Call it from a static initialiser.
void add_reset_hook(void (*hook)());

}  // namespace zp
