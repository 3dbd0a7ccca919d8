/*
 * Wraps the DirectDraw and file calls the loaders share, turning each failed surface request into
 * null or false; the size probe goes through the same request function as real pictures.
 */
#include "loaders/loader_steps.h"

#include <cstring>
#include <new>

#include "zoruvu/globals.h"

namespace zoruvu {

tag_vek_Picture* new_picture() { return new (std::nothrow) tag_vek_Picture(); }

IDirectDrawSurface* request_picture_surface(DWORD width, DWORD height, DWORD caps) {
  if (!DxDraw) return nullptr;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  // No pixel format is flagged, so DirectDraw picks the display's own.
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = width;
  desc.dwHeight = height;
  desc.ddsCaps.dwCaps = caps;
  IDirectDrawSurface* surface = nullptr;
  if (DxDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK) return nullptr;
  return surface;
}

bool display_makes_surface(DWORD width, DWORD height) {
  if (width == 0 || height == 0) return false;
  const auto probe = [](DWORD w, DWORD h) {
    IDirectDrawSurface* surface =
        request_picture_surface(w, h, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
    if (!surface) return false;
    surface->Release();
    return true;
  };
  // For 5000 x 3000 this tries 5000 x 1, then 1 x 3000; true covers each side, not memory for the
  // whole area.
  return probe(width, 1) && probe(1, height);
}

HANDLE open_for_reading(const char* file_name) {
  if (!file_name) return INVALID_HANDLE_VALUE;
  return CreateFileA(file_name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_ARCHIVE, nullptr);
}

// Reads a pixel, so the surface must already be attached and drawn.
void key_from_top_left(tag_vek_Picture& picture) { picture.SetColorkey(0, 0); }

}  // namespace zoruvu
