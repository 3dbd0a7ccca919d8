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
  int VEKAPI EdgingAlpha2(tag_vek_Picture* mask);
  int VEKAPI EdgingAlpha2_Normal(tag_vek_Picture* mask);
  int VEKAPI FillAlpha0(tag_vek_Picture* mask, DWORD pixel);
  int VEKAPI EdgingAlpha_Import(POINT* points, unsigned char* coverage, DWORD count);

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
