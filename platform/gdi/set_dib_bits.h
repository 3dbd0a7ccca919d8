// SetDIBitsToDevice with the sizes of its buffers, for callers that know them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zoruvu_platform/gdi.h"

namespace zp {

// As SetDIBitsToDevice, but never reads more than `bits_size` bytes of pixel data or
// `info_size` bytes of header and colour table (SIZE_MAX: trust the header). Rows the data
// does not reach are left as they are; RLE data stops where the bytes end.
int set_dib_bits_checked(HDC dc, int dest_x, int dest_y, DWORD width, DWORD height, int src_x,
                         int src_y, UINT start_scan, UINT scan_lines, const void* bits,
                         size_t bits_size, const BITMAPINFO* info, size_t info_size, UINT usage);

// Draws a whole DIB (DIB_RGB_COLORS, sizes as above) into `pixels`, width x height words of
// 0x00RRGGBB with the top row first, as SetDIBitsToDevice draws it on a 32-bit DC: what a
// decoder of bitmap data into an image needs. The lines drawn, or -1 when no DC can be made.
int draw_dib_as_xrgb(uint32_t* pixels, LONG width, LONG height, const void* bits,
                     size_t bits_size, const BITMAPINFO* info, size_t info_size);

}  // namespace zp
