// libFuzzer target: GifDataToPicture on arbitrary bytes, at a 16-bit and a 32-bit display.
// The data is copied into a block of exactly its size, so any read beyond it is caught by
// AddressSanitizer.
#include <cstdint>
#include <cstring>
#include <vector>

#include <zoruvu_platform/control.h>

#include "zoruvu/zoruvu.h"

namespace {

IDirectDraw* make_display(DWORD depth) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = depth;
  zp_set_display_config(&config);
  IDirectDraw* dd = nullptr;
  if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return nullptr;
  dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
  return dd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IDirectDraw* const displays[2] = {make_display(16), make_display(32)};
  // The first byte chooses the display; the rest is the GIF data.
  if (size == 0) return 0;
  DxDraw = displays[data[0] & 1];
  std::vector<uint8_t> gif(data + 1, data + size);
  tag_vek_Picture* picture =
      GifDataToPicture(gif.empty() ? nullptr : gif.data(), static_cast<DWORD>(gif.size()), 0);
  vek_FreePicture(&picture);
  return 0;
}
