// Blits: plain, clipped and mirrored copies of a picture.
//
// The parameter-block blits read DescSurface, DX, DY, Param1 (nonzero: copy with the
// source colour key and draw the picture's edges) and Picture, and write back where they
// clipped: DX and DY, and in Param3 a pointer to the clipped source rectangle while the
// rectangle-limited edge drawer runs (valid only during the call).
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

extern "C" {

// The whole picture at (DX, DY), clipped to the destination.
ZORUVU_API void VEKAPI vek_BltFast(void);
// Part of the picture (Param3: source RECT, 0 = whole) at (DX, DY), limited to a clip
// rectangle of the destination (Param2: RECT, 0 = whole destination).
ZORUVU_API void VEKAPI vek_BltFastEx(void);
// The whole picture mirrored left to right, its top-left corner at (DX, DY).
ZORUVU_API void VEKAPI vek_ReflexBlt(void);
// A new surface in the display's format holding `source` mirrored left to right, with the
// source's colour key; null on failure. The caller owns its one reference.
ZORUVU_API IDirectDrawSurface* VEKAPI vek_GetReflexSurface(IDirectDrawSurface* source,
                                                           DWORD caps);

}  // extern "C"
