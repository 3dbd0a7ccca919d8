// The picture record: a surface in the display's format, the rectangle blits copy from,
// and the run, colour, weight and edge tables derived from its pixels.
#pragma once

#include <stdint.h>

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

// One run of non-transparent pixels within a row (12 bytes).
struct LineRun {
  int32_t X;       // column of the run's first pixel
  int32_t Y;       // row
  int32_t Length;  // number of pixels, at least 1
};

// Colour of one non-transparent pixel, each channel kept in place in the pixel word
// (pixel AND channel mask). 16-bit surfaces use the narrow form, 24 and 32-bit the wide one.
struct PixelRGB16 {
  uint16_t R, G, B;
};
struct PixelRGB32 {
  uint32_t R, G, B;
};

// An anti-aliased edge pixel. Alpha is the destination's weight in 256ths (256 - coverage);
// R, G and B are channels in place in the pixel word. The table's form follows the bit depth
// of the picture's surface when it was built: 16 bytes at 16 bpp, 24 bytes at 24 and 32 bpp.
struct EdgePoint16 {
  int32_t X;
  int32_t Y;
  uint16_t Alpha;
  uint16_t R, G, B;
};
struct EdgePoint32 {
  int32_t X;
  int32_t Y;
  uint16_t Alpha;
  uint16_t Padding;
  uint32_t R, G, B;
};

static_assert(sizeof(LineRun) == 12, "LineRun is 12 bytes");
static_assert(sizeof(PixelRGB16) == 6 && sizeof(PixelRGB32) == 12, "PixelRGB forms");
static_assert(sizeof(EdgePoint16) == 16 && sizeof(EdgePoint32) == 24, "EdgePoint forms");

class ZORUVU_API tag_vek_Picture {
 public:
  IDirectDrawSurface* Surface;  // the picture holds one reference
  RECT Rect;                    // {0, 0, width, height}
  HRGN Region;                  // hit-test region in picture coordinates, or null
  uint32_t LineCount;           // entries in Lines; 0 = not scanned
  LineRun* Lines;
  void* PixelRGB;               // PixelRGB16[PixelCount] at 16 bpp, else PixelRGB32[PixelCount]
  uint32_t PixelCount;
  uint32_t* CrystalTable;       // one weight per non-transparent pixel
  uint32_t EdgeCount;
  void* Edges;                  // EdgePoint16[EdgeCount] at 16 bpp, else EdgePoint32[EdgeCount]
  uint32_t* BlackScaleTable;    // three weights per non-transparent pixel
  uint32_t* MultiplyTable;      // three weights per non-transparent pixel

  VEK_THISCALL tag_vek_Picture();
  VEK_THISCALL ~tag_vek_Picture();

  // Colour keys and colours.
  void VEKAPI SetColorkey(int x, int y);
  void VEKAPI SetColorkey(DWORD colour);
  DWORD VEKAPI GetRGB(int x, int y);

  // Scan tables.
  void VEKAPI LineScan();
  void VEKAPI ReLineScan();
  void VEKAPI CrystalScan();
  void VEKAPI BlackScaleScan();
  void VEKAPI MultiplyScan();

  // Edge builders: 1 on success, 0 on failure.
  int VEKAPI EdgingAlpha(char* mask_path);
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

  // Shows every edge point in one colour.
  void VEKAPI DisplayAlpha(IDirectDrawSurface* surface, int x, int y, DWORD colour);

  // Edge drawers, called by the blits right after their colour-keyed copy. They read the
  // parameter block (DescSurface, DX, DY and, for the _rc forms, Param3).
  void VEKAPI DrawEdging();
  void VEKAPI DrawEdging_rc();
  void VEKAPI DrawEdging_Reflex();
  void VEKAPI DrawEdging_Reflex_rc();

  // Puts the edge pixels back into the surface and drops the edge table.
  void VEKAPI UnEdgingScan();
};

extern "C" {

ZORUVU_API void VEKAPI vek_FreePicture(tag_vek_Picture** holder);
ZORUVU_API uint32_t VEKAPI vek_GetColor(IDirectDrawSurface* surface, DWORD colour);

}  // extern "C"
