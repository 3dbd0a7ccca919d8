/// @file
/// The parameter block and the display globals.
///
/// Many drawing calls take no arguments: the caller stores their inputs in the parameter
/// block (DescSurface, DX, DY, Param1..Param6, Picture) and then calls them. The display
/// globals hold the DirectDraw objects of the current mode and the present routine.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

class tag_vek_Picture;

/// A present routine: brings BackSurface to the screen and returns DirectDraw's result.
typedef HRESULT(VEKAPI* vek_PresentRoutine)(void);

extern "C" {

/// @name Parameter block
/// The inputs of the argument-less drawing calls, stored by the caller before each call.
/// Each call's documentation names the words it reads and the few it writes back; words a
/// call does not read keep what they hold, and nothing in the library clears the block.
/// Every word starts at 0 (null). Param1 to Param6 are pointer-wide: an integer, a
/// COLORREF, flags or a pointer (to a RECT, a string, a device context), as each call
/// defines.
/// @{
ZORUVU_API extern IDirectDrawSurface* DescSurface;  ///< destination surface
ZORUVU_API extern int32_t DX;                       ///< destination x (may be negative)
ZORUVU_API extern int32_t DY;                       ///< destination y (may be negative)
ZORUVU_API extern INT_PTR Param1;                   ///< first operation-specific word
ZORUVU_API extern INT_PTR Param2;                   ///< second operation-specific word
ZORUVU_API extern INT_PTR Param3;                   ///< third operation-specific word
ZORUVU_API extern INT_PTR Param4;                   ///< fourth operation-specific word
ZORUVU_API extern INT_PTR Param5;                   ///< fifth operation-specific word
ZORUVU_API extern INT_PTR Param6;                   ///< sixth operation-specific word
ZORUVU_API extern tag_vek_Picture* Picture;         ///< source picture
/// @}

/// @name Display globals
/// The DirectDraw objects of the current mode, made by vek_ModeExclusive and vek_ModeNormal
/// and released by vek_DxDrawCleanup, and the settings the host may change.
/// @{

/// The DirectDraw object of the current mode; null before the first mode call.
ZORUVU_API extern IDirectDraw* DxDraw;
ZORUVU_API extern IDirectDrawSurface* PrimarySurface;  ///< the primary (visible) surface
/// The off-screen surface the host draws each frame into; presentation copies it to the
/// screen.
ZORUVU_API extern IDirectDrawSurface* BackSurface;
/// The clipper on the primary surface: in windowed mode, or after vek_ClipperEnable.
ZORUVU_API extern IDirectDrawClipper* DxClipper;
/// Where presentation puts the frame on the screen: {0, 0, width, height} in exclusive mode.
/// In windowed mode the host sets left and top to its client area's screen position before
/// the mode call (which sets right and bottom from the size), and keeps all four equal to
/// the client area's screen rectangle when the window moves.
ZORUVU_API extern RECT Display;
ZORUVU_API extern RECT BackSurfaceRect;  ///< {0, 0, width, height} of BackSurface
/// The bit depths vek_ModeExclusive tries, in this order; initially {16, 32, 24}. The host
/// may change them before it asks for the mode.
ZORUVU_API extern int32_t DisplayMode_BPPOrder[3];
/// Time-out in milliseconds of the next vek_WaitForEvent, which puts it back to its initial
/// 30000 after every wait.
ZORUVU_API extern int32_t SleepTime;
/// The present routine of the current mode (initially vek_Flip_BLT): call vek_Flip() to
/// bring BackSurface to the screen.
ZORUVU_API extern vek_PresentRoutine vek_Flip;
/// @}

}  // extern "C"
