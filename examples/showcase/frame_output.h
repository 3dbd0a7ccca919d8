// Writes a rectangle of a surface as an uncompressed 24-bit bitmap file.
#pragma once

#include <zoruvu/zoruvu.h>

#include <string>

namespace showcase {

bool write_bitmap_file(const std::string& path, IDirectDrawSurface* surface, const RECT& area);

}  // namespace showcase
