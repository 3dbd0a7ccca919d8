/// @file
/// Screen transitions: stateless effects drawn one step per call. Unlike most drawing calls
/// they take ordinary arguments and do not read the parameter block; the host plays a
/// transition by calling it for successive steps (or amounts) and presenting in between.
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

/// @brief Draws one step of the star-ring transition: the source revealed through solid
/// five-pointed stars on concentric rings about the centre of `dest_rect`.
///
/// With hw, hh half the rectangle's width and height (integers), R = sqrt(hw^2 + hh^2) + 2
/// and the spread S = R step / spread_steps while step < spread_steps, else R. Ring r
/// (from 0) has radius r (S - 1) / (ring_count - 1) and is turned by r twist S / R /
/// ring_count degrees; its `stars_per_ring` stars lie 360 / stars_per_ring degrees apart
/// (an integer quotient: 7 stars step by 51 degrees), angle 0 straight up and clockwise on
/// the screen, centre (cx + trunc(rho sin), cy - trunc(rho cos)). Each star has the radii
/// star_radius_x step / grow_steps and star_radius_y step / grow_steps (not limited after
/// grow_steps) and vertex k at (x + trunc(rx sin(144 k deg)), y - trunc(ry cos(144 k
/// deg))); the stars' region (WINDING, so every star is solid and overlaps unite) becomes
/// the clip list of `clipper`, which is attached to `dest_surface` for one Blt of
/// `src_rect` of `src_surface` onto `dest_rect` with DDBLT_WAIT.
///
/// Afterwards `dest_surface` has again the clipper it had before the call (none when it
/// had none); `clipper` keeps the star clip list. Pixels outside the stars are not
/// touched. Step 0 draws nothing. Nothing is drawn when a surface, a rectangle or the
/// clipper is missing, when a count is below 1 or `grow_steps` is 0, or when the working
/// lists (from the library heap) or the region cannot be had. Keeps no state.
ZORUVU_API void VEKAPI vek_ShowStarFill(IDirectDrawSurface* dest_surface, const RECT* dest_rect,
                                        IDirectDrawClipper* clipper, int ring_count,
                                        int stars_per_ring, int twist, int star_radius_x,
                                        int star_radius_y, IDirectDrawSurface* src_surface,
                                        const RECT* src_rect, DWORD spread_steps,
                                        DWORD grow_steps, DWORD step);

/// @brief Draws one step of the star-grid transition: the source revealed through solid
/// stars on a grid over an area widening from the centre of `dest_rect`.
///
/// While step < area_steps the area is `dest_rect` scaled about its centre by step /
/// area_steps (64-bit products, truncated), from then on `dest_rect` itself. `columns`
/// stars per row and `rows` rows are spread from the area's first pixel to its last:
/// spacing (right - left - 1) / (columns - 1) and (bottom - top - 1) / (rows - 1) in
/// single precision (the extent itself for a count of 1), star (j, i) centred on
/// (trunc(left + j sx), trunc(top + i sy)). Star radii are star_radius_x step / grow_steps
/// and star_radius_y step / grow_steps as integers (64-bit product, truncated; not limited
/// after grow_steps); the shape, the region, the clipper and the blit are as for
/// vek_ShowStarFill.
///
/// An area one pixel wide or high draws nothing, as do the cases that draw nothing for
/// vek_ShowStarFill. Afterwards `dest_surface` has again the clipper it had before.
ZORUVU_API void VEKAPI vek_ShowStarFill2(IDirectDrawSurface* dest_surface,
                                         const RECT* dest_rect, IDirectDrawClipper* clipper,
                                         int columns, int rows, int star_radius_x,
                                         int star_radius_y, IDirectDrawSurface* src_surface,
                                         const RECT* src_rect, DWORD area_steps,
                                         DWORD grow_steps, DWORD step);

}  // extern "C"
