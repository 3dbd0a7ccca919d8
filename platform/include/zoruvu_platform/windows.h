// The Win32 subset this platform provides: kernel, USER and GDI, and (unless
// WIN32_LEAN_AND_MEAN is defined, as with Win32's own header) the multimedia calls.
#pragma once

#include "wintypes.h"
#include "kernel.h"
#include "user.h"
#include "gdi.h"
#ifndef WIN32_LEAN_AND_MEAN
#include "mmsystem.h"
#endif
