// libFuzzer target: OleLoadPicture on arbitrary bytes (BMP, GIF, JPEG and PNG are told apart
// by their signatures), and every picture it accepts drawn into a 16-bit and a 32-bit
// surface: whole and upright at its own size, then shrunk, mirrored and hanging over the
// surface's edges. The data is copied into a global block of exactly its size, so any read
// beyond it is caught by AddressSanitizer.
#include <cstdint>
#include <cstring>

#include <zoruvu_platform/control.h>

#include "fuzz_display.h"

namespace {

constexpr LONG kSurfaceSide = 96;

// Made once and kept for the whole run.
struct Targets {
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* surfaces[2] = {};
  Targets() {
    // Headers may claim any size up to the largest surface; a smaller one keeps each run
    // fast without leaving any path out.
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.max_surface_width = config.max_surface_height = 2048;
    zp_set_display_config(&config);
    if (DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return;
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    surfaces[0] = fuzz_support::make_surface(dd, kSurfaceSide, kSurfaceSide, fuzz_support::kRgb565);
    surfaces[1] = fuzz_support::make_surface(dd, kSurfaceSide, kSurfaceSide, fuzz_support::kXrgb8888);
  }
};

void draw(IPicture* picture, IDirectDrawSurface* surface) {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  HDC dc = nullptr;
  if (!surface || surface->GetDC(&dc) != DD_OK) return;
  const LONG pixels_w = MulDiv(w, 96, 2540), pixels_h = MulDiv(h, 96, 2540);
  picture->Render(dc, 0, 0, pixels_w, pixels_h, 0, h, w, -h, nullptr);
  picture->Render(dc, 10, 5, 17, 9, w / 3, h, w - w / 3, -h, nullptr);
  picture->Render(dc, kSurfaceSide + 8, -4, -(kSurfaceSide + 20), kSurfaceSide + 9, 0, 0, w, h, nullptr);
  surface->ReleaseDC(dc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Targets targets;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return 0;
  if (size) {
    std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
  }
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) {
    GlobalFree(block);
    return 0;
  }
  IPicture* picture = nullptr;
  if (OleLoadPicture(stream, static_cast<LONG>(size), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture)) == S_OK) {
    for (IDirectDrawSurface* surface : targets.surfaces) draw(picture, surface);
    picture->Release();
  }
  stream->Release();
  return 0;
}
