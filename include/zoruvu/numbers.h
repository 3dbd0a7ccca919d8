/// @file
/// Numbers drawn with a digit picture: a picture of equal cells side by side, cell 0
/// showing the digit 0 up to cell 9 showing 9, and for vek_NumberEx optional further cells
/// (a minus sign in cell 10, a plus sign in cell 11, fillers of the caller's choice).
///
/// Each cell of the number is drawn by one blit of the cell's rectangle of the picture.
/// Both functions fill the parameter block (globals.h) themselves before each blit:
/// DescSurface, DX, DY, Param1, Param2 (the kinds that read it), Param3 and Picture. On
/// return the block holds the words of the last cell drawn; Param3 then points at a
/// rectangle that no longer exists.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

class tag_vek_Picture;

extern "C" {

/// @brief Draws an unsigned number with a ten-cell digit picture through vek_BltFastEx.
///
/// @param surface  destination surface
/// @param x        horizontal position, read according to `align`
/// @param y        top of the cells
/// @param value    the number
/// @param digits   field width in cells (its sign is ignored; at most 11); 0 for the
///                 number's own digit count
/// @param spacing  pixels between neighbouring cells, may be negative
/// @param picture  the digit picture; its cell width is its width / 10
/// @param align    2 or -2: the field's right edge at x; 3 or -3: the field centred on x;
///                 anything else: its left edge at x. A negative align fills the field
///                 with leading zeros; 0 or a positive one draws only the number's own
///                 digits, at the field's right end. A field narrower than the number
///                 shows its lowest digits.
/// @param clip     clip rectangle of the destination, null for all of it
///
/// Cells are copied with the picture's colour key and edges (Param1 = 1). A null picture
/// or one without a surface draws nothing.
ZORUVU_API void VEKAPI vek_Number(IDirectDrawSurface* surface, int x, int y, DWORD value,
                                  int digits, int spacing, tag_vek_Picture* picture, int align,
                                  RECT* clip);

/// @brief Draws a signed number with a digit picture of any cell count and any blitter.
///
/// @param surface  destination surface
/// @param x, y     position, read according to `flags`
/// @param value    the number; -2147483648 is drawn as its true magnitude
/// @param count    cells to draw, at most 16 (more are taken as 16); 0 for all cells of
///                 the number, its sign included; a negative count draws nothing
/// @param spacing  pixels between neighbouring cells
/// @param picture  the cell picture; its cell width is its width / `cells`
/// @param cells    number of cells in the picture; 0 draws nothing
/// @param extra    for kind 1 the destination weight (0 to 256) given to
///                 vek_Transparent_rc in Param1; for the default kind a clip RECT* (null
///                 for the whole surface) given to vek_BltFastEx in Param2; unused by kinds
///                 2 to 4. Pointer-wide, so that it holds a pointer on every host.
/// @param flags    0x01 centre the cells on x (before 0x02); 0x02 the rightmost cell's
///                 right edge at x; neither: the leftmost cell's left edge at x. 0x04 centre
///                 them vertically on y (before 0x08); 0x08 y is their bottom; neither: y is
///                 their top. 0x10 a negative number gets cell 10 (minus) first; 0x20 a
///                 positive number, and zero unless 0x40 is set, gets cell 11 (plus) first.
/// @param kind     1 vek_Transparent_rc, 2 vek_Crystal_rc, 3 vek_BlackScale_rc,
///                 4 vek_Multiply_rc, anything else vek_BltFastEx with the colour key
/// @param pad      cell drawn in the leading cells of the field the number leaves free
///
/// A field narrower than the number shows its most significant cells when the cells run
/// from the left, its least significant ones with 0x02. A cell whose index is not below
/// `cells` (a sign or `pad` the picture lacks) lies outside the picture and is left out,
/// its place kept. A null picture or one without a surface draws nothing.
ZORUVU_API void VEKAPI vek_NumberEx(IDirectDrawSurface* surface, int x, int y, int value,
                                    int count, int spacing, tag_vek_Picture* picture, DWORD cells,
                                    ULONG_PTR extra, DWORD flags, int kind, int pad);

}  // extern "C"
