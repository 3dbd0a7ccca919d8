// Region calls: creation from rectangles and polygons, CombineRgn, queries and
// GetRegionData / ExtCreateRegion.
#include "gdi/region.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "gdi/polygon_scan.h"
#include "gdi/region_append.h"

namespace zp::gdi {

// The count is of pixman's merged boxes, so two touching rectangles that form one larger rectangle
// give SIMPLEREGION.
int complexity_of(const pixman_region32_t& area) {
  int n = pixman_region32_n_rects(const_cast<pixman_region32_t*>(&area));
  return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

std::shared_ptr<Region> make_region() { return std::shared_ptr<Region>(new (std::nothrow) Region); }

// A null region gives a null handle, so the result of a failed make_region may be passed straight
// in.
HRGN register_region(std::shared_ptr<Region> region) {
  if (!region) return nullptr;
  return to_handle(register_object(std::move(region)));
}

namespace {

// The rectangle with its corners put in order and clamped; empty when it has no area.
void set_rect(pixman_region32_t& area, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  LONG l = clamp_coordinate(left), t = clamp_coordinate(top);
  LONG r = clamp_coordinate(right), b = clamp_coordinate(bottom);
  // The old contents are released first, because the init calls below overwrite the struct without
  // freeing its rectangle block.
  pixman_region32_fini(&area);
  // Clamping can flatten a rectangle too: one lying wholly to the right of kRegionLimit gets both
  // its x edges on the limit and becomes empty.
  if (l == r || t == b)
    pixman_region32_init(&area);
  else
    pixman_region32_init_rect(&area, l, t, static_cast<unsigned>(r - l), static_cast<unsigned>(b - t));
}

// Unites a - b with b - a: on the same rows, 0 to 10 and 5 to 15 give 0 to 5 and 10 to 15. False
// means that a step ran out of memory.
bool exclusive_or(pixman_region32_t* dest, pixman_region32_t* a, pixman_region32_t* b) {
  pixman_region32_t a_only, b_only;
  pixman_region32_init(&a_only);
  pixman_region32_init(&b_only);
  // A failed step skips the ones after it; both temporaries were initialised above, so they can be
  // released whichever step failed.
  bool ok = pixman_region32_subtract(&a_only, a, b) && pixman_region32_subtract(&b_only, b, a) &&
            pixman_region32_union(dest, &a_only, &b_only);
  pixman_region32_fini(&a_only);
  pixman_region32_fini(&b_only);
  return ok;
}

// The boxes may overlap and come in any order, since pixman sorts and merges them. No boxes at all
// gives a valid handle to an empty region; null means failure.
HRGN region_from_boxes(const pixman_box32_t* boxes, size_t count) {
  auto region = make_region();
  if (!region) return nullptr;
  if (count > 0) {
    pixman_region32_t& area = region->writable_area();
    pixman_region32_fini(&area);
    if (!pixman_region32_init_rects(&area, boxes, static_cast<int>(count))) return nullptr;
  }
  return register_region(std::move(region));
}

}  // namespace

}  // namespace zp::gdi

using namespace zp::gdi;

extern "C" {

// The corners may come in either order, and a rectangle without area still gives a valid handle,
// to an empty region.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
  auto region = make_region();
  if (!region) return nullptr;
  set_rect(region->writable_area(), left, top, right, bottom);
  return register_region(std::move(region));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* rect) {
  if (rect == nullptr) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// Rewrites the region in place, so the handle stays the same while writable_area gives the content
// a new identity.
BOOL WINAPI SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
  auto region = find<Region>(handle);
  if (!region) return FALSE;
  set_rect(region->writable_area(), left, top, right, bottom);
  return TRUE;
}

// Polygons that yield no boxes give an empty region; null is returned when the scan conversion or
// the building of the region fails.
HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                 int fill_mode) {
  std::vector<pixman_box32_t> boxes;
  if (!scan_polygons(points, counts, polygons, fill_mode, boxes)) return nullptr;
  return region_from_boxes(boxes.data(), boxes.size());
}

HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  INT counts[1] = {count};
  return CreatePolyPolygonRgn(points, counts, 1, fill_mode);
}

// Stores the combination of source1 and source2 in dest, which must already be a region, and
// returns the complexity of the result or ERROR.
int WINAPI CombineRgn(HRGN dest_handle, HRGN source1, HRGN source2, int mode) {
  auto dest = find<Region>(dest_handle);
  auto a = find<Region>(source1);
  if (!dest || !a) return ERROR;
  std::shared_ptr<Region> b;
  // RGN_COPY reads source1 alone, so source2 may be null there.
  if (mode != RGN_COPY) {
    b = find<Region>(source2);
    if (!b) return ERROR;
  }
  // A rectangle added after the last band is appended in place, without a full union.
  if (mode == RGN_OR && union_by_append(*dest, *a, *b)) return complexity_of(*dest->area());
  // The result is built aside, so the destination may also be a source.
  pixman_region32_t result;
  // A failed append may have changed dest's rectangles, but only when dest is neither a nor b, so
  // both sources still hold their own content here.
  pixman_region32_init(&result);
  bool ok = false;
  switch (mode) {
    case RGN_AND: ok = pixman_region32_intersect(&result, a->area(), b->area()); break;
    case RGN_OR: ok = pixman_region32_union(&result, a->area(), b->area()); break;
    case RGN_XOR: ok = exclusive_or(&result, a->area(), b->area()); break;
    case RGN_DIFF: ok = pixman_region32_subtract(&result, a->area(), b->area()); break;
    case RGN_COPY: ok = pixman_region32_copy(&result, a->area()); break;
    // An unknown mode leaves ok false and ends in ERROR.
    default: break;
  }
  if (!ok) {
    pixman_region32_fini(&result);
    return ERROR;
  }
  // Going through writable_area drops dest's trail, which would otherwise describe rectangles that
  // are about to be replaced.
  pixman_region32_t& area = dest->writable_area();
  // Only dest's old storage is released. After the struct copy below, result and area share one
  // rectangle block, so result gets no fini of its own; that would free the block dest now owns.
  pixman_region32_fini(&area);
  area = result;  // takes over the rectangle storage
  return complexity_of(area);
}

// With null data this returns the bytes needed: a 32-byte header and 16 bytes per rectangle, so 80
// for three rectangles. A buffer that is too small gives 0 and is left unwritten.
DWORD WINAPI GetRegionData(HRGN handle, DWORD size, LPRGNDATA data) {
  auto region = find<Region>(handle);
  if (!region) return 0;
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region->area(), &count);
  size_t needed = sizeof(RGNDATAHEADER) + sizeof(RECT) * static_cast<size_t>(count);
  if (data == nullptr) return static_cast<DWORD>(needed);
  if (size < needed) return 0;
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(count);
  header.nRgnSize = static_cast<DWORD>(sizeof(RECT) * static_cast<size_t>(count));
  // An empty region keeps the zeroed rcBound.
  if (count > 0) {
    const pixman_box32_t* e = pixman_region32_extents(region->area());
    header.rcBound = RECT{e->x1, e->y1, e->x2, e->y2};
  }
  std::memcpy(data, &header, sizeof header);
  BYTE* out = reinterpret_cast<BYTE*>(data) + sizeof(RGNDATAHEADER);
  for (int i = 0; i < count; ++i) {
    RECT r{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
    std::memcpy(out + sizeof(RECT) * static_cast<size_t>(i), &r, sizeof r);
  }
  // Success reports the caller's size, not the bytes written: a 100-byte buffer that receives 80
  // bytes gives 100.
  return size;
}

// Regions from RGNDATA: only rectangle lists without a transform.
HRGN WINAPI ExtCreateRegion(const void* xform, DWORD size, const RGNDATA* data) {
  if (xform != nullptr || data == nullptr || size < sizeof(RGNDATAHEADER)) return nullptr;
  RGNDATAHEADER header;
  std::memcpy(&header, data, sizeof header);
  // dwSize may exceed the structure's size; the rectangles are then read from dwSize onwards.
  if (header.iType != RDH_RECTANGLES || header.dwSize < sizeof(RGNDATAHEADER)) return nullptr;
  // The first test keeps the subtraction from wrapping, and dividing instead of multiplying nCount
  // keeps a huge count from overflowing. With size 80 and dwSize 32, at most (80 - 32) / 16 = 3
  // rectangles are accepted.
  if (header.dwSize > size || (size - header.dwSize) / sizeof(RECT) < header.nCount) return nullptr;
  std::vector<pixman_box32_t> boxes;
  const BYTE* in = reinterpret_cast<const BYTE*>(data) + header.dwSize;
  for (DWORD i = 0; i < header.nCount; ++i) {
    RECT r;
    std::memcpy(&r, in + sizeof(RECT) * i, sizeof r);
    // Rectangles with swapped or equal edges are skipped here, not put in order as set_rect does.
    if (r.left < r.right && r.top < r.bottom)
      boxes.push_back(pixman_box32_t{clamp_coordinate(r.left), clamp_coordinate(r.top),
                                     clamp_coordinate(r.right), clamp_coordinate(r.bottom)});
  }
  return region_from_boxes(boxes.data(), boxes.size());
}

// Right and bottom edges are exclusive: a region from 0,0 to 10,10 contains 9,9 but not 10,10.
BOOL WINAPI PtInRegion(HRGN handle, int x, int y) {
  auto region = find<Region>(handle);
  if (!region) return FALSE;
  return pixman_region32_contains_point(region->area(), x, y, nullptr) ? TRUE : FALSE;
}

// Any overlap counts, so a rectangle that is only partly inside the region gives TRUE.
BOOL WINAPI RectInRegion(HRGN handle, const RECT* rect) {
  auto region = find<Region>(handle);
  if (!region || rect == nullptr) return FALSE;
  pixman_box32_t box{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                     std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
  if (box.x1 == box.x2 || box.y1 == box.y2) return FALSE;
  return pixman_region32_contains_rectangle(region->area(), &box) != PIXMAN_REGION_OUT ? TRUE : FALSE;
}

// An empty region still writes rect, as all zeros, so NULLREGION comes with a defined box.
int WINAPI GetRgnBox(HRGN handle, LPRECT rect) {
  auto region = find<Region>(handle);
  if (!region || rect == nullptr) return ERROR;
  if (!pixman_region32_not_empty(region->area())) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  const pixman_box32_t* e = pixman_region32_extents(region->area());
  *rect = RECT{e->x1, e->y1, e->x2, e->y2};
  return complexity_of(*region->area());
}

int WINAPI OffsetRgn(HRGN handle, int dx, int dy) {
  auto region = find<Region>(handle);
  if (!region) return ERROR;
  // The extents bound every box, so checking them covers the whole region, and 64-bit sums cannot
  // overflow. With a right edge of 100, a dx of 134217700 passes the limit of 134217728 and is
  // refused. An empty region has nothing to move.
  if (pixman_region32_not_empty(region->area())) {
    const pixman_box32_t* e = pixman_region32_extents(region->area());
    // A move that would leave the coordinate range is refused, the region unchanged.
    if (int64_t{e->x1} + dx < -kRegionLimit || int64_t{e->x2} + dx > kRegionLimit ||
        int64_t{e->y1} + dy < -kRegionLimit || int64_t{e->y2} + dy > kRegionLimit)
      return ERROR;
    pixman_region32_translate(&region->writable_area(), dx, dy);
  }
  return complexity_of(*region->area());
}

// Comparing the lists box by box is enough, whatever order the two regions were built in, because
// pixman keeps them canonical.
BOOL WINAPI EqualRgn(HRGN handle1, HRGN handle2) {
  auto a = find<Region>(handle1);
  auto b = find<Region>(handle2);
  if (!a || !b) return ERROR;
  return pixman_region32_equal(a->area(), b->area()) ? TRUE : FALSE;
}

}  // extern "C"
