/*
 * Saves a surface as PNG or bitmap, chosen by the end of the file name. The PNG path locks the
 * surface, converts it to a packed RGB buffer and passes that to libpng. The bitmap path leaves
 * the conversion to the library and judges success afterwards from the resulting file's size.
 */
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
  // The length test guards the subtraction, which would wrap around for a text shorter than the
  // ending.
  return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, ending) == 0;
}

bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
               std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof(image));
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Cleared so that a stale errno is not reported; if it is still 0 after a failure, libpng's own
  // message is used instead.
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
  // A 24-bit bitmap has 54 bytes of headers (14 + 40) and rows padded to a multiple of four. A
  // width of 5 needs 15 bytes, padded to 16, so 10 rows give 54 + 160 = 214.
  const DWORD expected = 54 + (desc.dwWidth * 3 + 3) / 4 * 4 * desc.dwHeight;
  // The snapshot reports only the surface's lock, not the file: an old file is taken away
  // first, so that the size of what is there afterwards tells whether it was written whole.
  DeleteFileA(path.c_str());
  const HRESULT result = vek_SurfaceToBitmap(surface, nullptr, path.c_str());
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  // A file that is not there counts as size 0, which cannot equal the expected size because the
  // headers alone take 54 bytes.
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
  // Other depths, such as palette indexes at 8 bpp, have no channel masks to convert with. The
  // all-zero layout of a null surface is turned away here too.
  if (layout.bits != 16 && layout.bits != 24 && layout.bits != 32) return false;
  SurfaceLock lock(surface);
  if (!lock.locked()) return false;
  *width = lock.width();
  *height = lock.height();
  // The cast comes first so that the product is computed in size_t rather than int. Rows are
  // packed without padding, which matches the width * 3 stride given to libpng.
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  uint8_t* out = rgb->data();
  for (int y = 0; y < *height; ++y)
    for (int x = 0; x < *width; ++x, out += 3) {
      const COLORREF c = colorref_of(layout, lock.pixel(x, y));
      out[0] = GetRValue(c), out[1] = GetGValue(c), out[2] = GetBValue(c);
    }
  return true;
}

bool is_sheet_image_name(const std::string& path) {
  return ends_with_ignoring_case(path, ".png") || ends_with_ignoring_case(path, ".bmp");
}

bool write_surface_image(IDirectDrawSurface* surface, const std::string& path, std::string* error) {
  if (ends_with_ignoring_case(path, ".bmp")) return write_bitmap(surface, path, error);
  // The name is checked before the surface is read, so an unsupported ending creates no file.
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
