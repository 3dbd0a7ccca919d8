/*
 * Building blocks for the picture loaders, which signal failure by null, false or an invalid
 * handle. Surface requests all pass through one function that checks for DxDraw first, and the
 * size probe reuses it.
 */
#include "loaders/loader_steps.h"

#include <cstring>
#include <new>

#include "core/last_error.h"
#include "zoruvu/globals.h"

namespace zoruvu {

tag_vek_Picture* new_picture() {
  auto* picture = new (std::nothrow) tag_vek_Picture();
  if (!picture) fail_out_of_memory();
  return picture;
}

bool display_ready() {
  if (!DxDraw) fail_without_display();
  return DxDraw != nullptr;
}

IDirectDrawSurface* request_picture_surface(DWORD width, DWORD height, DWORD caps) {
  if (!display_ready()) return nullptr;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  // DirectDraw rejects a descriptor whose dwSize is not set.
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = width;
  desc.dwHeight = height;
  desc.ddsCaps.dwCaps = caps;
  IDirectDrawSurface* surface = nullptr;
  if (keep_failure(DxDraw->CreateSurface(&desc, &surface, nullptr)) != DD_OK) return nullptr;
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
  // A claimed 60000 x 50 image costs only a 60000 x 1 and a 1 x 50 surface; passing does not
  // promise memory for the full size.
  return probe(width, 1) && probe(1, height);
}

HANDLE open_for_reading(const char* file_name) {
  if (!file_name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  return CreateFileA(file_name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_ARCHIVE, nullptr);
}

bool read_exactly(HANDLE file, void* buffer, DWORD size) {
  DWORD read = 0;
  if (!ReadFile(file, buffer, size, &read, nullptr)) return false;
  // ReadFile succeeds with a short count at end of file, so the count decides and the error is set
  // here.
  if (read == size) return true;
  SetLastError(ERROR_HANDLE_EOF);
  return false;
}

// Needs Surface set beforehand, otherwise SetColorkey returns without doing anything.
void key_from_top_left(tag_vek_Picture& picture) { picture.SetColorkey(0, 0); }

}  // namespace zoruvu
