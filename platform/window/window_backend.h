// The window backend chosen with zp_set_window_backend (host_window.cpp).
#pragma once

#include "zoruvu_platform/control.h"

namespace zp {

ZpWindowBackend current_window_backend();

}  // namespace zp
