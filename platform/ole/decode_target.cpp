#include "ole/decode_target.h"

namespace zp::ole {

HRESULT DecodeTarget::start(int64_t width, int64_t height, bool opaque_rows_in_order) {
  if (!display_ || !opaque_rows_in_order) return allocate_image(image_, width, height, false);
  if (const HRESULT made = allocate_display_rows(rows_, *display_, width, height); made != S_OK)
    return made;
  scratch_.reset(static_cast<uint32_t*>(std::malloc(static_cast<size_t>(width) * sizeof(uint32_t))));
  if (!scratch_) {
    rows_.bits.reset();
    return E_OUTOFMEMORY;
  }
  convert_ = gdi::choose_fast_row(kImageFormat, *display_);
  return S_OK;
}

}  // namespace zp::ole
