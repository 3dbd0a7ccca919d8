/*
 * Prepares the DirectDraw object and surfaces of a display mode, leaving them in the shared
 * globals. DxDraw must exist before either surface is requested. A failed creation goes through
 * keep_failure and nulls its global, so a later teardown finds nothing to release there.
 */
#include "core/display_setup.h"

#include <cstring>

#include "core/last_error.h"

#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace zoruvu {

DDSURFACEDESC empty_surface_desc() {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  return desc;
}

bool reset_or_create_directdraw() {
  if (DxDraw) {
    vek_ResetMode();
    return true;
  }
  if (keep_failure(DirectDrawCreate(nullptr, &DxDraw, nullptr)) != DD_OK) {
    DxDraw = nullptr;
    return false;
  }
  return true;
}

bool create_plain_primary() {
  DDSURFACEDESC desc = empty_surface_desc();
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = kPrimaryPlainCaps;
  if (keep_failure(DxDraw->CreateSurface(&desc, &PrimarySurface, nullptr)) != DD_OK) {
    PrimarySurface = nullptr;
    return false;
  }
  return true;
}

namespace {

HRESULT create_back_surface_with(int width, int height, DWORD caps) {
  DDSURFACEDESC desc = empty_surface_desc();
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  desc.ddsCaps.dwCaps = caps;
  return DxDraw->CreateSurface(&desc, &BackSurface, nullptr);
}

}  // namespace

bool create_back_surface(int width, int height, bool video_memory) {
  HRESULT result = create_back_surface_with(
      width, height, video_memory ? kBackSurfaceVideoCaps : kBackSurfaceSystemCaps);
  // Only a shortage of video memory earns a second try; any other refusal stands. keep_failure
  // sees just the final result, so a successful retry does not record the first refusal as the
  // last error.
  if (result == DDERR_OUTOFVIDEOMEMORY) {
    result = create_back_surface_with(width, height, kBackSurfaceSystemCaps);
  }
  if (keep_failure(result) != DD_OK) {
    BackSurface = nullptr;
    return false;
  }
  // Right and bottom are exclusive: 640 x 480 gives {0, 0, 640, 480}.
  BackSurfaceRect = {0, 0, width, height};
  return true;
}

}  // namespace zoruvu
