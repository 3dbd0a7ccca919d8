// The IPicture that OleLoadPicture hands out: a decoded image and its HIMETRIC size.
#pragma once

#include <atomic>

#include "ole/image.h"
#include "ole/picture_render.h"

namespace zp::ole {

// Holds one decoded image behind IPicture for as long as callers keep references. Pixels and
// HIMETRIC size are set at construction and no method changes them afterwards, so drawing and the
// size getters agree; only the reference count and the keep-original flag change. The count is
// atomic, but the flag is a plain bool.
class PictureObject final : public IPicture {
 public:
  // Takes the image; its HIMETRIC size is its pixel size at `dpi_x` by `dpi_y` logical
  // pixels per inch.
  PictureObject(Image image, int dpi_x, int dpi_y, bool keep_original_format);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) override;
  HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) override;
  HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) override;
  HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) override;
  HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) override;
  HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy,
                                   OLE_XPOS_HIMETRIC src_x, OLE_YPOS_HIMETRIC src_y,
                                   OLE_XSIZE_HIMETRIC src_cx, OLE_YSIZE_HIMETRIC src_cy,
                                   LPCRECT bounds) override;
  HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) override;
  HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) override;
  HRESULT STDMETHODCALLTYPE SelectPicture(HDC dc_in, HDC* dc_out, OLE_HANDLE* bitmap) override;
  HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) override;
  HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) override;
  HRESULT STDMETHODCALLTYPE PictureChanged() override;
  HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* stream, BOOL save_copy, LONG* size) override;
  HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) override;

 private:
  // Private, so that only Release can end the object; one on the stack would not compile.
  ~PictureObject() = default;

  // Starts at 1 for the creator: OleLoadPicture hands that reference to its caller without another
  // AddRef.
  std::atomic<ULONG> refs_{1};
  // Must stay declared before size_, whose initialiser reads its width and height.
  Image image_;
  HimetricSize size_;
  // Only stored and reported back; it has no effect on drawing.
  bool keep_original_format_;
};

}  // namespace zp::ole
