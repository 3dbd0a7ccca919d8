// <winres.h>, which resource scripts include for the Win32 constants they use: the
// platform's <windows.h> and IDC_STATIC, the identifier of controls no code refers to.
#pragma once

#include "../windows.h"
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
