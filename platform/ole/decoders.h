// The picture formats OleLoadPicture reads, each decoded from bytes in memory into an
// Image (JPEG and PNG: into a DecodeTarget, which may keep opaque pictures in the display's
// format instead). A decoder reads nothing beyond `size` bytes, checks the size its header claims
// (check_picture_size) before it takes memory for the pixels, and returns S_OK,
// CTL_E_INVALIDPICTURE for data that is damaged or cut short, or E_OUTOFMEMORY.
#pragma once

#include <cstddef>

#include "ole/decode_target.h"
#include "ole/image.h"

namespace zp::ole {

enum class PictureFormat { kUnknown, kBmp, kGif, kJpeg, kPng };

// A picture file's bytes in memory.
struct PictureBytes {
  std::unique_ptr<BYTE[], FreeDeleter> data;
  size_t size = 0;
};

// The format whose signature the data starts with.
PictureFormat sniff_picture_format(const BYTE* data, size_t size);

HRESULT decode_bmp(const BYTE* data, size_t size, Image& image);
HRESULT decode_gif(const BYTE* data, size_t size, Image& image);
HRESULT decode_jpeg(const BYTE* data, size_t size, DecodeTarget& target);
HRESULT decode_png(const BYTE* data, size_t size, DecodeTarget& target);

// The data decoded by the format its signature names; CTL_E_INVALIDPICTURE for none.
HRESULT decode_picture(const BYTE* data, size_t size, DecodeTarget& target);

// Tests: decode every picture the reference way (true): into an Image, every conversion
// libpng's and libjpeg's own, as before display rows and the decoders' own row converters;
// or the fast way where it applies (false, the default).
void decode_as_reference(bool reference);
bool reference_decoding();

}  // namespace zp::ole
