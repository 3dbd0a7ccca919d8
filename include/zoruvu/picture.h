/// @file
/// The picture record: a surface in the display's format, the rectangle blits copy from,
/// and the run, colour, weight and edge tables derived from its pixels.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

/// One run of non-transparent pixels within a row (12 bytes). A picture's `Lines` list them
/// row by row from the top and left to right within a row.
struct LineRun {
  int32_t X;       ///< column of the run's first pixel
  int32_t Y;       ///< row
  int32_t Length;  ///< number of pixels, at least 1
};

/// Colour of one non-transparent pixel of a 16-bit surface, each channel kept in place in
/// the pixel word (pixel AND channel mask, not shifted).
struct PixelRGB16 {
  uint16_t R;  ///< pixel AND red mask
  uint16_t G;  ///< pixel AND green mask
  uint16_t B;  ///< pixel AND blue mask
};
/// Colour of one non-transparent pixel of a 24 or 32-bit surface, as PixelRGB16.
struct PixelRGB32 {
  uint32_t R;  ///< pixel AND red mask
  uint32_t G;  ///< pixel AND green mask
  uint32_t B;  ///< pixel AND blue mask
};

// An anti-aliased edge pixel. Alpha is the destination's weight in 256ths (256 - coverage);
// R, G and B are channels in place in the pixel word. The table's form follows the bit depth
// of the picture's surface when it was built: 16 bytes at 16 bpp, 24 bytes at 24 and 32 bpp.
/// The 16 bpp form of an edge point (16 bytes).
struct EdgePoint16 {
  int32_t X;       ///< column in the picture, from its left edge
  int32_t Y;       ///< row in the picture, from its top edge
  uint16_t Alpha;  ///< the destination's weight in 256ths: 256 - coverage
  uint16_t R;      ///< red, in place in the pixel word
  uint16_t G;      ///< green, in place in the pixel word
  uint16_t B;      ///< blue, in place in the pixel word
};
/// The 24 and 32 bpp form of an edge point (24 bytes).
struct EdgePoint32 {
  int32_t X;         ///< column in the picture, from its left edge
  int32_t Y;         ///< row in the picture, from its top edge
  uint16_t Alpha;    ///< the destination's weight in 256ths: 256 - coverage
  uint16_t Padding;  ///< unused, 0
  uint32_t R;        ///< red, in place in the pixel word
  uint32_t G;        ///< green, in place in the pixel word
  uint32_t B;        ///< blue, in place in the pixel word
};

static_assert(sizeof(LineRun) == 12, "LineRun is 12 bytes");
static_assert(sizeof(PixelRGB16) == 6 && sizeof(PixelRGB32) == 12, "PixelRGB forms");
static_assert(sizeof(EdgePoint16) == 16 && sizeof(EdgePoint32) == 24, "EdgePoint forms");

/// The picture: a surface in the display's format whose source colour key marks its
/// transparent pixels, the rectangle blits copy from, and the tables derived from its pixels.
/// Loaders create pictures; the application holds them by pointer, passes them in `Picture`
/// and releases them with vek_FreePicture. Every table pointer that is not null is a block of
/// the library heap that the picture alone owns; a null pointer means "not built yet".
class ZORUVU_API tag_vek_Picture {
 public:
  IDirectDrawSurface* Surface;  ///< the pixels; the picture holds one reference
  RECT Rect;                    ///< {0, 0, width, height}: the source of whole-picture blits
  HRGN Region;                  ///< hit-test region in picture coordinates, or null; owned
  uint32_t LineCount;           ///< entries in Lines; 0 = not scanned
  LineRun* Lines;               ///< runs of non-transparent pixels, row by row
  void* PixelRGB;               ///< PixelRGB16[PixelCount] at 16 bpp, else PixelRGB32[PixelCount]
  uint32_t PixelCount;          ///< non-transparent pixels: the length of the colour tables
  uint32_t* CrystalTable;       ///< one weight per non-transparent pixel: 256 - max(fr, fg, fb)
  uint32_t EdgeCount;           ///< entries in Edges
  void* Edges;                  ///< EdgePoint16[EdgeCount] at 16 bpp, else EdgePoint32[EdgeCount]
  uint32_t* BlackScaleTable;    ///< three weights per non-transparent pixel: 256 - fraction
  uint32_t* MultiplyTable;      ///< three weights per non-transparent pixel: the fractions

  /// Every field zero or null.
  VEK_THISCALL tag_vek_Picture();
  /// Frees the six tables, deletes Region and releases Surface (edge pixels are not put back).
  VEK_THISCALL ~tag_vek_Picture();

  /// Sets the surface's source colour key to the pixel at (x, y), masked with the three
  /// channel masks (below 16 bits per pixel: with the bit count). Nothing happens without a
  /// surface or when the surface will not lock. The scan tables are not touched: call
  /// ReLineScan after changing the key.
  void VEKAPI SetColorkey(int x, int y);
  /// Sets the source colour key to vek_GetColor(Surface, colour) for a COLORREF 0x00BBGGRR.
  void VEKAPI SetColorkey(DWORD colour);
  /// The pixel at (x, y) as a COLORREF: each channel (P AND mask) * 255 / mask, truncated.
  /// @return the colour; 0 without a surface, for a position outside the picture or when the
  ///         surface will not lock.
  DWORD VEKAPI GetRGB(int x, int y);

  /// Rebuilds Lines, LineCount, PixelRGB and PixelCount from the surface: a pixel is
  /// transparent when its value under the channel masks equals the source key's low value.
  /// Below 16 bits per pixel, or when the surface will not lock, the tables are left empty.
  void VEKAPI LineScan();
  /// Frees the three weight tables, runs LineScan, then CrystalScan. Call it after changing
  /// the picture's pixels or colour key: nothing else notices.
  void VEKAPI ReLineScan();
  /// Builds CrystalTable from PixelRGB: 256 - max(fr, fg, fb) per pixel, the fractions being
  /// (channel * 256) / mask, truncated. The field stays null when the block cannot be had.
  void VEKAPI CrystalScan();
  /// Builds BlackScaleTable from PixelRGB: {256 - fr, 256 - fg, 256 - fb} per pixel.
  void VEKAPI BlackScaleScan();
  /// Builds MultiplyTable from PixelRGB: {fr, fg, fb} per pixel.
  void VEKAPI MultiplyScan();

  /// Builds the edge table from a GIF mask file of the picture's size: the green of each mask
  /// pixel's palette entry is the coverage of the picture's pixel (255 opaque, 0 transparent
  /// and cleared to 0, anything between an edge point with Alpha = 256 - coverage that is
  /// cleared to 0). Edge colours are kept as they stand (pictures drawn over black). The old
  /// table is undone first and the source colour key set to 0. Reads no parameter block.
  /// @return 1 on success; 0 without a surface, when the old table cannot be undone, the file
  ///         cannot be read, holds no image or cannot be decoded, the surface will not lock
  ///         or a working block cannot be had (the picture's pixels are then unchanged).
  int VEKAPI EdgingAlpha(char* mask_path);
  /// As EdgingAlpha, with each edge colour weighted by its coverage: per channel mask M,
  /// M AND floor((P AND M) * a / 255). Same results.
  int VEKAPI EdgingAlpha_Normal(char* mask_path);

  /// Builds the edge table from a mask picture, keeping the edge colours as they stand
  /// (pictures drawn over black). The mask's coverage channel is green at 16 bits per pixel
  /// and blue at 24 and 32; for a mask pixel's channel value v under channel mask M, M is
  /// opaque (exact black in the picture is raised to the darkest non-black value), 0 clears
  /// the picture's pixel to 0, and anything between records the pixel with
  /// Alpha = 256 - floor(v * 256 / M) and clears it. The old table is undone first and the
  /// source colour key set to 0. Each surface is read in its own format, over the area both
  /// cover; the mask is only read. Reads no parameter block.
  /// @return 1 on success (an empty table when the mask's depth has no coverage channel);
  ///         0 when either picture or surface is missing, a surface will not lock (the mask
  ///         being the picture itself included), the picture has fewer than 16 bits per
  ///         pixel or the working table cannot be allocated; the picture's pixels are then
  ///         unchanged and it has no table.
  int VEKAPI EdgingAlpha2(tag_vek_Picture* mask);
  /// As EdgingAlpha2, with each edge colour weighted by its coverage a:
  /// M AND floor((P AND M) * a / 255) per channel mask M. Same results.
  int VEKAPI EdgingAlpha2_Normal(tag_vek_Picture* mask);
  /// Writes `pixel`, a raw value in the picture surface's format (its low 16 bits, three
  /// bytes or 32 bits), into every picture pixel whose mask pixel has coverage 0, as
  /// EdgingAlpha2 reads the mask; other pixels stay. Undoes the old edge table and builds
  /// none; sets no colour key.
  /// @return 1 on success; 0 in the failures of EdgingAlpha2 (it allocates nothing).
  int VEKAPI FillAlpha0(tag_vek_Picture* mask, DWORD pixel);
  /// Builds the edge table from an import list: `count` positions in picture coordinates,
  /// each with one coverage byte a, replayed in the list's order. a = 255 keeps the pixel
  /// (exact black is raised to the darkest non-black value); any other a records the pixel
  /// as an edge point with Alpha = 256 - a and its own colour, and clears it to 0. Positions
  /// off the surface are passed over. The old table is undone first and the source colour
  /// key set to 0. Reads no parameter block.
  /// @return 1 on success; 0 without a surface, with a null list or coverage for a non-zero
  ///         count, when the old table cannot be undone, the surface will not lock or the
  ///         working table cannot be allocated.
  int VEKAPI EdgingAlpha_Import(POINT* points, unsigned char* coverage, DWORD count);

  /// Fades a band of `width` pixels along the outline: every opaque pixel whose chessboard
  /// distance k to the transparent area or to the outside of the picture is at most `width`
  /// becomes an edge point with its own colour and
  /// Alpha = (width - k + 1) * (256 - m) / width, where 256 - m is the largest Alpha under
  /// which its colour saturates no channel; those pixels are then set to the surface's source
  /// colour key. The old table is undone first. Sets no colour key and reads no parameter
  /// block. Nothing is built (and an old table stays) when `width` is 0 or there is no
  /// surface; the picture is left without a table when the old one cannot be undone, the
  /// surface has no source colour key, will not lock, has fewer than 16 bits per pixel or a
  /// working buffer cannot be allocated (its pixels are then unchanged).
  void VEKAPI EdgingMute(DWORD width);

  /// Derives the edge table from the picture's own outline: every opaque pixel on the
  /// picture's border or with a transparent pixel among its eight neighbours becomes an edge
  /// point with its own colour, and its Alpha is worked out from the horizontal and vertical
  /// runs of the outline around it (ramps toward the steps of the staircase, shading of runs
  /// closed or open at both ends from the neighbouring steps, fixed values for short runs),
  /// then limited so that adding its colour saturates no channel. The edge pixels are then
  /// set to the surface's source colour key. The old table is undone first; a second call
  /// rebuilds the same table. Sets no colour key and reads no parameter block. The picture is
  /// left without a table (its pixels unchanged) when there is no surface, the old table
  /// cannot be undone, the surface has no source colour key, will not lock, has fewer than
  /// 16 bits per pixel or a working table cannot be allocated.
  void VEKAPI EdgingAmend();

  /// Paints every edge point in one colour (a COLORREF; its top byte is ignored) onto
  /// `surface` with the picture's top-left corner at (x, y), to show where the edges are.
  /// Points outside the surface are left out; nothing is drawn when it will not lock or its
  /// bit count is not 16, 24 or 32.
  void VEKAPI DisplayAlpha(IDirectDrawSurface* surface, int x, int y, DWORD colour);

  /// Blends every edge point onto DescSurface with the picture's top-left corner at (DX, DY):
  /// per channel, min(mask, ((D AND mask) * Alpha >> 8) + S) with the low bits dropped. The
  /// blits call it right after their colour-keyed copy. At 16 bits the masks are the fixed
  /// 5-6-5 or 5-5-5 ones (by the destination's green mask). Points outside DescSurface are
  /// left out; nothing is drawn when it will not lock or its bit count is not 16, 24 or 32.
  void VEKAPI DrawEdging();
  /// As DrawEdging for the part of the picture that was copied: Param3 points to a RECT in
  /// picture coordinates, and (DX, DY) is where its corner (left, top) went. Uses the
  /// destination's own masks at every depth.
  void VEKAPI DrawEdging_rc();
  /// As DrawEdging for a picture copied mirrored left to right: column X lands at
  /// DX + (width - 1) - X.
  void VEKAPI DrawEdging_Reflex();
  /// As DrawEdging_rc, mirrored: Param3 is the copied RECT in the picture's own (unmirrored)
  /// coordinates, DX the unclipped destination x of the mirrored picture, DY the row of the
  /// rectangle's top row.
  void VEKAPI DrawEdging_Reflex_rc();

  /// Puts every edge point's colour back into the surface and frees the edge table (Edges
  /// null, EdgeCount 0). When the surface will not lock, the table and surface stay as they
  /// are. The colour key stays.
  void VEKAPI UnEdgingScan();
};

extern "C" {

/// Destroys the picture in *holder (if any) and sets *holder to null. A null holder does
/// nothing.
ZORUVU_API void VEKAPI vek_FreePicture(tag_vek_Picture** holder);
/// The pixel value in the surface's format nearest a COLORREF 0x00BBGGRR: per channel
/// (component * mask) / 255 AND mask, truncated. At 8 bits per pixel GDI picks the palette
/// entry (pixel (0, 0) is painted and read back, then restored).
/// @return the pixel value; 0xFFFFFFFF at 8 bits per pixel when the surface will not lock.
ZORUVU_API DWORD VEKAPI vek_GetColor(IDirectDrawSurface* surface, DWORD colour);

}  // extern "C"
