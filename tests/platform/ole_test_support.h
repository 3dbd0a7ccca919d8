// Loading pictures through OleLoadPicture from bytes in memory, for the OLE tests.
#pragma once

#include <cstring>
#include <vector>

#include "zoruvu_platform/ole.h"

namespace ole_test {

using Bytes = std::vector<uint8_t>;

// OleLoadPicture over a stream on a block holding exactly `data`; `size` is the size
// argument (negative: the data's size).
inline HRESULT load_picture(const Bytes& data, IPicture** picture, LONG size = -1,
                            BOOL run_mode = FALSE) {
  *picture = nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, data.size());
  if (!data.empty()) {
    std::memcpy(GlobalLock(block), data.data(), data.size());
    GlobalUnlock(block);
  }
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK) return E_FAIL;
  const HRESULT result =
      OleLoadPicture(stream, size < 0 ? static_cast<LONG>(data.size()) : size, run_mode,
                     IID_IPicture, reinterpret_cast<void**>(picture));
  stream->Release();
  return result;
}

// The picture's HIMETRIC size.
inline SIZE himetric_size(IPicture* picture) {
  OLE_XSIZE_HIMETRIC w = 0;
  OLE_YSIZE_HIMETRIC h = 0;
  picture->get_Width(&w);
  picture->get_Height(&h);
  return SIZE{w, h};
}

// Renders the whole picture upright into (x, y, cx, cy) of the DC.
inline HRESULT render_upright(IPicture* picture, HDC dc, LONG x, LONG y, LONG cx, LONG cy) {
  const SIZE hm = himetric_size(picture);
  return picture->Render(dc, x, y, cx, cy, 0, hm.cy, hm.cx, -hm.cy, nullptr);
}

}  // namespace ole_test
