// Blits that combine pixels by a raster operation (raster_ops.h), for BitBlt, StretchBlt and
// PatBlt: source rows brought into the destination's format the way GDI brings them, and
// destination rows combined with them and the DC's brush.
#pragma once

#include <memory>
#include <vector>

#include "gdi/blit_source.h"
#include "gdi/raster_ops.h"
#include "gdi/row_codec.h"

namespace zp::gdi {

// Whether a copy from `source` into `destination` must turn colours into monochrome: GDI
// makes the pixels of the source's background colour white (1) and all others black (0).
bool colour_to_monochrome(const DeviceContext& source, const DeviceContext& destination);

// Source pixels as destination pixel values: copied as they are when both formats mean the
// same; from colour to monochrome by the source's background colour; otherwise through the
// colours (a monochrome bitmap's 0 and 1 taking the destination's text and background
// colours).
class SourceConverter {
 public:
  SourceConverter(const DeviceContext& source, const DeviceContext& destination);
  // `count` pixels from pixel `x` of the source row → pixels from pixel 0 of `out`.
  void convert(const BYTE* row, int x, int count, BYTE* out);

 private:
  void two_colour_row(const BYTE* row, int x, int count, BYTE* out) const;

  enum class Way { kAsTheyAre, kMonochrome, kTwoColours, kThroughColours };
  Way way_;
  uint32_t two_values_[2] = {};  // kTwoColours: a monochrome source's 0 and 1 as pixels
  uint32_t mono_colours_[2];
  PixelFormat source_format_;
  int destination_bits_;
  uint32_t background_value_ = 0;  // kMonochrome: the source's background colour as a pixel
  RowDecoder decoder_;
  RowEncoder encoder_;
  std::vector<uint32_t> colours_;
};

// Destination rows of a blit combined by the operation: each row with a source row in the
// destination's format (raster_row()) and the pattern of the DC's brush.
class RasterRows {
 public:
  // `width` pixels a row at most; `pattern` the brush's pixel in the destination's format.
  RasterRows(DeviceContext& destination, RasterOp op, uint32_t pattern, int width);
  // Where the next row's source pixels go, in the destination's format, from pixel 0.
  BYTE* source_row() { return source_.data(); }
  // Combines `count` pixels of destination row `y` from pixel `x` with source_row() from
  // its pixel 0 on.
  void combine(LONG y, int x, int count);

 private:
  DeviceContext& destination_;
  Minterms op_;
  int bits_;
  uint32_t pattern_value_;
  std::vector<BYTE> source_;
  std::vector<BYTE> pattern_;
};

// A blit without a source (PatBlt, and BitBlt and StretchBlt of an operation that reads
// none): the rectangle, its sides put in order, combined with the pattern, clipped to the
// DC. TRUE.
BOOL pattern_blt(DeviceContext& destination, int x, int y, int width, int height, RasterOp op);

// The brush's pattern pixel on `dc`; false when the brush paints nothing (a hollow brush),
// so that an operation that reads the pattern draws nothing.
bool pattern_pixel(const DeviceContext& dc, uint32_t* value);

}  // namespace zp::gdi
