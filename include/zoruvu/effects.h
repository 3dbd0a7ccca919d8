/// @file
/// Effect blits: translucency and the three lighting blends (crystal, black-scale,
/// multiply). All are parameter-block operations: they read DescSurface, DX, DY, Picture
/// and, as stated, Param1 and Param3, lock the destination and blend the picture's opaque
/// pixels into it, building the picture's run, colour and weight tables on first use.
/// None writes anything back into the parameter block.
#pragma once

#include "zoruvu/export.h"

extern "C" {

/// The picture drawn with the destination weighted by T = Param1 in 256ths (0 opaque, 256
/// invisible), edge points included. Values outside 0..256 are taken as the nearer end.
ZORUVU_API void VEKAPI vek_Transparent(void);
/// The same for the rectangle of the picture at Param3, placed with its corner at DX, DY.
ZORUVU_API void VEKAPI vek_Transparent_rc(void);

/// Crystal: the picture's strongest channel sets its opacity; black leaves the destination.
ZORUVU_API void VEKAPI vek_Crystal(void);
/// Crystal for the rectangle of the picture at Param3, placed with its corner at DX, DY.
ZORUVU_API void VEKAPI vek_Crystal_rc(void);
/// Black-scale (screen): per channel the picture is added and the destination survives in
/// proportion to what the picture leaves free.
ZORUVU_API void VEKAPI vek_BlackScale(void);
/// Black-scale for the rectangle of the picture at Param3, placed with its corner at DX, DY.
ZORUVU_API void VEKAPI vek_BlackScale_rc(void);
/// Multiply: per channel the destination is scaled by the picture's intensity.
ZORUVU_API void VEKAPI vek_Multiply(void);
/// Multiply for the rectangle of the picture at Param3, placed with its corner at DX, DY.
ZORUVU_API void VEKAPI vek_Multiply_rc(void);

}  // extern "C"
