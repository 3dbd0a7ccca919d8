// The window backend chosen with zp_set_window_backend, and the window settings of
// zp_set_window_config (host_window.cpp).
#pragma once

#include "zoruvu_platform/control.h"

namespace zp {

ZpWindowBackend current_window_backend();
ZpWindowConfig current_window_config();

}  // namespace zp
