/// @file
/// The Win32 declarations the library is written against: the Windows SDK on Windows,
/// the project's own software platform everywhere else.
#pragma once

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#  include <ddraw.h>
#  include <ole2.h>
#  include <olectl.h>
#else
#  include <zoruvu_platform/windows.h>
#  include <zoruvu_platform/ddraw.h>
#  include <zoruvu_platform/ole.h>
#endif
