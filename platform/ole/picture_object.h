// The IPicture that OleLoadPicture hands out: the decoded pixels and their HIMETRIC size.
//
// The pixels are an Image, or display rows (an opaque picture decoded into the display's
// format). Rendering into a DC of the rows' format copies them, or, drawing the whole
// picture over a surface of its size as the picture loader does, hands them to the surface;
// any other DC, and every Render after the rows went, needs the image, which the picture
// then decodes once from the file's bytes, kept for that.
#pragma once

#include <atomic>
#include <mutex>

#include "ole/decoders.h"
#include "ole/picture_render.h"

namespace zp::ole {

class PictureObject final : public IPicture {
 public:
  // Takes what `decoded` holds, and with display rows the file's `bytes`; the HIMETRIC size
  // is the pixel size at `dpi_x` by `dpi_y` logical pixels per inch.
  PictureObject(DecodeTarget& decoded, PictureBytes bytes, int dpi_x, int dpi_y,
                bool keep_original_format);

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

  // Tests: whether the picture is kept as display rows.
  bool has_display_rows() {
    std::lock_guard<std::mutex> lock(pixels_mutex_);
    return rows_.bits != nullptr;
  }

 private:
  ~PictureObject() = default;
  // The image, decoded from the bytes first for a picture kept as display rows; null when
  // the memory for it cannot be had. Call with pixels_mutex_ held.
  const Image* full_image();

  std::atomic<ULONG> refs_{1};
  std::mutex pixels_mutex_;  // guards the rows and the image while a Render uses them
  Image image_;
  DisplayRows rows_;
  PictureBytes bytes_;  // with display rows: the file, to decode the image from
  bool transparent_;
  HimetricSize size_;
  // Only stored and reported back; it has no effect on drawing.
  bool keep_original_format_;
};

}  // namespace zp::ole
