/*
 * Prepares source rows for a blit and merges them into the destination. SourceConverter settles on
 * one way of converting when it is built, and convert then follows it for each row. RasterRows
 * owns the buffer for a converted row: the caller fills source_row() and then calls combine, which
 * applies the operation to the destination row in place. The pattern value given to RasterRows is
 * a single pixel, such as pattern_pixel delivers.
 */
#include "gdi/raster_blit.h"

#include <algorithm>
#include <cstring>

#include "gdi/drawing.h"
#include "gdi/stock_objects.h"

namespace zp::gdi {
namespace {

size_t row_bytes(int bits_per_pixel, int count) {
  // Rounds up to whole bytes: 5 pixels of 4 bits take (20 + 7) / 8 = 3. Widening before the
  // product keeps it from overflowing an int.
  return (static_cast<size_t>(count) * static_cast<size_t>(bits_per_pixel) + 7) / 8;
}

// Monochrome pixels (most significant bit first) as one of two pixel values each.
template <int Bytes>
void spread_bits(const BYTE* row, int x, int count, const uint32_t (&values)[2], BYTE* out) {
  for (int i = 0; i < count; ++i) {
    const int bit = (row[(x + i) >> 3] >> (7 - ((x + i) & 7))) & 1;
    PixelStore<Bytes>::store(out + static_cast<size_t>(i) * Bytes, values[bit]);
  }
}

}  // namespace

bool colour_to_monochrome(const DeviceContext& source, const DeviceContext& destination) {
  return is_monochrome_ddb(destination) && !is_monochrome_ddb(source);
}

// Members are initialised in the order of their declaration, so source_format_ must stay declared
// ahead of decoder_, which is built from it, and mono_colours_ ahead of source_format_.
SourceConverter::SourceConverter(const DeviceContext& source, const DeviceContext& destination)
    : source_format_(source_format(source, destination, mono_colours_)),
      destination_bits_(destination.format().bits_per_pixel),
      decoder_(source_format_),
      encoder_(destination.format()) {
  // Tested first, so that the background colour decides even where the two formats would match.
  if (colour_to_monochrome(source, destination)) {
    way_ = Way::kMonochrome;
    // Converted once into the source's format, so convert can compare raw pixels without decoding
    // them.
    background_value_ = source.pixel_of(source.background_colour, source_format_);
  } else if (same_format(source_format_, destination.format())) {
    way_ = Way::kAsTheyAre;
  } else if (source_format_.bits_per_pixel == 1 && source_format_.palette_size == 2 &&
             destination_bits_ >= 8) {
    // Both palette entries are read below, and spread_bits writes whole bytes, hence the demand
    // for exactly two entries and at least 8 destination bits.
    way_ = Way::kTwoColours;
    for (int bit = 0; bit < 2; ++bit)
      two_values_[bit] = pixel_from_rgb(destination.format(), source_format_.palette[bit]);
  } else {
    way_ = Way::kThroughColours;
  }
}

void SourceConverter::convert(const BYTE* row, int x, int count, BYTE* out) {
  const int bits = source_format_.bits_per_pixel;
  switch (way_) {
    case Way::kAsTheyAre:
      if (bits >= 8) {
        std::memcpy(out, row + static_cast<size_t>(x) * (bits / 8), row_bytes(bits, count));
      } else {
        // Pixel x may start in the middle of a byte while the output starts at pixel 0, so packed
        // pixels cannot be copied as bytes.
        for (int i = 0; i < count; ++i) store_pixel(out, i, bits, load_pixel(row, x + i, bits));
      }
      return;
    case Way::kMonochrome:
      for (int i = 0; i < count; ++i)
        store_pixel(out, i, 1, load_pixel(row, x + i, bits) == background_value_ ? 1 : 0);
      return;
    case Way::kTwoColours:
      two_colour_row(row, x, count, out);
      return;
    case Way::kThroughColours:
      // The buffer is a member, so later rows of the same or a smaller width reuse its memory.
      colours_.resize(static_cast<size_t>(count));
      decoder_.decode(row, x, count, colours_.data());
      encoder_.encode(colours_.data(), count, out, 0);
      return;
  }
}

void SourceConverter::two_colour_row(const BYTE* row, int x, int count, BYTE* out) const {
  const uint32_t values[2] = {two_values_[0], two_values_[1]};
  switch (destination_bits_) {
    case 8: return spread_bits<1>(row, x, count, values, out);
    case 16: return spread_bits<2>(row, x, count, values, out);
    case 24: return spread_bits<3>(row, x, count, values, out);
    default: return spread_bits<4>(row, x, count, values, out);
  }
}

RasterRows::RasterRows(DeviceContext& destination, RasterOp op, uint32_t pattern, int width)
    : destination_(destination),
      op_(op),
      bits_(destination.format().bits_per_pixel),
      pattern_value_(pattern),
      // A spare pixel's bytes: sub-byte rows may be read a byte past their last pixel.
      source_(row_bytes(bits_, width) + 4) {
  // The pattern row is filled once and serves every row. Packed formats leave it empty, as combine
  // hands them the pixel value itself.
  if (bits_ >= 8) {
    pattern_.resize(row_bytes(bits_, width) + 4);
    fill_pattern_row(bits_, pattern, width, pattern_.data());
  }
}

void RasterRows::combine(LONG y, int x, int count) {
  BYTE* row = destination_.row(y);
  if (bits_ < 8) {
    combine_packed(op_, bits_, row, x, source_.data(), pattern_value_, count);
    return;
  }
  const size_t bytes_per_pixel = static_cast<size_t>(bits_ / 8);
  // Only the destination is offset by x; source and pattern start at their pixel 0. With 24 bits,
  // x = 2 and count = 3, 9 bytes change from offset 6. The count must not exceed the constructor's
  // width.
  combine_bytes(op_, row + static_cast<size_t>(x) * bytes_per_pixel, source_.data(),
                pattern_.data(), static_cast<size_t>(count) * bytes_per_pixel);
}

bool pattern_pixel(const DeviceContext& dc, uint32_t* value) {
  // A DC without a brush object falls back to the default brush; the shared pointer keeps the
  // brush alive during the call.
  const std::shared_ptr<Brush> brush = dc.brush.object() ? dc.brush.object() : default_brush();
  return brush && brush_pixel(dc, *brush, dc.format(), value);
}

}  // namespace zp::gdi
