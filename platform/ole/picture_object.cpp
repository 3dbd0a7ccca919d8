/*
 * Holds a decoded picture behind IPicture and draws it on request. The constructor takes either
 * display rows plus the file's bytes, or an image, and fixes the HIMETRIC size that the getters
 * report and Render scales by. Render tries the rows first and falls back to the image, which
 * full_image makes when needed. Both paths run under one mutex, because drawing can empty the rows
 * or fill the image.
 */
#include "ole/picture_object.h"

#include <utility>

namespace zp::ole {
namespace {

constexpr int kHimetricPerInch = 2540;

// MulDiv rounds, and one pixel is at least a HIMETRIC unit at any real resolution, so
// MulDiv(MulDiv(pixels, 2540, dpi), dpi, 2540) is `pixels` again.
LONG to_himetric(LONG pixels, int dpi) {
  // At 96 dpi, 100 pixels become 2646 units, and 2646 * 96 / 2540 rounds back to 100. A dpi of 0
  // would make MulDiv return -1, so 96 stands in.
  return MulDiv(pixels, kHimetricPerInch, dpi > 0 ? dpi : 96);
}

}  // namespace

PictureObject::PictureObject(DecodeTarget& decoded, PictureBytes bytes, int dpi_x, int dpi_y,
                             bool keep_original_format)
    : keep_original_format_(keep_original_format) {
  LONG width = 0, height = 0;
  if (decoded.has_display_rows()) {
    rows_ = decoded.take_display_rows();
    bytes_ = std::move(bytes);
    width = rows_.width, height = rows_.height;
  } else {
    image_ = decoded.take_image();
    width = image_.width, height = image_.height;
  }
  // With display rows image_ is still empty here, so this gives false, which suits rows that are
  // opaque.
  transparent_ = image_.transparent;
  size_ = HimetricSize{to_himetric(width, dpi_x), to_himetric(height, dpi_y)};
}

HRESULT PictureObject::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IPicture) {
    AddRef();
    *object = static_cast<IPicture*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG PictureObject::AddRef() { return ++refs_; }

ULONG PictureObject::Release() {
  // The decremented value is kept in a local, since refs_ is gone once the object deletes itself.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT PictureObject::get_Handle(OLE_HANDLE*) { return E_NOTIMPL; }
HRESULT PictureObject::get_hPal(OLE_HANDLE*) { return E_NOTIMPL; }

HRESULT PictureObject::get_Type(SHORT* type) {
  if (!type) return E_POINTER;
  *type = PICTYPE_BITMAP;
  return S_OK;
}

HRESULT PictureObject::get_Width(OLE_XSIZE_HIMETRIC* width) {
  if (!width) return E_POINTER;
  *width = size_.width;
  return S_OK;
}

HRESULT PictureObject::get_Height(OLE_YSIZE_HIMETRIC* height) {
  if (!height) return E_POINTER;
  *height = size_.height;
  return S_OK;
}

HRESULT PictureObject::Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC src_x,
                              OLE_YPOS_HIMETRIC src_y, OLE_XSIZE_HIMETRIC src_cx,
                              OLE_YSIZE_HIMETRIC src_cy, LPCRECT) {
  const Extent dest{x, y, cx, cy}, source{src_x, src_y, src_cx, src_cy};
  std::lock_guard<std::mutex> lock(pixels_mutex_);
  if (rows_.bits) {
    // No value means the DC has another pixel format; errors and empty drawings return here
    // without decoding the file again.
    if (const std::optional<HRESULT> drawn = render_display_rows(rows_, size_, dc, dest, source))
      return *drawn;
  }
  const Image* image = full_image();
  return image ? render_image(*image, size_, dc, dest, source) : E_OUTOFMEMORY;
}

const Image* PictureObject::full_image() {
  if (!image_.pixels) {
    // The bytes decoded before, so only memory can be short now.
    DecodeTarget target(std::nullopt);
    // A failure leaves image_ empty, so the next Render tries again.
    if (decode_picture(bytes_.data.get(), bytes_.size, target) != S_OK) return nullptr;
    image_ = target.take_image();
  }
  return &image_;
}

HRESULT PictureObject::set_hPal(OLE_HANDLE) { return E_NOTIMPL; }
HRESULT PictureObject::get_CurDC(HDC*) { return E_NOTIMPL; }
HRESULT PictureObject::SelectPicture(HDC, HDC*, OLE_HANDLE*) { return E_NOTIMPL; }

HRESULT PictureObject::get_KeepOriginalFormat(BOOL* keep) {
  if (!keep) return E_POINTER;
  *keep = keep_original_format_ ? TRUE : FALSE;
  return S_OK;
}

HRESULT PictureObject::put_KeepOriginalFormat(BOOL keep) {
  // Only stored for get_KeepOriginalFormat; Render does not consult it.
  keep_original_format_ = keep != FALSE;
  return S_OK;
}

HRESULT PictureObject::PictureChanged() { return S_OK; }
HRESULT PictureObject::SaveAsFile(IStream*, BOOL, LONG*) { return E_NOTIMPL; }

HRESULT PictureObject::get_Attributes(DWORD* attributes) {
  if (!attributes) return E_POINTER;
  *attributes = transparent_ ? PICTURE_TRANSPARENT : 0;
  return S_OK;
}

}  // namespace zp::ole
