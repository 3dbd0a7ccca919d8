/*
 * Reads a surface's dimensions through a zeroed descriptor whose dwSize must be set before the
 * call; on failure both outputs stay unwritten.
 */
#include "core/surface_size.h"

#include <cstring>

namespace zoruvu {

bool surface_size(IDirectDrawSurface* surface, LONG* width, LONG* height) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (surface->GetSurfaceDesc(&desc) != DD_OK) return false;
  *width = static_cast<LONG>(desc.dwWidth);
  *height = static_cast<LONG>(desc.dwHeight);
  return true;
}

}  // namespace zoruvu
