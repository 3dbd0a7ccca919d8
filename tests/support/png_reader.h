// PNG files read back by libpng as 0x00RRGGBB pixels, for tests that compare what was
// written or drawn with a reference picture. Header-only on libpng and the standard library
// (linked through zoruvu_image_encoders, as image_encoders.h is), so that the platform's
// tests and the library's share it.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zoruvu_test {

// An image as 0x00RRGGBB words, row by row from the top.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  bool empty() const { return pixels.empty(); }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decoded with libpng; an empty image when the file is not a PNG it reads.
inline RgbImage read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  RgbImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(static_cast<size_t>(result.width) * result.height);
  for (size_t i = 0; i < result.pixels.size(); ++i) {
    result.pixels[i] =
        uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return result;
}

}  // namespace zoruvu_test
