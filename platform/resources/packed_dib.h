// A DIB in memory as a bitmap resource holds it (header, masks and colour table, then the
// pixels) or as a bitmap file holds it (the same behind a file header), and the bitmaps
// LoadBitmapA and LoadImageA make of one.
#pragma once

#include <cstddef>

#include "gdi/dib_info.h"
#include "zoruvu_platform/windows.h"

namespace zp {

struct PackedDib {
  const BYTE* info = nullptr;  // the header, masks and colour table
  size_t info_size = 0;        // bytes from info to the end of the data
  const BYTE* bits = nullptr;
  size_t bits_size = 0;
  gdi::DibInfo dib;
};

// A bitmap resource: the pixels follow the colour table. False for anything malformed.
bool read_packed_dib(const BYTE* data, size_t size, PackedDib& out);
// A bitmap file: the pixels where the file header says.
bool read_bitmap_file(const BYTE* data, size_t size, PackedDib& out);

// The bitmap LoadImageA makes (flags LR_CREATEDIBSECTION, LR_MONOCHROME), `width` x
// `height` pixels, sampled nearest from the DIB when that has another size. Null, with
// the last error set, when it cannot be made.
HBITMAP make_bitmap_from_dib(const PackedDib& source, LONG width, LONG height, UINT flags);

}  // namespace zp
