/// @file
/// Fonts and outlined text.
///
/// Parameter-block operations (globals.h). The text functions draw on a device context the
/// caller prepared (typically a surface's, from IDirectDrawSurface::GetDC): they select no
/// font and set neither the background mode nor the text alignment, so a transparent
/// background mode is needed for the outline to show as an outline. They set the text
/// colour and leave it at the text colour.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

extern "C" {

/// @brief Makes a font from the parameter block.
///
/// Reads `Param1` (const char*, the face name; null for the font mapper's default),
/// `Param2` (character height: the font is asked for lfHeight = -Param2), `Param3`
/// (lfWidth; 0 lets the mapper choose), `Param4` (style bits: 1 bold, 2 italic,
/// 4 underline, 8 strike-out; higher bits are ignored) and `Param5` (character set, low
/// byte). The other LOGFONTA fields are 0 (default precision, quality, pitch and family).
/// A face name longer than 31 characters is cut to its first 31.
/// @return A new font handle, which the caller selects and deletes; null when
///         CreateFontIndirectA fails.
ZORUVU_API HFONT VEKAPI vek_CreateFont_F(void);

/// @brief Draws text with a thick outline through TextOutA.
///
/// Reads `Param1` (HDC), `Param2` (const char* text), `Param3` (number of characters),
/// `Param4` (outline COLORREF), `Param5` (text COLORREF), `DX` and `DY` (the position as
/// TextOutA takes it). The text is drawn in the outline colour at the 20 offsets of the
/// 5 x 5 square around the position without its corners and centre, then in the text
/// colour at the position. `DY` serves as the running row of the outline and is left 2
/// greater than on entry; `DX` is not changed.
/// @return The result of the last TextOutA (FALSE, for instance, for a negative count).
ZORUVU_API BOOL VEKAPI vek_TextOut_F(void);

/// @brief Draws text with a thin outline through TextOutA.
///
/// Reads the words of vek_TextOut_F. The outline is the text drawn at the 8 neighbouring
/// offsets. `DX` and `DY` are not changed.
/// @return The result of the last TextOutA.
ZORUVU_API BOOL VEKAPI vek_TextOutThin_F(void);

/// @brief vek_TextOut_F clipped to a rectangle.
///
/// Reads the words of vek_TextOut_F and `Param6` (const RECT*, the clip rectangle), and
/// makes every draw with ExtTextOutA and ETO_CLIPPED. `DY` is left 2 greater than on
/// entry. A negative count draws nothing.
/// @return The result of the last ExtTextOutA; FALSE for a negative count.
ZORUVU_API BOOL VEKAPI vek_ClipTextOut_F(void);

/// @brief vek_TextOutThin_F clipped to a rectangle.
///
/// Reads the words of vek_ClipTextOut_F; `DX` and `DY` are not changed.
/// @return The result of the last ExtTextOutA; FALSE for a negative count.
ZORUVU_API BOOL VEKAPI vek_ClipTextOutThin_F(void);

}  // extern "C"
