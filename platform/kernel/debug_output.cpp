// OutputDebugStringA: what a program tells its debugger goes to standard error.
#include <cstdio>

#include "zoruvu_platform/kernel.h"

extern "C" ZP_API void WINAPI OutputDebugStringA(LPCSTR text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}
