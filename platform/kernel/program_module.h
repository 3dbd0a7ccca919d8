// The modules of the process as Win32 handles: a module's handle is the address its image
// is loaded at, as on Windows, so that the program's hInstance is one value everywhere.
#pragma once

#include "zoruvu_platform/kernel.h"

namespace zp {

// The program's own module: the handle WinMain and GetModuleHandleA(NULL) give.
HMODULE program_module();

// The module whose image holds `address` (the program's when that cannot be told).
HMODULE module_containing(const void* address);

}  // namespace zp
