// Where the JPEG and PNG decoders write a picture's rows of 0xAARRGGBB words, top row first.
//
// A picture that the decoder knows to be opaque from its header, and whose rows it writes
// once each and in order, goes straight into display rows when a display format is given
// (display_rows.h): each row is decoded into one scratch row, which the format's row
// converter then writes into the display rows. Every other picture goes into the Image, as
// the other formats' decoders write theirs.
#pragma once

#include <optional>

#include "ole/display_rows.h"
#include "ole/image.h"

namespace zp::ole {

class DecodeTarget {
 public:
  // `display`: the format opaque pictures are kept in, or nothing to keep every picture as
  // an Image.
  explicit DecodeTarget(std::optional<gdi::PixelFormat> display) : display_(display) {}

  // Sizes the target for width x height pixels: the results of allocate_image.
  // `opaque_rows_in_order`: every pixel is opaque and each row is written once, in order.
  HRESULT start(int64_t width, int64_t height, bool opaque_rows_in_order);
  // The `width` words row y is decoded into: valid until finish_row(y).
  uint32_t* row(LONG y) { return convert_ ? scratch_row_ : image_.row(y); }
  // Row y is decoded.
  void finish_row(LONG y) {
    if (convert_) finish_display_row(rows_, convert_, scratch_row_, y);
  }
  // The image when the rows go there (decoders that read rows again: interlaced files, the
  // alpha check), else null.
  Image* image() { return convert_ ? nullptr : &image_; }
  // The image, for the decoders that size and fill one themselves (BMP, GIF).
  Image& whole_image() { return image_; }

  bool has_display_rows() const { return convert_ != nullptr; }
  Image take_image() { return std::move(image_); }
  DisplayRows take_display_rows() { return std::move(rows_); }

 private:
  std::optional<gdi::PixelFormat> display_;
  gdi::FastRowFn convert_ = nullptr;  // set once display rows are being written
  Image image_;
  DisplayRows rows_;
  std::unique_ptr<uint32_t[], FreeDeleter> scratch_;
  uint32_t* scratch_row_ = nullptr;
};

}  // namespace zp::ole
