// The star lists, and the blit through the clip list of their region.
#include <cstdint>

#include "core/library_state.h"
#include "transitions/star_reach.h"
#include "transitions/star_shape.h"

namespace zoruvu {

namespace {

// More stars than this cannot be of use (each needs 40 bytes of list) and would not fit
// the lists of a 32-bit process.
constexpr int64_t kMostStars = int64_t{1} << 24;

// One block of the library heap, freed on the way out.
struct HeapBlock {
  void* block = nullptr;
  HeapBlock() = default;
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

namespace {

// The region of the polygons; with none left it is empty, and the clipper gets an empty
// list.
HRGN polygon_region(const RegionPolygons& polygons) {
  return polygons.count > 0
             ? CreatePolyPolygonRgn(polygons.points, polygons.counts, polygons.count, WINDING)
             : CreateRectRgn(0, 0, 0, 0);
}

// The region's data in a block of the library heap, or null; the region is deleted.
RGNDATA* region_data(HRGN region, HeapBlock& data) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  data.block = size != 0 ? library_alloc(size) : nullptr;
  auto* list = static_cast<RGNDATA*>(data.block);
  const bool read = list && GetRegionData(region, size, list) == size;
  DeleteObject(region);
  return read ? list : nullptr;
}

// One Blt through `clipper` holding `list`. The host's own clipper on this surface, if it
// had one, comes back afterwards; when that fails the surface is left with none rather
// than with the star clipper. A clipper that cannot be attached, or cannot take the list,
// would let the Blt draw through another list or none: then nothing is drawn.
void blit_through(IDirectDrawSurface* dest, const RECT* dest_rect, IDirectDrawClipper* clipper,
                  RGNDATA* list, IDirectDrawSurface* src, const RECT* src_rect) {
  IDirectDrawClipper* previous = nullptr;
  if (dest->GetClipper(&previous) != DD_OK) previous = nullptr;
  if (dest->SetClipper(clipper) == DD_OK) {
    if (clipper->SetClipList(list, 0) == DD_OK) {
      dest->Blt(const_cast<RECT*>(dest_rect), src, const_cast<RECT*>(src_rect), DDBLT_WAIT,
                nullptr);
    }
    if (dest->SetClipper(previous) != DD_OK) dest->SetClipper(nullptr);
  }
  if (previous) previous->Release();
}

}  // namespace

void reveal_through_stars(StarList& stars, IDirectDrawSurface* dest, const RECT* dest_rect,
                          IDirectDrawClipper* clipper, IDirectDrawSurface* src,
                          const RECT* src_rect) {
  RECT reach;
  PolygonList cut;
  RegionPolygons polygons;
  HRGN region = nullptr;
  if (blit_reach(dest, *dest_rect, &reach) && limit_stars(stars, reach, cut, &polygons))
    region = polygon_region(polygons);
  stars.release();
  cut.release();
  if (!region) return;
  HeapBlock data;
  if (RGNDATA* list = region_data(region, data))
    blit_through(dest, dest_rect, clipper, list, src, src_rect);
}

}  // namespace zoruvu
