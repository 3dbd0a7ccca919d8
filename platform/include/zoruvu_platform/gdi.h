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

#define CLR_INVALID 0xFFFFFFFFu

// ---- Regions -------------------------------------------------------------------------------

#define RDH_RECTANGLES 1

typedef struct _RGNDATAHEADER {
  DWORD dwSize;
  DWORD iType;
  DWORD nCount;
  DWORD nRgnSize;
  RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
  RGNDATAHEADER rdh;
  char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// CombineRgn modes
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Region complexity codes
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// Polygon fill modes
#define ALTERNATE 1
#define WINDING 2

// ---- Bitmaps and DIBs ----------------------------------------------------------------------

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define BI_JPEG 4
#define BI_PNG 5
#define BI_ALPHABITFIELDS 6

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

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
typedef struct tagBITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPCOREHEADER {
  DWORD bcSize;
  WORD bcWidth;
  WORD bcHeight;
  WORD bcPlanes;
  WORD bcBitCount;
} BITMAPCOREHEADER, *LPBITMAPCOREHEADER, *PBITMAPCOREHEADER;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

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
  DWORD bV5ProfileData;
  DWORD bV5ProfileSize;
  DWORD bV5Reserved;
} BITMAPV5HEADER, *LPBITMAPV5HEADER, *PBITMAPV5HEADER;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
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

// Raster operations (BitBlt supports SRCCOPY)
#define SRCCOPY 0x00CC0020u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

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

// ---- Brushes -------------------------------------------------------------------------------

#define BS_SOLID 0

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// ---- Fonts and text ------------------------------------------------------------------------

#define LF_FACESIZE 32

typedef struct tagLOGFONTA {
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
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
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
ZP_API BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int src_x,
                          int src_y, DWORD rop);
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
ZP_API BOOL WINAPI PtInRect(const RECT* rect, POINT point);
ZP_API HBRUSH WINAPI CreateSolidBrush(COLORREF colour);
ZP_API BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush);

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
