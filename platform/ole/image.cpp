/*
 * Bounds, allocates and classifies the pixel memory that decoders fill: the size is checked first,
 * and transparency is noted once the pixels are in.
 */
#include "ole/image.h"

#include "ddraw/surface.h"

namespace zp::ole {

SIZE largest_picture() { return SIZE{ddraw::Surface::max_width(), ddraw::Surface::max_height()}; }

HRESULT check_picture_size(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return CTL_E_INVALIDPICTURE;
  const SIZE largest = largest_picture();
  return width > largest.cx || height > largest.cy ? E_OUTOFMEMORY : S_OK;
}

HRESULT allocate_image(Image& image, int64_t width, int64_t height, bool zeroed) {
  if (const HRESULT size = check_picture_size(width, height); size != S_OK) return size;
  // Both sides have passed the size check, so even 16384 x 16384 gives 2^28 pixels or 2^30 bytes,
  // which fits a 32-bit size_t.
  const size_t count = static_cast<size_t>(width * height);
  void* memory = zeroed ? std::calloc(count, sizeof(uint32_t)) : std::malloc(count * sizeof(uint32_t));
  if (!memory) return E_OUTOFMEMORY;
  image.pixels.reset(static_cast<uint32_t*>(memory));
  image.width = static_cast<LONG>(width);
  image.height = static_cast<LONG>(height);
  image.transparent = false;
  return S_OK;
}

void note_transparency(Image& image) {
  const uint32_t* p = image.pixels.get();
  const size_t count = static_cast<size_t>(image.width) * image.height;
  // ANDing the pixels keeps the top byte at 0xFF only if each alpha is 255; one 0xFE clears a bit.
  uint32_t all = 0xFF000000u;
  for (size_t i = 0; i < count; ++i) all &= p[i];  // a reduction the compiler vectorises
  image.transparent = all != 0xFF000000u;
}

}  // namespace zp::ole
