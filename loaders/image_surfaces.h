// The decoding steps of the bitmap and GIF loaders on their own, for the loaders that wrap
// them (the editor loaders keep the bytes they decode).
#pragma once

#include <cstddef>
#include <cstdint>

#include "loaders/gif_stream.h"
#include "zoruvu/picture.h"
#include "zoruvu/win32.h"

namespace zoruvu {

// Gives an empty record the surface, Rect and colour key of the bitmap file in the first
// `size` bytes of `file_data` (kUnknownDataSize: as many as its header says); false, with
// the record left without a surface, when the bytes are no bitmap GDI draws or the surface
// cannot be made.
bool bitmap_into_picture(tag_vek_Picture& picture, const void* file_data, size_t size, DWORD caps);

// A new surface holding the first image of `size` bytes of GIF data, `gif` describing it;
// null when the data holds no decodable image, a buffer cannot be allocated or DirectDraw or
// GDI refuse.
IDirectDrawSurface* gif_to_surface(const uint8_t* data, size_t size, DWORD caps, GifLayout* gif);

}  // namespace zoruvu
