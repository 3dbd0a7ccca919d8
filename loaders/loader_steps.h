// Steps every picture loader shares: making the record, asking DirectDraw for the
// picture's surface, and keying the picture on its top-left pixel.
#pragma once

#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

namespace zoruvu {

// Whether a DirectDraw object exists to make pictures with; without one the last error
// says the display is not set up yet (core/last_error.h).
bool display_ready();

// A zeroed record from the general allocator (freed by vek_FreePicture), or null.
tag_vek_Picture* new_picture();

// A surface of width x height in the display's format with the caller's DDSCAPS flags,
// made on DxDraw; null when DirectDraw refuses it or there is no DirectDraw object.
IDirectDrawSurface* request_picture_surface(DWORD width, DWORD height, DWORD caps);

// Whether DxDraw can make a surface of width x height, asked before anything is allocated
// for an image that claims that size. DirectDraw refuses a side beyond the largest it makes
// before it takes memory, so the question is put as two system-memory surfaces of one row
// and one column; false without DirectDraw, for an empty size, or when either is refused.
bool display_makes_surface(DWORD width, DWORD height);

// Opens a file for shared reading; INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE open_for_reading(const char* file_name);

// Reads `size` bytes from the file's position into `buffer`; false when the read fails or
// the file ends first (ERROR_HANDLE_EOF).
bool read_exactly(HANDLE file, void* buffer, DWORD size);

// The picture's source colour key becomes its top-left pixel (the palette index below 16
// bits per pixel, else the pixel's channel bits). Without a lock the picture stays
// unkeyed.
void key_from_top_left(tag_vek_Picture& picture);

}  // namespace zoruvu
