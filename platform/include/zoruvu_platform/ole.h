// OLE declarations of the platform's Win32 subset: streams over global memory blocks and
// picture loading.
//
// CreateStreamOnHGlobal gives an IStream over a GMEM_MOVEABLE block; OleLoadPicture reads
// an image from a stream and hands back an IPicture. The interfaces are abstract classes
// whose methods sit in the documented vtable order, so code written against the Windows
// headers calls the same methods here.
//
// Formats OleLoadPicture reads, recognised by their signature, never by a file name:
//   BMP   a bitmap file ("BM"), drawn by the platform's own DIB code: every DIB it handles
//   GIF   the first image of a GIF87a or GIF89a file, on its logical screen; the pixels of
//         the graphic control extension's transparent index are transparent
//   JPEG  baseline and progressive JPEG (libjpeg-turbo)
//   PNG   every PNG colour type and depth, with its alpha or tRNS transparency (libpng).
//         PNG is an extension: the Windows loader does not read it.
// A picture's HIMETRIC size is its pixel size at the screen's logical pixels per inch when
// it was loaded (GetDeviceCaps LOGPIXELSX and LOGPIXELSY), so MulDiv(size, LOGPIXELS, 2540)
// gives the pixel size back exactly.
#pragma once

#include "windows.h"
#include "unknwn.h"

// Picture HRESULTs (the Windows headers' olectl.h values).
#define CTL_E_INVALIDPROPERTYVALUE ((HRESULT)0x800A017CL)
#define CTL_E_INVALIDPICTURE ((HRESULT)0x800A01E1L)

// Storage HRESULTs.
#define STG_E_INVALIDFUNCTION ((HRESULT)0x80030001L)
#define STG_E_INVALIDPOINTER ((HRESULT)0x80030009L)
#define STG_E_MEDIUMFULL ((HRESULT)0x80030070L)
#define STG_E_INVALIDPARAMETER ((HRESULT)0x80030057L)

// IStream::Seek origins
#define STREAM_SEEK_SET 0
#define STREAM_SEEK_CUR 1
#define STREAM_SEEK_END 2

// STATSTG::type and IStream::Stat flags
#define STGTY_STREAM 2
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME 1

// IPicture::get_Type values and get_Attributes bits
#define PICTYPE_UNINITIALIZED (-1)
#define PICTYPE_NONE 0
#define PICTYPE_BITMAP 1
#define PICTURE_SCALABLE 0x1
#define PICTURE_TRANSPARENT 0x2

typedef OLECHAR* LPOLESTR;
typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

typedef struct tagSTATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
} STATSTG;

#ifdef __cplusplus

struct ISequentialStream : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG bytes, ULONG* written) = 0;
};

// Streams from CreateStreamOnHGlobal implement Read, Write (growing the block), Seek,
// SetSize, Stat, Commit and Revert (both do nothing: the block is the storage) and Clone
// (a stream over the same block with a seek pointer of its own); CopyTo, LockRegion and
// UnlockRegion return STG_E_INVALIDFUNCTION.
struct IStream : public ISequentialStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                         ULARGE_INTEGER* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER bytes,
                                           ULARGE_INTEGER* read, ULARGE_INTEGER* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes,
                                               DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes,
                                                 DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IStream** copy) = 0;
};
typedef IStream* LPSTREAM;

// Pictures from OleLoadPicture implement get_Type (PICTYPE_BITMAP), get_Width and
// get_Height (HIMETRIC), Render, get_KeepOriginalFormat, put_KeepOriginalFormat,
// PictureChanged and get_Attributes (PICTURE_TRANSPARENT when the image has transparent
// pixels); the handle, palette, DC-selection and saving methods return E_NOTIMPL.
struct IPicture : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
  // Draws the source rectangle of the picture into the destination rectangle (x, y, cx,
  // cy) of the DC, scaled with nearest sampling. The source is in HIMETRIC, whose y axis
  // points up from the picture's bottom edge: (0, height, width, -height) is the whole
  // picture upright, (0, 0, width, height) the whole picture upside down. A negative cx
  // or cy mirrors. Transparent pixels leave the DC's pixel; partly transparent ones blend
  // over it. Parts of either rectangle outside the picture or the DC are not drawn.
  // `bounds` is for metafiles and is not read. E_INVALIDARG for an unknown DC or a zero
  // size.
  virtual HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy,
                                           OLE_XPOS_HIMETRIC src_x, OLE_YPOS_HIMETRIC src_y,
                                           OLE_XSIZE_HIMETRIC src_cx, OLE_YSIZE_HIMETRIC src_cy,
                                           LPCRECT bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC dc_in, HDC* dc_out, OLE_HANDLE* bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* stream, BOOL save_copy, LONG* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) = 0;
};
typedef IPicture* LPPICTURE;

extern "C" {

ZP_API extern const IID IID_ISequentialStream;  // {0C733A30-2A1C-11CE-ADE5-00AA0044773D}
ZP_API extern const IID IID_IStream;            // {0000000C-0000-0000-C000-000000000046}
ZP_API extern const IID IID_IPicture;           // {7BF80980-BF32-101A-8BBB-00AA00300CAB}

// A stream over `memory`, a GMEM_MOVEABLE block (null: a new empty one), whose size is the
// block's size. With `delete_on_release` the block is freed when the last stream over it
// is released. E_INVALIDARG for a handle that is not a global block, E_OUTOFMEMORY when
// the stream cannot be made; *stream is null on failure.
ZP_API HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL memory, BOOL delete_on_release,
                                            LPSTREAM* stream);
// The block under a stream made by CreateStreamOnHGlobal; E_INVALIDARG for other streams.
ZP_API HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory);

// Reads `size` bytes of image data from the stream's position (0: up to the stream's end;
// a stream that ends sooner gives what it holds) and decodes them. `run_mode` TRUE makes
// the picture's KeepOriginalFormat FALSE. `riid` is IID_IPicture or IID_IUnknown.
// Results: S_OK and the interface in *object; E_POINTER for a null stream or object;
// E_NOINTERFACE for another interface; CTL_E_INVALIDPICTURE for data in no format above,
// damaged, cut short or claiming a size no format allows; E_OUTOFMEMORY when the pixels
// cannot be held, or when the picture is wider or taller than the largest surface the
// display makes (ZpDisplayConfig::max_surface_width and max_surface_height), which is
// found from the header before any pixel memory is taken. *object is null on failure.
ZP_API HRESULT WINAPI OleLoadPicture(LPSTREAM stream, LONG size, BOOL run_mode, REFIID riid,
                                     LPVOID* object);

}  // extern "C"

#endif  // __cplusplus
