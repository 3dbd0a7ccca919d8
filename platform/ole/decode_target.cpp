#include "ole/decode_target.h"

namespace zp::ole {
namespace {

// libjpeg-turbo writes a row that starts on a 16- or 32-byte boundary with non-temporal
// stores, which go past the cache to memory. The scratch row is read again at once, from
// memory then: a 640-pixel picture took 40 % longer to load. So the row starts one word past
// a cache line, where it writes through the cache.
constexpr size_t kScratchOffsetWords = 1;
constexpr size_t kLine = 64;

}  // namespace

HRESULT DecodeTarget::start(int64_t width, int64_t height, bool opaque_rows_in_order) {
  if (!display_ || !opaque_rows_in_order) return allocate_image(image_, width, height, false);
  if (const HRESULT made = allocate_display_rows(rows_, *display_, width, height); made != S_OK)
    return made;
  const size_t bytes = (static_cast<size_t>(width) + kScratchOffsetWords) * sizeof(uint32_t);
  scratch_.reset(static_cast<uint32_t*>(std::aligned_alloc(kLine, (bytes + kLine - 1) / kLine * kLine)));
  if (!scratch_) {
    rows_.bits.reset();
    return E_OUTOFMEMORY;
  }
  scratch_row_ = scratch_.get() + kScratchOffsetWords;
  convert_ = gdi::choose_fast_row(kImageFormat, *display_);
  return S_OK;
}

}  // namespace zp::ole
