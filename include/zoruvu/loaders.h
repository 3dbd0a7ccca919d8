/// @file
/// Loading pictures from Windows bitmaps, and saving a surface rectangle as a bitmap file.
///
/// Every loader makes a picture whose surface is in the display's format (DxDraw must
/// exist), whose Rect is {0, 0, width, height} and whose source colour key is the colour of
/// its top-left pixel. A loader returns null when it cannot make the record at all, and an
/// empty picture (a record without a surface, which every blit draws as nothing) when the
/// image cannot be made. Free either with vek_FreePicture.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/win32.h"

class tag_vek_Picture;

extern "C" {

/// A picture from a bitmap file held in memory. The data has no size: the file's header
/// is trusted for it, so only pass complete files (vek_LoadBitmap checks files it reads).
ZORUVU_API tag_vek_Picture* VEKAPI vek_BitmapDataToPicture(const void* file_data, DWORD caps);
/// A picture from a bitmap file on disk; a header that asks for more bytes than the file
/// holds gives an empty picture.
ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadBitmap(const char* file_name, DWORD caps);
/// A picture of width x height copied from the top-left of a GDI bitmap. `reserved` is not
/// read.
ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadFromHBitmap(HBITMAP bitmap, int width, int height,
                                                       int reserved, DWORD caps);

/// Writes `rect` of a 16, 24 or 32-bit surface (null: all of it) as a 24-bit bottom-up
/// bitmap file. The rectangle is clipped to the surface. Returns Lock's result when the
/// surface cannot be locked, else Unlock's; file errors are not reported.
ZORUVU_API HRESULT VEKAPI vek_SurfaceToBitmap(IDirectDrawSurface* surface, RECT* rect,
                                              const char* file_name);

}  // extern "C"
