// Writing a surface to an image file: PNG through libpng, or a 24-bit bitmap file through
// the library's own snapshot (vek_SurfaceToBitmap). Both convert pixels the same way.
#pragma once

#include <zoruvu/zoruvu.h>

#include <cstdint>
#include <string>
#include <vector>

namespace view {

// The surface as 8-bit red, green, blue triples, row by row from the top, converted as the
// bitmap snapshot converts: at 16 bpp each channel c of w bits becomes c * 255 / (2^w - 1)
// (5-6-5 when the green mask is 0x07E0, else 5-5-5); at 24 and 32 bpp the pixel's bytes 2,
// 1, 0 are red, green and blue. False when the surface will not lock or has another depth.
bool surface_rgb(IDirectDrawSurface* surface, int* width, int* height, std::vector<uint8_t>* rgb);

// Writes the surface to `path` (used as given): PNG when the name ends in ".png", a 24-bit
// bitmap file when it ends in ".bmp" (either case). False with *error saying why.
bool write_surface_image(IDirectDrawSurface* surface, const std::string& path, std::string* error);

// Whether `path` names a file write_surface_image can write.
bool is_sheet_image_name(const std::string& path);

}  // namespace view
