// A decoded picture: 32-bit pixels 0xAARRGGBB (alpha 255 opaque), top row first, rows
// `width` pixels apart.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "zoruvu_platform/ole.h"

namespace zp::ole {

// No real picture is larger: a side fits the formats' 16-bit fields, and 2^28 pixels (a
// 16384 x 16384 picture, 1 GiB of pixels) is far beyond any image a game loads. Larger
// claims are refused before anything is allocated.
constexpr int64_t kMaxPictureSide = 65535;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 28;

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
// CTL_E_INVALIDPICTURE for an empty size or one beyond the limits above, E_OUTOFMEMORY when
// the pixels cannot be held.
HRESULT allocate_image(Image& image, int64_t width, int64_t height, bool zeroed);

// Sets image.transparent when any pixel's alpha is below 255.
void note_transparency(Image& image);

}  // namespace zp::ole
