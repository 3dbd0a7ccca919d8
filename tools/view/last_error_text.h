// What a last-error code (GetLastError) means, in words.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

namespace view {

// The meaning of `code`, without a final full stop; "no reason given" for 0 (the call set
// none) and "error N" for a code the platform has no words for.
std::string last_error_text(DWORD code);

}  // namespace view
