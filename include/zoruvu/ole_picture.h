/// @file
/// Pictures from any image file the platform's OLE picture loader reads, optionally behind
/// the 3-byte prefix "QEX", which is dropped before decoding. The image is drawn upright
/// into a new surface in the display's format at the screen's resolution: its HIMETRIC size
/// turned into pixels at the screen's logical pixels per inch. Like every loaded picture,
/// its colour key is its top-left pixel as drawn, whatever transparency the image format
/// carries.
///
/// The formats are the platform's: on Windows those of the system's OleLoadPicture (BMP,
/// GIF, JPEG, icons, metafiles); elsewhere BMP, GIF (first image), JPEG and also PNG, which
/// the Windows loader does not read.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

extern "C" {

/// Loads a picture from the file `file_name` through FileDataToPicture with the file's size.
/// `caps` are the DDSCAPS flags of the new surface. Reads no parameter block.
/// @return null without a DirectDraw object (DxDraw) or when the file cannot be opened for
///         reading; otherwise FileDataToPicture's result. Free it with vek_FreePicture.
ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadPicture(const char* file_name, DWORD caps);

/// Reads `size` bytes from the current position of the open file `file` and makes a picture
/// of them: Surface a new surface (DDSCAPS `caps`) holding the image, Rect {0, 0, width,
/// height}, source colour key the top-left pixel. When the bytes start with "QEX", the
/// image is the `size` - 3 bytes after it. Needs a DirectDraw object (DxDraw). Reads no
/// parameter block.
/// @return null only when the record cannot be made. The empty picture (no Surface) when
///         `size` is below 3, fewer bytes than asked can be read, the memory or the stream
///         for them cannot be had, the image cannot be decoded, the surface cannot be made
///         or the image cannot be drawn into it. A picture whose surface cannot be locked
///         for its key comes back unkeyed.
ZORUVU_API tag_vek_Picture* VEKAPI FileDataToPicture(HANDLE file, DWORD size, DWORD caps);

}  // extern "C"
