// The Win32 subset this platform provides: kernel, USER and GDI.
#pragma once

#include "wintypes.h"
#include "kernel.h"
#include "user.h"
#include "gdi.h"
