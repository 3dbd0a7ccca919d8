#include "loaders/ole_picture.h"

#include <cstring>

#include "core/last_error.h"
#include "loaders/loader_steps.h"

namespace zoruvu {
namespace {

constexpr int kHimetricPerInch = 2540;

// Draws the whole picture upright into the surface: HIMETRIC's y axis points up, so the
// source starts at the top edge (y = height) and runs down (minus height).
bool draw_picture_into(IDirectDrawSurface* surface, IPicture* picture, SIZE pixels) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  HDC dc = nullptr;
  if (keep_failure(surface->GetDC(&dc)) != DD_OK) return false;
  const RECT bounds{0, 0, pixels.cx, pixels.cy};
  const HRESULT drawn =
      picture->Render(dc, 0, 0, pixels.cx, pixels.cy, 0, height, width, -height, &bounds);
  surface->ReleaseDC(dc);
  return SUCCEEDED(keep_failure(drawn));
}

}  // namespace

IPicture* picture_from_global(HGLOBAL block, DWORD data_size, BOOL run_mode) {
  IStream* stream = nullptr;
  if (FAILED(keep_failure(CreateStreamOnHGlobal(block, TRUE, &stream))) || !stream) {
    GlobalFree(block);
    return nullptr;
  }
  IPicture* picture = nullptr;
  const HRESULT loaded = OleLoadPicture(stream, static_cast<LONG>(data_size), run_mode,
                                        IID_IPicture, reinterpret_cast<void**>(&picture));
  stream->Release();  // frees the block
  return SUCCEEDED(keep_failure(loaded)) ? picture : nullptr;
}

IPicture* picture_from_bytes(const void* data, DWORD size, BOOL run_mode) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* copy = GlobalLock(block);
  if (!copy && size != 0) {
    GlobalFree(block);
    return nullptr;
  }
  if (size != 0) std::memcpy(copy, data, size);
  GlobalUnlock(block);
  return picture_from_global(block, size, run_mode);
}

SIZE himetric_to_pixels(LONG width, LONG height) {
  HDC screen = CreateICA("Display", nullptr, nullptr, nullptr);
  const SIZE pixels{MulDiv(width, GetDeviceCaps(screen, LOGPIXELSX), kHimetricPerInch),
                    MulDiv(height, GetDeviceCaps(screen, LOGPIXELSY), kHimetricPerInch)};
  if (screen) DeleteDC(screen);
  return pixels;
}

SIZE picture_pixel_size(IPicture* picture) {
  OLE_XSIZE_HIMETRIC width = 0;
  OLE_YSIZE_HIMETRIC height = 0;
  picture->get_Width(&width);
  picture->get_Height(&height);
  return himetric_to_pixels(width, height);
}

IDirectDrawSurface* render_picture_surface(IPicture* picture, DWORD caps, SIZE* pixels) {
  const SIZE size = picture_pixel_size(picture);
  *pixels = size;
  // MulDiv gives -1 on overflow; no surface is asked for a size that is none.
  if (size.cx <= 0 || size.cy <= 0) {
    fail_unreadable(true);
    return nullptr;
  }
  IDirectDrawSurface* surface = request_picture_surface(static_cast<DWORD>(size.cx),
                                                        static_cast<DWORD>(size.cy), caps);
  if (!surface) return nullptr;
  // A surface nothing could be drawn into would be a blank picture passed off as the image.
  if (!draw_picture_into(surface, picture, size)) {
    surface->Release();
    return nullptr;
  }
  return surface;
}

IDirectDrawSurface* bytes_to_picture_surface(const void* data, DWORD size, BOOL run_mode,
                                             DWORD caps, SIZE* pixels) {
  IPicture* picture = picture_from_bytes(data, size, run_mode);
  if (!picture) return nullptr;
  IDirectDrawSurface* surface = render_picture_surface(picture, caps, pixels);
  picture->Release();
  return surface;
}

}  // namespace zoruvu
