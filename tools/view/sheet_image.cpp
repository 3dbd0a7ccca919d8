#include "view/sheet_image.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include "view/formatted.h"
#include "view/pixel_layout.h"

namespace view {
namespace {

bool ends_with_ignoring_case(const std::string& text, const char* ending) {
  const size_t length = std::strlen(ending);
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

struct Rgb16 {
  int green_bits;  // 6 for 5-6-5, 5 for 5-5-5
};

// Channel widths of the two 16-bit layouts, scaled as the snapshot does.
void row_rgb16(const uint8_t* row, int width, Rgb16 format, uint8_t* out) {
  const unsigned green_max = (1u << format.green_bits) - 1;
  const int red_shift = 5 + format.green_bits;
  for (int x = 0; x < width; ++x) {
    uint16_t p;
    std::memcpy(&p, row + 2 * x, 2);
    out[3 * x] = static_cast<uint8_t>(((p >> red_shift) & 0x1F) * 255 / 31);
    out[3 * x + 1] = static_cast<uint8_t>(((p >> 5) & green_max) * 255 / green_max);
    out[3 * x + 2] = static_cast<uint8_t>((p & 0x1F) * 255 / 31);
  }
}

// 24 and 32 bpp: blue, green, red in the pixel's first three bytes.
template <int kBytes>
void row_rgb_bytes(const uint8_t* row, int width, uint8_t* out) {
  for (int x = 0; x < width; ++x) {
    out[3 * x] = row[kBytes * x + 2];
    out[3 * x + 1] = row[kBytes * x + 1];
    out[3 * x + 2] = row[kBytes * x];
  }
}

bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
               std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  errno = 0;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr)) {
    *error = formatted("cannot write %s: %s", path.c_str(),
                       errno ? std::strerror(errno) : image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

bool write_bitmap(IDirectDrawSurface* surface, const std::string& path, std::string* error) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  surface->GetSurfaceDesc(&desc);
  const DWORD expected = 54 + (desc.dwWidth * 3 + 3) / 4 * 4 * desc.dwHeight;
  // The snapshot reports only the surface's lock, not the file: an old file is taken away
  // first, so that the size of what is there afterwards tells whether it was written whole.
  DeleteFileA(path.c_str());
  const HRESULT result = vek_SurfaceToBitmap(surface, nullptr, path.c_str());
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD size = file == INVALID_HANDLE_VALUE ? 0 : GetFileSize(file, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (result != DD_OK || size != expected) {
    *error = formatted("cannot write %s (vek_SurfaceToBitmap: 0x%08lX)", path.c_str(),
                       static_cast<unsigned long>(result));
    return false;
  }
  return true;
}

}  // namespace

bool surface_rgb(IDirectDrawSurface* surface, int* width, int* height, std::vector<uint8_t>* rgb) {
  const PixelLayout layout = layout_of(surface);
  SurfaceLock lock(surface);
  if (!lock.locked()) return false;
  *width = lock.width();
  *height = lock.height();
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  for (int y = 0; y < *height; ++y) {
    uint8_t* out = rgb->data() + static_cast<size_t>(y) * *width * 3;
    switch (layout.bits) {
      case 16:
        row_rgb16(lock.row(y), *width, {layout.green == 0x07E0 ? 6 : 5}, out);
        break;
      case 24:
        row_rgb_bytes<3>(lock.row(y), *width, out);
        break;
      case 32:
        row_rgb_bytes<4>(lock.row(y), *width, out);
        break;
      default:
        return false;
    }
  }
  return true;
}

bool is_sheet_image_name(const std::string& path) {
  return ends_with_ignoring_case(path, ".png") || ends_with_ignoring_case(path, ".bmp");
}

bool write_surface_image(IDirectDrawSurface* surface, const std::string& path, std::string* error) {
  if (ends_with_ignoring_case(path, ".bmp")) return write_bitmap(surface, path, error);
  if (!ends_with_ignoring_case(path, ".png")) {
    *error = formatted("%s: the sheet is written as .png or .bmp", path.c_str());
    return false;
  }
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  if (!surface_rgb(surface, &width, &height, &rgb)) {
    *error = "the sheet's surface cannot be read";
    return false;
  }
  return write_png(path, width, height, rgb, error);
}

}  // namespace view
