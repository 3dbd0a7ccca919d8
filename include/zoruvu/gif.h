/// @file
/// Pictures from GIF files: the first image of a GIF (87a or 89a), from a file, from a file
/// behind a 3-byte prefix, from an open file or from memory, decoded by the library's own
/// LZW decoder. Like every loaded picture, its colour key is its top-left pixel; the GIF's
/// own transparency index is not used.
#pragma once

#include "zoruvu/export.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

extern "C" {

/// Null without a DirectDraw object; an empty picture (no Surface) when the file cannot be
/// opened or holds no image the decoder can read.
ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadGif(const char* file_name, DWORD caps);

/// The file holds a 3-byte prefix (not examined), then GIF data. Null without a DirectDraw
/// object or when the file cannot be opened.
ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadQEXGif(const char* file_name, DWORD caps);

/// Reads `size` bytes from the file's current position and decodes them. Null only when the
/// record cannot be made; every later failure gives an empty picture. Needs a DirectDraw
/// object.
ZORUVU_API tag_vek_Picture* VEKAPI GifFileDataToPicture(HANDLE file, DWORD size, DWORD caps);

/// Decodes `size` bytes of GIF data in memory; nothing beyond them is read. Null on any
/// failure. Needs a DirectDraw object.
ZORUVU_API tag_vek_Picture* VEKAPI GifDataToPicture(const void* gif_data, DWORD size,
                                                   DWORD caps);

}  // extern "C"
