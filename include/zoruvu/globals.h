// The parameter block and the display globals.
//
// Many drawing calls take no arguments: the caller stores their inputs in the parameter
// block (DescSurface, DX, DY, Param1..Param6, Picture) and then calls them. The display
// globals hold the DirectDraw objects of the current mode and the present routine.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

class tag_vek_Picture;

// A present routine: brings BackSurface to the screen and returns DirectDraw's result.
typedef HRESULT(VEKAPI* vek_PresentRoutine)(void);

extern "C" {

// ---- Parameter block ----
ZORUVU_API extern IDirectDrawSurface* DescSurface;  // destination surface
ZORUVU_API extern int32_t DX;                       // destination x (may be negative)
ZORUVU_API extern int32_t DY;                       // destination y (may be negative)
ZORUVU_API extern INT_PTR Param1;
ZORUVU_API extern INT_PTR Param2;
ZORUVU_API extern INT_PTR Param3;
ZORUVU_API extern INT_PTR Param4;
ZORUVU_API extern INT_PTR Param5;
ZORUVU_API extern INT_PTR Param6;
ZORUVU_API extern tag_vek_Picture* Picture;  // source picture

// ---- Display globals ----
ZORUVU_API extern IDirectDraw* DxDraw;
ZORUVU_API extern IDirectDrawSurface* PrimarySurface;
ZORUVU_API extern IDirectDrawSurface* BackSurface;
ZORUVU_API extern IDirectDrawClipper* DxClipper;
ZORUVU_API extern RECT Display;
ZORUVU_API extern RECT BackSurfaceRect;
ZORUVU_API extern int32_t DisplayMode_BPPOrder[3];  // {16, 32, 24}
ZORUVU_API extern int32_t SleepTime;                // 30000
ZORUVU_API extern vek_PresentRoutine vek_Flip;      // vek_Flip_BLT

}  // extern "C"
