// A decoded picture: 32-bit pixels 0xAARRGGBB (alpha 255 opaque), top row first, rows
// `width` pixels apart.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "zoruvu_platform/ole.h"

namespace zp::ole {

// A picture is drawn into a surface of its own size, so none is decoded that is larger than
// the largest surface the display makes (ZpDisplayConfig::max_surface_width and
// max_surface_height, never above 16384 x 16384). The claim of a file's header is checked
// against it before any pixel memory is taken.
SIZE largest_picture();

// S_OK for a size a picture may have: CTL_E_INVALIDPICTURE for an empty one, E_OUTOFMEMORY
// for one beyond the largest picture.
HRESULT check_picture_size(int64_t width, int64_t height);

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

struct Image {
  LONG width = 0;
  LONG height = 0;
  std::unique_ptr<uint32_t[], FreeDeleter> pixels;
  bool transparent = false;  // some pixel has alpha below 255

  uint32_t* row(LONG y) const { return pixels.get() + static_cast<size_t>(y) * width; }
};

// Sizes `image` for width x height pixels, zeroed (transparent black) when asked.
// CTL_E_INVALIDPICTURE for an empty size; E_OUTOFMEMORY for a size beyond the largest
// picture above, or when the pixels cannot be held.
HRESULT allocate_image(Image& image, int64_t width, int64_t height, bool zeroed);

// Sets image.transparent when any pixel's alpha is below 255.
void note_transparency(Image& image);

}  // namespace zp::ole
