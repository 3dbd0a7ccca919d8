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

}  // extern "C"
