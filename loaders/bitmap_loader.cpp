// Pictures from Windows bitmaps: a file image in memory, a file on disk, a GDI bitmap.
#include "core/last_error.h"
#include "core/library_state.h"
#include "loaders/bitmap_file.h"
#include "loaders/image_surfaces.h"
#include "loaders/loader_steps.h"
#include "zoruvu/globals.h"
#include "zoruvu/loaders.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

// GDI draws the bitmap into the new surface in the surface's own format. A top-down
// bitmap lands upright: its rows count as many as a bottom-up one's, and GDI places them.
bool draw_bitmap_into(IDirectDrawSurface* surface, const BitmapFileView& view) {
  HDC dc = nullptr;
  if (keep_failure(surface->GetDC(&dc)) != DD_OK) return false;
  const DWORD w = static_cast<DWORD>(view.width);
  const DWORD h = static_cast<DWORD>(view.height);
  const int lines = SetDIBitsToDevice(dc, 0, 0, w, h, 0, 0, 0, h, view.bits, view.info,
                                      DIB_RGB_COLORS);
  surface->ReleaseDC(dc);
  if (lines <= 0) fail_unreadable(true);  // a header GDI refuses
  return lines > 0;
}

// Whether the data starts as a bitmap file does ("BM"), for the reason of a refusal.
bool has_bitmap_signature(const void* file_data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(file_data);
  return file_data && size >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

}  // namespace

bool bitmap_into_picture(tag_vek_Picture& picture, const void* file_data, size_t size, DWORD caps) {
  BitmapFileView view;
  if (!read_bitmap_file(file_data, size, &view)) {
    fail_unreadable(has_bitmap_signature(file_data, size));
    return false;
  }
  IDirectDrawSurface* surface = request_picture_surface(static_cast<DWORD>(view.width),
                                                        static_cast<DWORD>(view.height), caps);
  if (!surface) return false;
  // A bitmap GDI cannot draw (a failed device context, a header GDI refuses) would be a
  // blank surface passed off as the image: the picture stays empty instead.
  if (!draw_bitmap_into(surface, view)) {
    surface->Release();
    return false;
  }
  picture.Surface = surface;
  picture.Rect = RECT{0, 0, view.width, view.height};
  key_from_top_left(picture);
  return true;
}

namespace {

// vek_BitmapDataToPicture with the size of the data when it is known.
tag_vek_Picture* bitmap_data_to_picture(const void* file_data, size_t size, DWORD caps) {
  if (!display_ready()) return nullptr;
  tag_vek_Picture* picture = new_picture();
  if (!picture) return nullptr;
  bitmap_into_picture(*picture, file_data, size, caps);
  return picture;
}

// The whole file in a LibraryHeap block; false when it cannot be opened, sized or held.
bool read_whole_file(const char* file_name, void** data, size_t* size) {
  if (!file_name) return false;
  HANDLE file = CreateFileA(file_name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size_high = 0;
  const DWORD file_size = GetFileSize(file, &size_high);
  void* buffer = nullptr;
  if (file_size != INVALID_FILE_SIZE && size_high == 0) buffer = library_alloc(file_size);
  if (!buffer) {
    CloseHandle(file);
    return false;
  }
  // Only the bytes actually read count: a file that shrank is checked against what came.
  DWORD read = 0;
  if (!ReadFile(file, buffer, file_size, &read, nullptr)) read = 0;
  CloseHandle(file);
  *data = buffer;
  *size = read;
  return true;
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_BitmapDataToPicture(const void* file_data,
                                                                     DWORD caps) {
  return zoruvu::bitmap_data_to_picture(file_data, zoruvu::kUnknownDataSize, caps);
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadBitmap(const char* file_name, DWORD caps) {
  void* data = nullptr;
  size_t size = 0;
  if (!zoruvu::read_whole_file(file_name, &data, &size)) return zoruvu::new_picture();
  tag_vek_Picture* picture = zoruvu::bitmap_data_to_picture(data, size, caps);
  zoruvu::library_free(data);
  return picture;
}

extern "C" ZORUVU_API tag_vek_Picture* VEKAPI vek_LoadFromHBitmap(HBITMAP bitmap, int width,
                                                                 int height, int /*reserved*/,
                                                                 DWORD caps) {
  // Without a DirectDraw object there is nothing to make the surface with.
  if (!zoruvu::display_ready()) return nullptr;
  tag_vek_Picture* picture = zoruvu::new_picture();
  if (!picture) return nullptr;
  IDirectDrawSurface* surface = zoruvu::request_picture_surface(
      static_cast<DWORD>(width), static_cast<DWORD>(height), caps);
  if (!surface) return picture;
  HDC dc = nullptr;
  if (zoruvu::keep_failure(surface->GetDC(&dc)) == DD_OK) {
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    surface->ReleaseDC(dc);
  }
  picture->Surface = surface;
  picture->Rect = RECT{0, 0, width, height};
  zoruvu::key_from_top_left(*picture);
  return picture;
}
