// Display modes and presentation.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/globals.h"
#include "zoruvu/win32.h"

extern "C" {

// Present routines (one of them is in vek_Flip).
ZORUVU_API HRESULT VEKAPI vek_Flip_BLT(void);

}  // extern "C"
