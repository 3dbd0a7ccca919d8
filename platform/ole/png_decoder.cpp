// PNG files through libpng, decoded straight into the image's rows as B, G, R, A bytes:
// palettes and grey levels widened to 8-bit RGB, tRNS turned into alpha, 16-bit channels
// scaled to 8 bits, interlaced files put together from their passes. Colour values are
// taken as stored (no gamma correction), as a game's pixels are meant.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "ole/decoders.h"

namespace zp::ole {
namespace {

struct PngSource {
  const BYTE* data;
  size_t size;
  size_t position;
};

void read_png_bytes(png_structp png, png_bytep out, png_size_t wanted) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (wanted > source->size - source->position) png_error(png, "cut short");
  std::memcpy(out, source->data + source->position, wanted);
  source->position += wanted;
}

[[noreturn]] void stop_decoding(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void drop_warning(png_structp, png_const_charp) {}

// Transformations to B, G, R, A bytes from any colour type and depth.
void ask_for_bgra(png_structp png, png_infop info) {
  const int colour = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (trns) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
}

// Locals here are plain data: a longjmp out of libpng skips no destructor. `image` lives
// in the caller's frame.
HRESULT decode_into(png_structp png, png_infop info, Image& image) {
  if (setjmp(png_jmpbuf(png))) return CTL_E_INVALIDPICTURE;
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Before libpng sizes its row buffers for the header's claim.
  if (const HRESULT size = check_picture_size(width, height); size != S_OK) return size;
  const bool may_have_alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) ||
                              png_get_valid(png, info, PNG_INFO_tRNS);
  ask_for_bgra(png, info);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) return CTL_E_INVALIDPICTURE;
  if (const HRESULT made = allocate_image(image, width, height, false); made != S_OK) return made;
  // Every pass goes over every row; libpng fills in the pixels each pass holds.
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y)
      png_read_row(png, reinterpret_cast<png_bytep>(image.row(static_cast<LONG>(y))), nullptr);
  if (may_have_alpha) note_transparency(image);
  return S_OK;
}

}  // namespace

HRESULT decode_png(const BYTE* data, size_t size, Image& image) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, stop_decoding, drop_warning);
  if (!png) return E_OUTOFMEMORY;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return E_OUTOFMEMORY;
  }
  PngSource source{data, size, 0};
  png_set_read_fn(png, &source, read_png_bytes);
  const HRESULT result = decode_into(png, info, image);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace zp::ole
