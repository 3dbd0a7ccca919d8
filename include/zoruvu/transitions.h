// Screen transitions: stateless effects drawn one step per call. Unlike most drawing calls
// they take ordinary arguments and do not read the parameter block; the host plays a
// transition by calling it for successive steps (or amounts) and presenting in between.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

extern "C" {

/// @brief Moves every pixel of a surface a fraction of the way toward one colour.
///
/// Reads each pixel of `src_surface` (which may be `dest_surface`: then it works in place
/// with one lock), splits it with the source's channel masks and writes to the same place
/// of `dest_surface`, per channel: r = (sr + (TR - sr) * amount / 256) AND red mask (signed
/// 64-bit product, division truncating toward zero); g = (sg + (((TG - sg) * amount) >> 8))
/// AND green mask and b likewise (32-bit wrapping product, logical shift). TR, TG, TB are
/// the components of `colour` (COLORREF 0x00BBGGRR) times the destination's masks / 255,
/// not masked. Bits outside the channel masks become 0. `amount` is in 256ths: 0 copies,
/// 256 gives the colour.
///
/// Only the area both surfaces have is written. Surfaces of another bit count than 16, 24
/// or 32, or of two different bit counts, are locked and unlocked and left unchanged.
/// @return The error of a failed lock (DDERR_INVALIDPARAMS for a null surface; nothing is
///         written and no surface stays locked), else the result of the final Unlock of
///         `dest_surface` (DD_OK on success).
ZORUVU_API HRESULT VEKAPI vek_Approach(IDirectDrawSurface* dest_surface,
                                       IDirectDrawSurface* src_surface, DWORD colour,
                                       DWORD amount);

/// @brief Draws one step of the reticulate transition: the source revealed as a net of
/// growing cells.
///
/// `src_rect` (left, top, right, bottom; W, H its size) of `src_surface` is cut into
/// `columns` x `rows` cells, cell edges at left + (k W) / columns and top + (k H) / rows
/// (unsigned). With the margins mW = W step / total_steps and mH = H step / total_steps
/// (unsigned) and the centre cx = left + W / 2, cy = top + H / 2, a cell is visible when
/// its centre (xm, ym) lies in cx - mH <= xm < cx + mH and cy - mW <= ym < cy + mW; it is
/// drawn at full size when also right - mW <= xm < left + mW and bottom - mH <= ym <
/// top + mH, and otherwise shrunk about its centre by s = size x (distance from the
/// full-size edge) / (width of the band between the zones), signed and truncating. Each
/// visible cell is one Blt (stretching when shrunk) from its source cell to the same place
/// shifted by (dest_x - left, dest_y - top), with DDBLT_WAIT, plus DDBLT_KEYSRC when
/// `use_color_key` is nonzero. Cells outside the zone, and rectangles that DirectDraw
/// refuses (outside a surface without a clipper), draw nothing; Blt results are not
/// examined.
///
/// Step 0 draws nothing; at step = total_steps every visible cell is at full size, and
/// steps past it keep widening the visible zone. Nothing is drawn when `rows`, `columns` or
/// `total_steps` is 0 or a surface or the rectangle is missing. Keeps no state.
ZORUVU_API void VEKAPI vek_ShowReticulate(IDirectDrawSurface* dest_surface, int dest_x,
                                          int dest_y, IDirectDrawSurface* src_surface,
                                          const RECT* src_rect, DWORD columns, DWORD rows,
                                          DWORD total_steps, DWORD step, BOOL use_color_key);

}  // extern "C"
