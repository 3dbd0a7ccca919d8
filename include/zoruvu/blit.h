/// @file
/// Blits: plain, clipped and mirrored copies of a picture.
///
/// The parameter-block blits read DescSurface, DX, DY, Param1 (nonzero: copy with the
/// source colour key and draw the picture's edges) and Picture, and write back where they
/// clipped: DX and DY, and in Param3 a pointer to the clipped source rectangle while the
/// rectangle-limited edge drawer runs (valid only during the call).
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

extern "C" {

/// The whole picture at (DX, DY), clipped to the destination.
ZORUVU_API void VEKAPI vek_BltFast(void);
/// Part of the picture (Param3: source RECT, 0 = whole) at (DX, DY), limited to a clip
/// rectangle of the destination (Param2: RECT, 0 = whole destination).
ZORUVU_API void VEKAPI vek_BltFastEx(void);
/// The whole picture mirrored left to right, its top-left corner at (DX, DY).
ZORUVU_API void VEKAPI vek_ReflexBlt(void);
/// A new surface in the display's format holding `source` mirrored left to right, with the
/// source's colour key; null on failure. The caller owns its one reference.
ZORUVU_API IDirectDrawSurface* VEKAPI vek_GetReflexSurface(IDirectDrawSurface* source,
                                                           DWORD caps);

/// Draws `Picture` turned by a whole number of degrees about a pivot, with nearest sampling.
///
/// Reads `DescSurface` (destination, same pixel size as the picture), `Picture`, `DX`, `DY`
/// (where the unturned picture's top-left corner would be), `Param1`, `Param2` (the pivot
/// cx, cy in picture coordinates, signed 32-bit; it lands at (`DX` + cx, `DY` + cy)),
/// `Param3` (nonzero: pixels equal to the picture's source colour key are not drawn) and
/// `Param4` (the angle in degrees, unsigned 32-bit; positive turns counter-clockwise on the
/// screen). Writes nothing back.
///
/// Every destination pixel of the turned picture's box, clipped to the destination, is
/// mapped back into the picture in double precision, px = cx + (i - cx) cos - (j - cy) sin,
/// py = cy + (j - cy) cos + (i - cx) sin, and each coordinate rounded: t = trunc(10 v),
/// ceil(v) when t % 10 >= 5, else floor(v). Offsets mapping outside the picture keep their
/// pixels. A pivot outside the picture turns it about that point all the same.
/// Draws nothing for a missing picture or surface, a failed lock, a box wholly off the
/// destination, a picture whose bit count differs from the destination's, or a bit count
/// other than 16, 24 and 32.
ZORUVU_API void VEKAPI vek_RotateAnyAngle(void);

}  // extern "C"
