// ExitProcess: the end a return from main gives.
#include <cstdlib>

#include "zoruvu_platform/kernel.h"

extern "C" {

ZP_API void WINAPI ExitProcess(UINT exit_code) { std::exit(static_cast<int>(exit_code)); }

}  // extern "C"
