// The ANSI code page of the platform's machine, for tests of text in other code pages.
// Header-only, on the platform's control calls alone, so that the platform's tests and the
// library's share it.
#pragma once

#include "zoruvu_platform/control.h"

namespace zoruvu_test {

inline void use_ansi_code_page(UINT code_page) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.ansi_code_page = code_page;
  zp_set_display_config(&config);
}

}  // namespace zoruvu_test
