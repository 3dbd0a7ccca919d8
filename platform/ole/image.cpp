#include "ole/image.h"

namespace zp::ole {

HRESULT allocate_image(Image& image, int64_t width, int64_t height, bool zeroed) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
      width * height > kMaxPicturePixels)
    return CTL_E_INVALIDPICTURE;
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
  uint32_t all = 0xFF000000u;
  for (size_t i = 0; i < count; ++i) all &= p[i];  // a reduction the compiler vectorises
  image.transparent = all != 0xFF000000u;
}

}  // namespace zp::ole
