/// @file
/// Rectangle primitives and picture regions.
///
/// All of these are parameter-block operations: the caller stores their inputs in the
/// parameter block (globals.h) and calls them without arguments. None of them writes
/// anything back into the block.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

extern "C" {

/// @brief Tells whether two rectangles overlap.
///
/// Reads `Param1` (const RECT* a) and `Param2` (const RECT* b). Right and bottom edges are
/// exclusive, so rectangles that only touch do not overlap; the comparisons are signed.
/// @return 1 when a.right > b.left, b.right > a.left, a.bottom > b.top and
///         b.bottom > a.top; otherwise 0, also when either pointer is null.
ZORUVU_API int VEKAPI vek_RectThRect_F(void);

/// @brief Fills a rectangle of a surface with pixel value 0.
///
/// Reads `DescSurface` and `Param1` (const RECT*, null for the whole surface) and makes one
/// colour-fill Blt with DDBLT_WAIT. A rectangle that is empty or reaches outside a surface
/// without a clipper is refused by the Blt, and nothing is drawn.
/// @return The Blt's HRESULT; DDERR_INVALIDPARAMS when `DescSurface` is null.
ZORUVU_API HRESULT VEKAPI vek_CleanRect_F(void);

/// @brief Fills a rectangle of a surface with a colour.
///
/// Reads `DescSurface`, `Param1` (const RECT*, null for the whole surface) and `Param2`
/// (COLORREF). The fill value is the colour's pixel as vek_GetColor gives it for the
/// surface, palette index included below 16 bits per pixel (all ones when that cannot be
/// read). Rectangles are refused as for vek_CleanRect_F.
/// @return The Blt's HRESULT; DDERR_INVALIDPARAMS when `DescSurface` is null.
ZORUVU_API HRESULT VEKAPI vek_RectFill_F(void);

/// @brief Recolours a rectangle of a surface into a tinted grey.
///
/// Reads `Param1` (IDirectDrawSurface*, the surface to change, not `DescSurface`),
/// `Param2` (const RECT*, null for the whole surface) and `Param3` (tint COLORREF). Each
/// pixel's luminance L = R*80/RMask + B*60/BMask + G*116/GMask (each quotient truncated;
/// 0 for black, 256 for white) scales the tint: every channel becomes (L * T) >> 8 masked
/// to its channel, with T = tint component * mask / 255. Bits outside the channel masks
/// become 0. Only 16, 24 and 32 bits per pixel are changed. The rectangle is cut to the
/// surface, so nothing outside it is touched; an empty one changes nothing.
/// @return The Lock's HRESULT when the surface cannot be locked (DDERR_INVALIDPARAMS for
///         a null surface), otherwise the Unlock's.
ZORUVU_API HRESULT VEKAPI vek_ColorScale_F(void);

/// @brief The region of a surface's pixels that are not its transparent colour.
///
/// Reads `DescSurface`. A pixel is covered when its value, limited to the channel masks
/// (to the palette index below 16 bits per pixel), differs from the low value of the
/// surface's source colour key; a surface without a source key has every pixel covered.
/// Each maximal run of covered pixels in a row gives one one-row rectangle, and the
/// region is their union, in surface coordinates.
/// @return A new region that the caller deletes with DeleteObject (or stores in a
///         picture's Region); null when no pixel is covered, when the surface cannot be
///         locked, when its bit count is not 8, 16, 24 or 32, or when a region cannot be made.
ZORUVU_API HRGN VEKAPI vek_GetPictureRegion_F(void);

/// @brief The region of vek_GetPictureRegion_F with every run grown by a margin.
///
/// Reads `DescSurface` and `Param1` (margin M in pixels, signed). A run from column x1 to
/// x2 - 1 of row y contributes {x1 - M, y - M, x2 + M, y + 1 + M}. A negative margin
/// turns these rectangles inside out, and CreateRectRgn puts their corners back in
/// order, so it does not give a shrunken outline.
/// @return As vek_GetPictureRegion_F.
ZORUVU_API HRGN VEKAPI vek_GetPictureRegion_F_Enlarge(void);

}  // extern "C"
