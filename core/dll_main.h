// The library's load and unload handler. The system's loader calls it on Windows; on
// other hosts the shared library's load and unload hooks and the platform's thread-exit
// notification do.
#pragma once

#include "zoruvu/win32.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
