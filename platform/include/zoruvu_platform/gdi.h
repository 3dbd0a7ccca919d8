// GDI declarations of the platform's Win32 subset: device contexts, bitmaps and DIBs,
// pixels, regions, fonts and text. Structures follow the documented Win32 layouts field for
// field; the file-format records (BITMAPFILEHEADER, the DIB headers) are packed as on disk.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Colours and palettes ------------------------------------------------------------------

typedef struct tagRGBQUAD {
  // Blue comes first, so the bytes 10 20 30 00 hex read as a little-endian DWORD give 0x00302010,
  // with red in bits 16 to 23. A COLORREF keeps red in the low byte, so converting between the two
  // means swapping red and blue.
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
  BYTE rgbtBlue;
  BYTE rgbtGreen;
  BYTE rgbtRed;
} RGBTRIPLE, *LPRGBTRIPLE;

typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

// PALETTEENTRY's peFlags, as palette code of the era sets them; the platform keeps them and
// matches colours the same whatever they are.
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

#define CLR_INVALID 0xFFFFFFFFu

typedef struct tagLOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

// Colours named by an entry of the DC's logical palette (PALETTEINDEX), or matched among its
// entries (PALETTERGB), wherever GDI takes a COLORREF (text, background, pens, brushes,
// SetPixel): see SelectPalette.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))

// ---- Regions -------------------------------------------------------------------------------

#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  // Byte size of the rectangle array, not a count: three 16-byte RECTs give nCount 3 and nRgnSize
  // 48.
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  // Start of a variable-length array of RECTs. Size the allocation from this member's offset, 32,
  // plus the rectangles: three need 32 + 48 = 80 bytes. sizeof(RGNDATA) also counts this one byte
  // and its padding.
  char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// CombineRgn modes
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of the sources matters for this mode: the result is source1 with source2 cut out of
// it.
#define RGN_DIFF 4
#define RGN_COPY 5

// Region complexity codes
#define ERROR 0
// An empty region is a successful, nonzero result, so testing a return value against zero detects
// failure but not emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// Polygon fill modes
#define ALTERNATE 1
// The modes differ where outlines overlap. For two nested squares drawn in the same direction,
// ALTERNATE leaves the inner one as a hole, while WINDING fills it.
#define WINDING 2

// ---- Bitmaps and DIBs ----------------------------------------------------------------------

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
// With a plain BITMAPINFOHEADER, three DWORD colour masks follow the header, so the pixels of a
// packed DIB start at least 12 bytes later. The V4 and V5 headers hold the masks as fields.
#define BI_BITFIELDS 3
#define BI_JPEG 4
#define BI_PNG 5
#define BI_ALPHABITFIELDS 6

#define DIB_RGB_COLORS 0
// The colour table then holds WORD palette indices instead of RGBQUADs, so 256 entries take 512
// bytes, not 1024.
#define DIB_PAL_COLORS 1

// Fixed point with 30 fraction bits: 1.0 is 0x40000000 and 0.5 is 0x20000000.
typedef LONG FXPT2DOT30;

typedef struct tagCIEXYZ {
  FXPT2DOT30 ciexyzX;
  FXPT2DOT30 ciexyzY;
  FXPT2DOT30 ciexyzZ;
} CIEXYZ;

typedef struct tagCIEXYZTRIPLE {
  CIEXYZ ciexyzRed;
  CIEXYZ ciexyzGreen;
  CIEXYZ ciexyzBlue;
} CIEXYZTRIPLE;

#pragma pack(push, 2)
// The 2-byte packing keeps bfSize at offset 2 and the record at 14 bytes. With natural alignment
// bfSize would move to offset 4, and reading a file straight into the struct would give wrong
// values.
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  // Counted from the start of this record, not from the DIB header: a 24-bit file with a 40-byte
  // header and no colour table has its pixels at 14 + 40 = 54.
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPCOREHEADER {
  // The leading size field tells the header kinds apart: 12 for this one, 40 for BITMAPINFOHEADER,
  // 108 for V4 and 124 for V5. Read it before touching other fields, as the width is a WORD here
  // and a LONG in the others.
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  // Positive means the bottom row is stored first, negative means the top row is. Take the
  // absolute value before computing sizes.
  LONG biHeight;
  WORD biPlanes;
  // Rows are padded to 4 bytes, so the uncompressed stride is ((width * bits + 31) / 32) * 4. A
  // width of 5 at 24 bits gives 151 / 32 = 4, hence 16 bytes: 15 of pixels and 1 of padding.
  WORD biBitCount;
  DWORD biCompression;
  // May be zero for BI_RGB, in which case the size has to be computed as stride times absolute
  // height.
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  // Zero does not mean an empty table at 8 bits or fewer: it stands for the full 2^biBitCount
  // entries, 256 at 8 bits.
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

// The first 40 bytes match BITMAPINFOHEADER field for field, so code can read either through the
// shorter type. Fields must not be inserted or reordered before the masks.
typedef struct {
  DWORD bV4Size;
  LONG bV4Width;
  LONG bV4Height;
  WORD bV4Planes;
  WORD bV4BitCount;
  DWORD bV4V4Compression;
  DWORD bV4SizeImage;
  LONG bV4XPelsPerMeter;
  LONG bV4YPelsPerMeter;
  DWORD bV4ClrUsed;
  DWORD bV4ClrImportant;
  DWORD bV4RedMask;
  DWORD bV4GreenMask;
  DWORD bV4BlueMask;
  DWORD bV4AlphaMask;
  DWORD bV4CSType;
  CIEXYZTRIPLE bV4Endpoints;
  DWORD bV4GammaRed;
  DWORD bV4GammaGreen;
  DWORD bV4GammaBlue;
} BITMAPV4HEADER, *LPBITMAPV4HEADER, *PBITMAPV4HEADER;

typedef struct {
  DWORD bV5Size;
  LONG bV5Width;
  LONG bV5Height;
  WORD bV5Planes;
  WORD bV5BitCount;
  DWORD bV5Compression;
  DWORD bV5SizeImage;
  LONG bV5XPelsPerMeter;
  LONG bV5YPelsPerMeter;
  DWORD bV5ClrUsed;
  DWORD bV5ClrImportant;
  DWORD bV5RedMask;
  DWORD bV5GreenMask;
  DWORD bV5BlueMask;
  DWORD bV5AlphaMask;
  DWORD bV5CSType;
  CIEXYZTRIPLE bV5Endpoints;
  DWORD bV5GammaRed;
  DWORD bV5GammaGreen;
  DWORD bV5GammaBlue;
  DWORD bV5Intent;
  // A byte offset from the start of this header, not a pointer and not a file position.
  DWORD bV5ProfileData;
  DWORD bV5ProfileSize;
  DWORD bV5Reserved;
} BITMAPV5HEADER, *LPBITMAPV5HEADER, *PBITMAPV5HEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  // Placeholder for a table whose length depends on the header. A 256-colour DIB needs 40 + 256 *
  // 4 = 1064 bytes, far more than sizeof(BITMAPINFO).
  RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAPCOREINFO {
  BITMAPCOREHEADER bmciHeader;
  RGBTRIPLE bmciColors[1];
} BITMAPCOREINFO, *LPBITMAPCOREINFO, *PBITMAPCOREINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dshOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

// Raster operations: bits 16 to 23 are the operation's truth table over the brush's pattern
// (P), the source (S) and the destination (D), bit (p << 2 | s << 1 | d) the result; BitBlt,
// StretchBlt and PatBlt take every one of the 256 (PatBlt those without a source). The
// bits above, CAPTUREBLT and NOMIRRORBITMAP, change nothing.
#define SRCCOPY 0x00CC0020u      // S
#define SRCPAINT 0x00EE0086u     // S | D
#define SRCAND 0x008800C6u       // S & D
#define SRCINVERT 0x00660046u    // S ^ D
#define SRCERASE 0x00440328u     // S & ~D
#define NOTSRCCOPY 0x00330008u   // ~S
#define NOTSRCERASE 0x001100A6u  // ~(S | D)
#define MERGECOPY 0x00C000CAu    // P & S
#define MERGEPAINT 0x00BB0226u   // ~S | D
#define PATCOPY 0x00F00021u      // P
#define PATPAINT 0x00FB0A09u     // P | ~S | D
#define PATINVERT 0x005A0049u    // P ^ D
#define DSTINVERT 0x00550009u    // ~D
#define BLACKNESS 0x00000042u    // 0
#define WHITENESS 0x00FF0062u    // 1
#define CAPTUREBLT 0x40000000u
#define NOMIRRORBITMAP 0x80000000u

// GetObjectType codes
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// GetDeviceCaps indices
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define RASTERCAPS 38
#define RC_PALETTE 0x0100

// ---- Brushes and pens -------------------------------------------------------------------

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

typedef struct tagLOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;  // x is the width; y is not used
  COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

// GetStockObject indices
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DEFAULT_PALETTE 15
#define DC_BRUSH 18
#define DC_PEN 19

// StretchBlt modes
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// ---- Fonts and text ------------------------------------------------------------------------

#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
  // Negative values ask for a character height, positive ones for a cell height that includes
  // internal leading. A 12-point font at 96 pixels per inch is -(12 * 96 / 72) = -16.
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The terminator takes one of the 32 bytes, which leaves 31 for the name.
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
#ifndef UNICODE
typedef LOGFONTA LOGFONT;
typedef PLOGFONTA PLOGFONT;
typedef LPLOGFONTA LPLOGFONT;
#endif

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
#ifndef UNICODE
typedef TEXTMETRICA TEXTMETRIC;
typedef PTEXTMETRICA PTEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;
#endif

// Weights
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

// Character sets
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define OEM_CHARSET 255
#define JOHAB_CHARSET 130
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define RUSSIAN_CHARSET 204
#define MAC_CHARSET 77
#define BALTIC_CHARSET 186

// Precision, quality, pitch and family
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// Families use the high four bits and pitch the low two, so the two are combined with OR:
// FIXED_PITCH | FF_MODERN is 0x31.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// The sense is inverted: this bit is set in tmPitchAndFamily for a variable-pitch font and clear
// for a fixed-pitch one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Text alignment
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit, so mask with 6 and compare; testing align & TA_RIGHT would also match
// centred text. TA_BASELINE (24) contains TA_BOTTOM (8) in the same way.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define GDI_ERROR 0xFFFFFFFFu

// ExtTextOut options
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// ---- Functions -----------------------------------------------------------------------------

// Device contexts
ZP_API HDC WINAPI CreateCompatibleDC(HDC dc);
ZP_API HDC WINAPI CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* init_data);
#ifndef UNICODE
#define CreateIC CreateICA
#endif
ZP_API HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* init_data);
#ifndef UNICODE
#define CreateDC CreateDCA
#endif
ZP_API BOOL WINAPI DeleteDC(HDC dc);
ZP_API int WINAPI GetDeviceCaps(HDC dc, int index);
ZP_API HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
ZP_API HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
ZP_API BOOL WINAPI DeleteObject(HGDIOBJ object);
ZP_API int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
#ifndef UNICODE
#define GetObject GetObjectA
#endif
ZP_API DWORD WINAPI GetObjectType(HGDIOBJ object);

// Bitmaps
ZP_API HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel,
                                   const void* bits);
ZP_API HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
ZP_API HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                       HANDLE section, DWORD offset);
// Combines the source rectangle with the destination by the raster operation, pixel by
// pixel on the destination's pixel values (on an indexed destination, its palette
// indices), the source brought into the destination's format first: a monochrome source's
// 0 bits take the destination's text colour and its 1 bits its background colour; a colour
// source copied to a monochrome bitmap gives 1 (white) where it has the source DC's
// background colour and 0 elsewhere, as GDI converts them. So the sprite technique of the
// era works on every format: a mask (white around the sprite, black on it) blitted with
// SRCAND, then the sprite on black with SRCPAINT. Operations that read the pattern use the
// DC's brush (a hollow brush draws nothing). FALSE for a negative width or height.
ZP_API BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int src_x,
                          int src_y, DWORD rop);
// The brush's pattern combined with the destination by an operation without a source
// (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS, ...); a negative width or height
// goes left or up from (x, y). FALSE for an operation that reads a source.
ZP_API BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
ZP_API int WINAPI SetDIBitsToDevice(HDC dc, int dest_x, int dest_y, DWORD width, DWORD height,
                                    int src_x, int src_y, UINT start_scan, UINT scan_lines,
                                    const void* bits, const BITMAPINFO* info, UINT usage);
ZP_API int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start_scan, UINT scan_lines, LPVOID bits,
                            LPBITMAPINFO info, UINT usage);
ZP_API COLORREF WINAPI GetPixel(HDC dc, int x, int y);
ZP_API COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF colour);

// Regions
ZP_API HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
ZP_API HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
ZP_API HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fill_mode);
ZP_API HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                        int fill_mode);
ZP_API int WINAPI CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode);
ZP_API DWORD WINAPI GetRegionData(HRGN region, DWORD size, LPRGNDATA data);
ZP_API HRGN WINAPI ExtCreateRegion(const void* xform, DWORD size, const RGNDATA* data);
ZP_API BOOL WINAPI PtInRegion(HRGN region, int x, int y);
ZP_API BOOL WINAPI RectInRegion(HRGN region, const RECT* rect);
ZP_API int WINAPI GetRgnBox(HRGN region, LPRECT rect);
ZP_API int WINAPI OffsetRgn(HRGN region, int dx, int dy);
ZP_API BOOL WINAPI EqualRgn(HRGN region1, HRGN region2);
ZP_API BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
ZP_API HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
ZP_API BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush);

// Stock objects, pens and brushes
//
// A new DC draws with BLACK_PEN and WHITE_BRUSH. Stock objects are never deleted
// (DeleteObject answers TRUE and keeps them); a pen or brush still selected into a DC
// cannot be deleted (FALSE). DC_BRUSH and DC_PEN draw in the DC's own colours
// (SetDCBrushColor, SetDCPenColor: white and black to begin with). Every stock font but
// SYSTEM_FONT and DEVICE_DEFAULT_FONT (the DC's default) is a font of its kind: fixed or
// proportional, sized as Windows sizes it.
ZP_API HGDIOBJ WINAPI GetStockObject(int index);
// PS_SOLID, PS_INSIDEFRAME and PS_NULL; the dashed styles draw solid. A width of 0 or 1
// draws one pixel wide; wider pens need PS_SOLID, PS_INSIDEFRAME or PS_NULL. NULL with
// ERROR_INVALID_PARAMETER for another style.
ZP_API HPEN WINAPI CreatePen(int style, int width, COLORREF colour);
ZP_API HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
ZP_API HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
ZP_API COLORREF WINAPI SetDCBrushColor(HDC dc, COLORREF colour);
ZP_API COLORREF WINAPI GetDCBrushColor(HDC dc);
ZP_API COLORREF WINAPI SetDCPenColor(HDC dc, COLORREF colour);
ZP_API COLORREF WINAPI GetDCPenColor(HDC dc);

// Shapes and lines, on any DC (surfaces, memory DCs), in the DC's own pixel format, 8-bit
// palettes included (each colour drawn as the palette's nearest entry). Rectangles exclude
// their right and bottom edges as in Win32: Rectangle(0, 0, 4, 3) covers columns 0 to 3
// and rows 0 to 2, its outline in the pen's colour and its inside in the brush's. A wider
// pen is centred on the outline (PS_INSIDEFRAME keeps it inside); with a NULL_PEN the
// brush fills a rectangle one pixel narrower and shorter. Ellipse fits the same box.
ZP_API BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
// A closed shape of `count` points (2 or more; the last joins the first): its inside in the
// brush by the polygon fill mode, the pixels whose centres lie inside as a polygon region
// (CreatePolygonRgn) holds them, then its sides in the pen as LineTo draws them.
ZP_API BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
// Lines through `count` points (2 or more) in the pen, the last point left out; the current
// position is neither used nor moved.
ZP_API BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
// ALTERNATE (a DC's first) or WINDING; returns the previous mode, 0 for another value.
ZP_API int WINAPI SetPolyFillMode(HDC dc, int mode);
ZP_API int WINAPI GetPolyFillMode(HDC dc);
ZP_API BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
// A line from the current position to (x, y), the end point left out, which becomes the
// current position. Half steps round away from the start. A wider pen draws a square of
// its width at every point of the line, the end point included. A line with an end beyond
// GDI's coordinate space (2^27 from the origin) draws nothing.
ZP_API BOOL WINAPI LineTo(HDC dc, int x, int y);
// Copies the source rectangle into the destination rectangle, sampling the nearest source
// pixel for every destination pixel whatever the stretch mode (the rows and columns left
// out are dropped, as COLORONCOLOR does); opposite signs of the widths or heights mirror.
// Every raster operation, as BitBlt combines them. Converts between formats.
ZP_API BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC source,
                              int src_x, int src_y, int src_width, int src_height, DWORD rop);
// The previous mode, or 0 for a mode outside BLACKONWHITE .. HALFTONE.
ZP_API int WINAPI SetStretchBltMode(HDC dc, int mode);
ZP_API int WINAPI GetStretchBltMode(HDC dc);

// Palettes
//
// A logical palette holds colours a program names by index. SelectPalette puts one into a
// DC (every DC starts with the stock DEFAULT_PALETTE, Windows's twenty static colours);
// then PALETTEINDEX(i) draws entry i's colour (entry 0 for an index past the end) and, on
// an indexed (8-bit) DC, PALETTERGB draws the entry nearest its colour (elsewhere its colour
// itself); each is then drawn as the DC's format draws that colour, the nearest entry of
// its own palette at 8 bits, except that a PC_EXPLICIT entry draws the device index it
// holds. Plain RGB colours are not affected. DIB_PAL_COLORS tables index the selected
// palette, where one is selected.
// RealizePalette changes no colours of the device: the palette of an 8-bit surface is its
// DirectDraw palette's, which the program sets through IDirectDrawPalette; the result is
// the logical palette's entry count on an indexed DC, 0 elsewhere, GDI_ERROR for a DC that is
// not one.
ZP_API HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
// Returns the previous palette (DEFAULT_PALETTE for a DC with none selected of its own); NULL
// for a DC or palette that is not one. A selected palette cannot be deleted. The force
// flag changes nothing: there is no background palette here.
ZP_API HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
ZP_API UINT WINAPI RealizePalette(HDC dc);
// Entries [start, start + count) of the palette, cut to its size; the number read or set.
// GetPaletteEntries with NULL entries gives the palette's size; DEFAULT_PALETTE's entries
// cannot be changed (0).
ZP_API UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                     LPPALETTEENTRY entries);
ZP_API UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                     const PALETTEENTRY* entries);
// The index of the entry nearest the colour; CLR_INVALID for a palette that is not one.
ZP_API UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
// An indexed DC's own palette (an 8-bit surface's, as its DirectDraw palette has it), as
// GetPaletteEntries reads a palette; 0 for another DC.
ZP_API UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count,
                                           LPPALETTEENTRY entries);

// Fonts and text
ZP_API HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font);
#ifndef UNICODE
#define CreateFontIndirect CreateFontIndirectA
#endif
ZP_API HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                                DWORD italic, DWORD underline, DWORD strike_out, DWORD charset,
                                DWORD out_precision, DWORD clip_precision, DWORD quality,
                                DWORD pitch_and_family, LPCSTR face_name);
#ifndef UNICODE
#define CreateFont CreateFontA
#endif
ZP_API COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour);
ZP_API COLORREF WINAPI GetTextColor(HDC dc);
ZP_API COLORREF WINAPI SetBkColor(HDC dc, COLORREF colour);
ZP_API COLORREF WINAPI GetBkColor(HDC dc);
ZP_API int WINAPI SetBkMode(HDC dc, int mode);
ZP_API int WINAPI GetBkMode(HDC dc);
ZP_API UINT WINAPI SetTextAlign(HDC dc, UINT align);
ZP_API UINT WINAPI GetTextAlign(HDC dc);
ZP_API BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
ZP_API BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT position);
ZP_API BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length);
#ifndef UNICODE
#define TextOut TextOutA
#endif
ZP_API BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                               UINT length, const INT* spacing);
#ifndef UNICODE
#define ExtTextOut ExtTextOutA
#endif
ZP_API BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
#ifndef UNICODE
#define GetTextExtentPoint32 GetTextExtentPoint32A
#endif
// The 16-bit era's form of GetTextExtentPoint32A, with the same result.
ZP_API BOOL WINAPI GetTextExtentPointA(HDC dc, LPCSTR text, int length, LPSIZE size);
#ifndef UNICODE
#define GetTextExtentPoint GetTextExtentPointA
#endif
ZP_API BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
#ifndef UNICODE
#define GetTextMetrics GetTextMetricsA
#endif

#ifdef __cplusplus
}
#endif
