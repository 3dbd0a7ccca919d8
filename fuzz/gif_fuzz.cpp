// libFuzzer target: GifDataToPicture on arbitrary bytes, at a 16-bit and a 32-bit display.
// The data is copied into a block of exactly its size, so any read beyond it is caught by
// AddressSanitizer.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte chooses the display; the rest is the GIF data.
  if (size == 0) return 0;
  const fuzz_support::Format& format = data[0] & 1 ? fuzz_support::kXrgb8888 : fuzz_support::kRgb565;
  fuzz_support::use_display(format);
  std::vector<uint8_t> gif(data + 1, data + size);
  tag_vek_Picture* picture =
      GifDataToPicture(gif.empty() ? nullptr : gif.data(), static_cast<DWORD>(gif.size()), 0);
  if (picture) fuzz_support::require_format(picture->Surface, format);
  vek_FreePicture(&picture);
  return 0;
}
