// libFuzzer target: the mask-picture builders with a mask decoded from arbitrary GIF bytes,
// of any size, over a picture of another size and possibly another format. The first byte
// chooses the picture's depth (bit 0), the mask's (bit 1) and the builder (bits 2-3):
// EdgingAlpha2, EdgingAlpha2_Normal, FillAlpha0 or, on the mask itself, EdgingAmend and
// EdgingMute(3). The picture is 24 x 20; the edging is undone afterwards.
#include <cstdint>
#include <vector>

#include "fuzz_display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzz_support::kRgb565;
  using fuzz_support::kXrgb8888;
  if (size == 0) return 0;
  const int builder = (data[0] >> 2) & 3;
  std::vector<uint8_t> gif(data + 1, data + size);
  const fuzz_support::Format& mask_format = (data[0] >> 1) & 1 ? kXrgb8888 : kRgb565;
  const fuzz_support::Format& picture_format = data[0] & 1 ? kXrgb8888 : kRgb565;
  fuzz_support::use_display(mask_format);
  tag_vek_Picture* mask = GifDataToPicture(gif.empty() ? nullptr : gif.data(), static_cast<DWORD>(gif.size()), 0);
  if (!mask) return 0;
  fuzz_support::require_format(mask->Surface, mask_format);
  tag_vek_Picture* picture =
      fuzz_support::make_keyed_picture(fuzz_support::use_display(picture_format), 24, 20, picture_format, 0);
  fuzz_support::require_format(picture->Surface, picture_format);
  switch (builder) {
    case 0: picture->EdgingAlpha2(mask); break;
    case 1: picture->EdgingAlpha2_Normal(mask); break;
    case 2: picture->FillAlpha0(mask, 0x1234); break;
    default:
      mask->EdgingAmend();
      mask->EdgingMute(3);
      mask->UnEdgingScan();
      break;
  }
  picture->UnEdgingScan();
  vek_FreePicture(&picture);
  vek_FreePicture(&mask);
  return 0;
}
