// <windows.h> as a game includes it: the platform's Win32 subset (kernel, USER, GDI) and,
// unless WIN32_LEAN_AND_MEAN asks for less, its OLE declarations, as on Windows.
//
// This folder holds only headers named as the Windows SDK names them, each bringing in the
// platform's own; the package's compile flags put it on the include path, so a game's
// #include <windows.h> needs no change and no header of the host is hidden.
#pragma once

#include "../windows.h"
#if !defined(WIN32_LEAN_AND_MEAN) && !defined(RC_INVOKED)
#include "../ole.h"
#endif
