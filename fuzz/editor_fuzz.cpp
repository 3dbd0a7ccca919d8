// libFuzzer target: the editor loaders and editor edging on arbitrary bytes. The first byte
// chooses the display depth (bit 0) and the operation (bits 1-2): GifDataToPicture_Editor,
// vek_BitmapDataToPicture_Editor, or EdgingAlpha_Editor with the bytes as the mask file and
// a rectangle from the next 4 bytes over a 24 x 20 picture. Data is copied into a block of
// exactly its size, so any read beyond it is caught by AddressSanitizer.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_display.h"

namespace {

const std::string& mask_path() {
  static const std::string path = "/tmp/zoruvu_editor_fuzz_" + std::to_string(getpid()) + ".gif";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const fuzz_support::Format& format = data[0] & 1 ? fuzz_support::kXrgb8888 : fuzz_support::kRgb565;
  fuzz_support::use_display(format);
  const int operation = (data[0] >> 1) & 3;
  std::vector<uint8_t> bytes(data + 1, data + size);
  const DWORD n = static_cast<DWORD>(bytes.size());
  const void* at = bytes.empty() ? nullptr : bytes.data();
  tag_vek_Picture_Editor* picture = nullptr;
  if (operation == 0) {
    picture = GifDataToPicture_Editor(at, n, 0);
  } else if (operation == 1) {
    picture = vek_BitmapDataToPicture_Editor(at, n, 0);
  } else {
    if (bytes.size() < 4) return 0;
    RECT rect{static_cast<int8_t>(bytes[0]), static_cast<int8_t>(bytes[1]), static_cast<int8_t>(bytes[2]),
              static_cast<int8_t>(bytes[3])};
    FILE* file = std::fopen(mask_path().c_str(), "wb");
    if (!file) return 0;
    std::fwrite(bytes.data() + 4, 1, bytes.size() - 4, file);
    std::fclose(file);
    picture = fuzz_support::make_keyed_picture<tag_vek_Picture_Editor>(DxDraw, 24, 20, format, 0);
    if (picture->Surface) {
      std::string path = mask_path();
      picture->EdgingAlpha_Editor(&path[0], &rect);
      if (picture->ImportCount) picture->EdgingAlpha_Import_Editor(picture->ImportPoints, picture->ImportAlpha, picture->ImportCount);
      picture->UnEdgingScan();
    }
  }
  if (picture) fuzz_support::require_format(picture->Surface, format);
  vek_FreePicture_Editor(&picture);
  return 0;
}
