// OleLoadPicture: the image data is read from the stream into memory of its real size,
// recognised by its signature and decoded; the IPicture keeps the decoded pixels (an opaque
// JPEG or PNG: in the display's format, with the data to decode again for other formats).
#include <algorithm>
#include <cstdlib>
#include <new>

#include "kernel/faults.h"
#include "kernel/machine.h"
#include "kernel/trace.h"
#include "ole/decoders.h"
#include "ole/picture_object.h"

namespace zp::ole {
namespace {

constexpr size_t kFirstChunk = 64 * 1024;

// How many bytes the stream holds from its position on, when it can tell.
bool bytes_left(IStream* stream, size_t* left) {
  STATSTG stat;
  ULARGE_INTEGER here;
  if (stream->Stat(&stat, STATFLAG_NONAME) != S_OK) return false;
  if (stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &here) != S_OK) return false;
  const ULONGLONG end = stat.cbSize.QuadPart;
  *left = here.QuadPart < end ? static_cast<size_t>(std::min<ULONGLONG>(end - here.QuadPart, SIZE_MAX)) : 0;
  return true;
}

bool grow(PictureBytes& bytes, size_t capacity) {
  void* grown = std::realloc(bytes.data.get(), capacity);
  if (!grown) return false;
  static_cast<void>(bytes.data.release());
  bytes.data.reset(static_cast<BYTE*>(grown));
  return true;
}

// Up to `wanted` bytes from the stream's position, stopping where the stream ends. The
// buffer grows with what actually arrives, so a size larger than the data costs nothing.
HRESULT read_stream(IStream* stream, size_t wanted, PictureBytes& out) {
  size_t left = 0;
  const bool known = bytes_left(stream, &left);
  if (known) wanted = std::min(wanted, left);
  size_t capacity = 0;
  while (out.size < wanted) {
    if (out.size == capacity) {
      capacity = known ? wanted : std::min(wanted, std::max(kFirstChunk, capacity * 2));
      if (!grow(out, capacity)) return E_OUTOFMEMORY;
    }
    const ULONG ask = static_cast<ULONG>(std::min<size_t>(capacity - out.size, 0x7FFFFFFF));
    ULONG got = 0;
    if (FAILED(stream->Read(out.data.get() + out.size, ask, &got))) return CTL_E_INVALIDPICTURE;
    if (got == 0) break;
    out.size += std::min(got, ask);
  }
  return S_OK;
}

HRESULT load_picture(LPSTREAM stream, LONG size, BOOL run_mode, REFIID riid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!stream) return E_POINTER;
  if (riid != IID_IPicture && riid != IID_IUnknown) return E_NOINTERFACE;
  if (size < 0) return E_INVALIDARG;
  if (zp::should_fail(ZP_OP_OLE_LOAD_PICTURE)) return E_OUTOFMEMORY;
  PictureBytes bytes;
  const size_t wanted = size > 0 ? static_cast<size_t>(size) : SIZE_MAX;
  if (const HRESULT read = read_stream(stream, wanted, bytes); read != S_OK) return read;
  DecodeTarget target(display_rows_format());
  if (const HRESULT decoded = decode_picture(bytes.data.get(), bytes.size, target); decoded != S_OK)
    return decoded;
  const ZpDisplayConfig config = zp::machine_config();
  auto* picture = new (std::nothrow)
      PictureObject(target, std::move(bytes), config.logpixels_x, config.logpixels_y, run_mode == FALSE);
  if (!picture) return E_OUTOFMEMORY;
  *object = static_cast<IPicture*>(picture);
  return S_OK;
}

}  // namespace
}  // namespace zp::ole

extern "C" ZP_API HRESULT WINAPI OleLoadPicture(LPSTREAM stream, LONG size, BOOL run_mode,
                                                REFIID riid, LPVOID* object) {
  const uint64_t refusals_before = zp::refusal_serial();
  const HRESULT result = zp::ole::load_picture(stream, size, run_mode, riid, object);
  return zp::traced_hresult("OleLoadPicture", result, refusals_before, [&] {
                              return zp::trace_format("%p, %d, %d, %p", static_cast<void*>(stream),
                                                      size, run_mode, static_cast<void*>(object));
                            });
}
