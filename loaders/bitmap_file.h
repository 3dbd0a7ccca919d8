// Where a Windows bitmap file keeps its header and pixel bits, and whether the file holds
// all the bytes its header asks GDI to read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zoruvu/win32.h"

namespace zoruvu {

// Size of data whose end is not known: the header is trusted for it.
constexpr size_t kUnknownDataSize = SIZE_MAX;

struct BitmapFileView {
  const BITMAPINFO* info = nullptr;  // the header and colour table, at offset 14
  const void* bits = nullptr;        // the pixel bits, at bfOffBits
  LONG width = 0;
  LONG height = 0;  // rows; a top-down bitmap (negative height) has as many as a bottom-up one
};

// Reads the file header and the width and height in the header's own form (16-bit fields
// in the 12-byte OS/2 header, 32-bit ones otherwise). Refuses headers that cannot describe
// an image: an unknown header size, a width of 0 or less, a height of 0, a bit count GDI
// does not know. When `size` is known, also refuses a file shorter than the header, the
// bit masks, the colour table and the pixel rows (or, for compressed data, biSizeImage
// bytes) that GDI will read.
bool read_bitmap_file(const void* data, size_t size, BitmapFileView* view);

}  // namespace zoruvu
