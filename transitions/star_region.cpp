// The star lists, and the blit through the clip list of their region.
#include <cstdint>

#include "core/library_state.h"
#include "transitions/star_shape.h"

namespace zoruvu {

namespace {

// More stars than this cannot be of use (each needs 40 bytes of list) and would not fit
// the lists of a 32-bit process.
constexpr int64_t kMostStars = int64_t{1} << 24;

// One block of the library heap, freed on the way out.
struct HeapBlock {
  void* block;
  explicit HeapBlock(size_t bytes) : block(library_alloc(bytes)) {}
  ~HeapBlock() { library_free(block); }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;
};

}  // namespace

StarList::StarList(int64_t capacity) {
  if (capacity < 1 || capacity > kMostStars) return;
  const size_t n = static_cast<size_t>(capacity);
  points_ = static_cast<POINT*>(library_alloc(n * 5 * sizeof(POINT)));
  counts_ = static_cast<INT*>(library_alloc(n * sizeof(INT)));
  capacity_ = static_cast<int>(capacity);
}

void StarList::release() {
  library_free(points_);
  library_free(counts_);
  points_ = nullptr;
  counts_ = nullptr;
}

void StarList::add(const StarShape& shape, int32_t x, int32_t y, double rx, double ry) {
  if (!ok() || count_ >= capacity_) return;
  POINT* p = points_ + static_cast<size_t>(count_) * 5;
  for (int k = 0; k < 5; ++k) {
    p[k].x = saturate_to_int32(int64_t{x} + truncate_to_int32(rx * shape.sine[k]));
    p[k].y = saturate_to_int32(int64_t{y} - truncate_to_int32(ry * shape.cosine[k]));
  }
  counts_[count_++] = 5;
}

void reveal_through_stars(StarList& stars, IDirectDrawSurface* dest, const RECT* dest_rect,
                          IDirectDrawClipper* clipper, IDirectDrawSurface* src,
                          const RECT* src_rect) {
  HRGN region = CreatePolyPolygonRgn(stars.points(), stars.counts(), stars.count(), WINDING);
  stars.release();
  if (!region) return;
  const DWORD size = GetRegionData(region, 0, nullptr);
  HeapBlock data(size);
  if (size != 0 && data.block &&
      GetRegionData(region, size, static_cast<RGNDATA*>(data.block)) == size) {
    // The host's own clipper on this surface, if it had one, comes back afterwards.
    IDirectDrawClipper* previous = nullptr;
    if (dest->GetClipper(&previous) != DD_OK) previous = nullptr;
    dest->SetClipper(clipper);
    clipper->SetClipList(static_cast<RGNDATA*>(data.block), 0);
    dest->Blt(const_cast<RECT*>(dest_rect), src, const_cast<RECT*>(src_rect), DDBLT_WAIT,
              nullptr);
    dest->SetClipper(previous);
    if (previous) previous->Release();
  }
  DeleteObject(region);
}

}  // namespace zoruvu
