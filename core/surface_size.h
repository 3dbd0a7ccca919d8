// The size a surface reports, without locking it.
#pragma once

#include "zoruvu/win32.h"

namespace zoruvu {

// Width and height from GetSurfaceDesc; false when the surface cannot describe itself.
bool surface_size(IDirectDrawSurface* surface, LONG* width, LONG* height);

}  // namespace zoruvu
