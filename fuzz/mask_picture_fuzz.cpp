// libFuzzer target: the mask-picture builders with a mask decoded from arbitrary GIF bytes,
// of any size, over a picture of another size and possibly another format. The first byte
// chooses the picture's depth (bit 0), the mask's (bit 1) and the builder (bits 2-3):
// EdgingAlpha2, EdgingAlpha2_Normal, FillAlpha0 or, on the mask itself, EdgingAmend and
// EdgingMute(3). The picture is 24 x 20; the edging is undone afterwards.
#include <cstdint>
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

tag_vek_Picture* make_picture(IDirectDraw* dd) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = 24;
  d.dwHeight = 20;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  auto* picture = new tag_vek_Picture();
  if (dd->CreateSurface(&d, &picture->Surface, nullptr) != DD_OK) return picture;
  picture->Rect = RECT{0, 0, 24, 20};
  DDSURFACEDESC l{};
  l.dwSize = sizeof l;
  if (picture->Surface->Lock(nullptr, &l, DDLOCK_WAIT, nullptr) == DD_OK) {
    const DWORD bytes = l.ddpfPixelFormat.dwRGBBitCount / 8;
    for (DWORD y = 0; y < l.dwHeight; ++y)
      for (DWORD x = 0; x < l.dwWidth * bytes; ++x)
        static_cast<uint8_t*>(l.lpSurface)[y * l.lPitch + x] = static_cast<uint8_t>(x * 5 + y * 11);
    picture->Surface->Unlock(l.lpSurface);
  }
  picture->SetColorkey(0, 0);
  return picture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IDirectDraw* const displays[2] = {make_display(16), make_display(32)};
  if (size == 0) return 0;
  const int builder = (data[0] >> 2) & 3;
  std::vector<uint8_t> gif(data + 1, data + size);
  DxDraw = displays[(data[0] >> 1) & 1];
  tag_vek_Picture* mask = GifDataToPicture(gif.empty() ? nullptr : gif.data(), static_cast<DWORD>(gif.size()), 0);
  if (!mask) return 0;
  tag_vek_Picture* picture = make_picture(displays[data[0] & 1]);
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
