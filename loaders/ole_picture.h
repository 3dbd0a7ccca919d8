// Image bytes to a surface through the platform's OLE picture loader, in the steps every
// OLE-based loader shares: the bytes in a movable global block, a stream over it, the
// decoded IPicture, its size in pixels at the screen's resolution and the surface it is
// drawn into.
#pragma once

#include "zoruvu/win32.h"

namespace zoruvu {

// Decodes the first `data_size` bytes of the movable global block `block`, which this
// takes over (freed on every path). `run_mode` goes to OleLoadPicture. Null when no stream
// can be made over the block or the bytes are no picture the platform reads.
IPicture* picture_from_global(HGLOBAL block, DWORD data_size, BOOL run_mode);

// As picture_from_global, over a copy of `size` bytes of `data`; null also when the block
// for the copy cannot be had.
IPicture* picture_from_bytes(const void* data, DWORD size, BOOL run_mode);

// The picture's HIMETRIC size in pixels: MulDiv(size, logical pixels per inch, 2540) on
// each axis, with the screen's resolution from an information context on "Display".
SIZE picture_pixel_size(IPicture* picture);
SIZE himetric_to_pixels(LONG width, LONG height);

// A new surface (DDSCAPS `caps`) of the picture's pixel size with the whole picture drawn
// into it upright; *pixels gets the size. Null (nothing left over) when the size is empty,
// the surface cannot be made or the picture cannot be drawn into it.
IDirectDrawSurface* render_picture_surface(IPicture* picture, DWORD caps, SIZE* pixels);

// Both steps from bytes: the surface with `size` bytes of image data drawn into it, or null.
IDirectDrawSurface* bytes_to_picture_surface(const void* data, DWORD size, BOOL run_mode,
                                             DWORD caps, SIZE* pixels);

}  // namespace zoruvu
