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

// A 24 x 20 picture of a gradient over the key colour, made once per display.
tag_vek_Picture_Editor* make_picture() {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = 24;
  d.dwHeight = 20;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  auto* picture = new tag_vek_Picture_Editor();
  if (DxDraw->CreateSurface(&d, &picture->Surface, nullptr) != DD_OK) return picture;
  picture->Rect = RECT{0, 0, 24, 20};
  return picture;
}

void fill_picture(IDirectDrawSurface* surface) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  if (surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return;
  const DWORD bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
  for (DWORD y = 0; y < d.dwHeight; ++y)
    for (DWORD x = 0; x < d.dwWidth * bytes; ++x)
      static_cast<uint8_t*>(d.lpSurface)[y * d.lPitch + x] = static_cast<uint8_t>(x * 7 + y * 3);
  surface->Unlock(d.lpSurface);
}

const std::string& mask_path() {
  static const std::string path = "/tmp/zoruvu_editor_fuzz_" + std::to_string(getpid()) + ".gif";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static IDirectDraw* const displays[2] = {make_display(16), make_display(32)};
  if (size == 0) return 0;
  DxDraw = displays[data[0] & 1];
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
    picture = make_picture();
    if (picture->Surface) {
      fill_picture(picture->Surface);
      std::string path = mask_path();
      picture->EdgingAlpha_Editor(&path[0], &rect);
      if (picture->ImportCount) picture->EdgingAlpha_Import_Editor(picture->ImportPoints, picture->ImportAlpha, picture->ImportCount);
      picture->UnEdgingScan();
    }
  }
  vek_FreePicture_Editor(&picture);
  return 0;
}
