// An opaque picture at its own size, already in a direct-colour DC format: the bytes a Render
// of the whole picture writes into a surface of that format, rows as far apart as a
// surface's of that width.
//
// OleLoadPicture decodes opaque JPEG and PNG pictures into these rows when the display's
// format is one a row converter writes (5-6-5, 5-5-5, 8-8-8, X-8-8-8): each decoded row of
// 0xAARRGGBB words goes through the converter a Render into such a surface uses. Nearest
// sampling picks whole pixels and the converter works pixel by pixel, so any Render into a
// DC of that format, at any size, can copy and pick these pixels instead of converting the
// image's: the bytes are the same.
#pragma once

#include <memory>
#include <optional>

#include "gdi/fast_rows.h"
#include "gdi/pixel_format.h"
#include "kernel/large_blocks.h"
#include "ole/image.h"

namespace zp::ole {

// The image's words, 0xAARRGGBB, read as X-8-8-8 pixels: the alpha byte is ignored.
constexpr gdi::PixelFormat kImageFormat{32, {16, 8}, {8, 8}, {0, 8}, nullptr, 0};

struct DisplayRows {
  gdi::PixelFormat format;
  LONG width = 0;
  LONG height = 0;
  LONG pitch = 0;  // bytes from one row to the next
  std::unique_ptr<BYTE[], LargeBlockDeleter> bits;  // from the large-block cache

  BYTE* row(LONG y) const { return bits.get() + static_cast<ptrdiff_t>(y) * pitch; }
};

// The display's format now, when opaque pictures can be kept in it: a direct-colour format
// with a row converter from the image's words. Nothing for palettised displays, and while
// tests ask for the reference decoding (decoders.h).
std::optional<gdi::PixelFormat> display_rows_format();

// Sizes `rows` for width x height pixels of `format` (the checks and results of
// allocate_image). The bytes are not cleared: the decoder writes every row, and
// finish_display_row the padding after it.
HRESULT allocate_display_rows(DisplayRows& rows, const gdi::PixelFormat& format, int64_t width,
                              int64_t height);

// Converts one decoded row of image words into row y of `rows` with `convert`, the format's
// row converter, and clears the bytes between the row's end and the next row.
void finish_display_row(DisplayRows& rows, gdi::FastRowFn convert, const uint32_t* words, LONG y);

}  // namespace zp::ole
