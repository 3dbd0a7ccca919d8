// Appending a rectangle after a region's last band, in pixman's canonical banded form.
//
// pixman keeps a region of one box in its extents alone (data null) and a region of several
// in a data block of `size` box slots with `numRects` used, allocated with malloc and freed by
// pixman_region32_fini with free; the empty region points at a shared block of size 0.
// The block here is grown the same way, so pixman goes on owning it.
#include "gdi/region_append.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zp::gdi {
namespace {

pixman_box32_t* boxes_of(pixman_region32_t& area) {
  return area.data ? reinterpret_cast<pixman_box32_t*>(area.data + 1) : &area.extents;
}

long count_of(const pixman_region32_t& area) { return area.data ? area.data->numRects : 1; }

bool same_span(const pixman_box32_t& a, const pixman_box32_t& b) { return a.x1 == b.x1 && a.x2 == b.x2; }

// Where the band of box `last` starts, trying the hint first.
long band_start(const pixman_box32_t* boxes, long last, long hint) {
  const int32_t y1 = boxes[last].y1;
  if (hint >= 0 && hint <= last && boxes[hint].y1 == y1 && (hint == 0 || boxes[hint - 1].y1 != y1))
    return hint;
  long start = last;
  while (start > 0 && boxes[start - 1].y1 == y1) --start;
  return start;
}

enum class Placement { None, MergeBelow, NewBand, SameBand, SplitBand };

struct Plan {
  Placement placement = Placement::None;
  long band = 0;  // where the last band starts
};

Plan plan_append(pixman_region32_t& area, const pixman_box32_t& box, long hint) {
  const long n = count_of(area);
  const pixman_box32_t* boxes = boxes_of(area);
  const pixman_box32_t& last = boxes[n - 1];
  Plan plan;
  plan.band = band_start(boxes, n - 1, hint);
  if (box.y1 >= last.y2) {
    // Below the last band; a lone box of the same span right above grows instead.
    const bool merge = box.y1 == last.y2 && plan.band == n - 1 && same_span(last, box);
    plan.placement = merge ? Placement::MergeBelow : Placement::NewBand;
  } else if (box.y2 == last.y2 && box.y1 >= last.y1 && box.x1 >= last.x2) {
    plan.placement = box.y1 == last.y1 ? Placement::SameBand : Placement::SplitBand;
  }
  return plan;
}

// Makes room for `extra` more boxes; false when memory runs out (the area is unchanged).
bool reserve(pixman_region32_t& area, long extra) {
  const long n = count_of(area);
  const long capacity = area.data ? area.data->size : 0;
  if (n + extra <= capacity) return true;
  const long size = std::max(n + extra, 2 * capacity);
  const size_t bytes = sizeof(pixman_region32_data_t) + static_cast<size_t>(size) * sizeof(pixman_box32_t);
  pixman_region32_data_t* data;
  if (capacity > 0) {
    data = static_cast<pixman_region32_data_t*>(std::realloc(area.data, bytes));
    if (!data) return false;
  } else {
    data = static_cast<pixman_region32_data_t*>(std::malloc(bytes));
    if (!data) return false;
    std::memcpy(data + 1, boxes_of(area), static_cast<size_t>(n) * sizeof(pixman_box32_t));
    data->numRects = n;
  }
  data->size = size;
  area.data = data;
  return true;
}

// The last band [band, n) merges into the band above when they touch and hold the same
// spans. Compared from the end, so a band still growing usually differs at the first box.
void merge_with_band_above(pixman_region32_t& area, long band, long& hint) {
  pixman_box32_t* boxes = boxes_of(area);
  const long n = count_of(area);
  const long width = n - band;
  if (band < width) return;
  const pixman_box32_t& above_last = boxes[band - 1];
  if (above_last.y2 != boxes[band].y1) return;
  for (long j = 0; j < width; ++j) {
    const pixman_box32_t& a = boxes[band - 1 - j];
    if (a.y1 != above_last.y1 || !same_span(a, boxes[n - 1 - j])) return;
  }
  const long above = band - width;
  if (above > 0 && boxes[above - 1].y1 == above_last.y1) return;  // the band above is wider
  for (long i = above; i < band; ++i) boxes[i].y2 = boxes[band].y2;
  area.data->numRects = band;
  hint = above;
}

}  // namespace

bool append_after_last_band(pixman_region32_t& area, const pixman_box32_t& box, long& last_band_hint) {
  if (box.x1 >= box.x2 || box.y1 >= box.y2) return false;
  if (!pixman_region32_not_empty(&area)) {
    pixman_region32_fini(&area);
    pixman_region32_init_rect(&area, box.x1, box.y1, static_cast<unsigned>(box.x2 - box.x1),
                              static_cast<unsigned>(box.y2 - box.y1));
    last_band_hint = 0;
    return true;
  }
  const Plan plan = plan_append(area, box, last_band_hint);
  const long n = count_of(area);
  const long width = n - plan.band;
  switch (plan.placement) {
    case Placement::None: return false;
    case Placement::MergeBelow: boxes_of(area)[n - 1].y2 = box.y2; break;
    case Placement::NewBand:
      if (!reserve(area, 1)) return false;
      boxes_of(area)[n] = box;
      area.data->numRects = n + 1;
      last_band_hint = n;
      break;
    case Placement::SameBand:
    case Placement::SplitBand: {
      const bool split = plan.placement == Placement::SplitBand;
      if (!reserve(area, (split ? width : 0) + 1)) return false;
      pixman_box32_t* boxes = boxes_of(area);
      long band = plan.band, end = n;
      if (split) {
        // The band's top rows keep its boxes; a copy of them covers the rows of the box.
        for (long i = 0; i < width; ++i) {
          boxes[n + i] = boxes[band + i];
          boxes[band + i].y2 = box.y1;
          boxes[n + i].y1 = box.y1;
        }
        band = n;
        end = n + width;
      }
      if (boxes[end - 1].x2 == box.x1) {
        boxes[end - 1].x2 = box.x2;
      } else {
        boxes[end++] = box;
      }
      area.data->numRects = end;
      last_band_hint = band;
      if (!split) merge_with_band_above(area, band, last_band_hint);
      break;
    }
  }
  pixman_box32_t& e = area.extents;
  e.x1 = std::min(e.x1, box.x1);
  e.x2 = std::max(e.x2, box.x2);
  e.y2 = std::max(e.y2, box.y2);
  return true;
}

bool union_by_append(Region& dest, Region& a, const Region& b) {
  if (&dest == &b || pixman_region32_n_rects(b.area()) != 1) return false;
  const pixman_box32_t box = *pixman_region32_extents(b.area());
  const uint64_t a_content = a.content_id();
  if (&dest == &a) {
    long hint = dest.last_band_hint;
    if (!append_after_last_band(dest.writable_area(), box, hint)) return false;
    dest.last_band_hint = hint;
    dest.trail = AppendTrail{a_content, box};
    return true;
  }
  const AppendTrail made_from = a.trail;
  long hint = dest.last_band_hint;
  if (made_from.base_content != 0 && made_from.base_content == dest.content_id()) {
    // dest holds what a was made from: one step brings it up to a, the next adds the box.
    pixman_region32_t& area = dest.writable_area();
    if (!append_after_last_band(area, made_from.appended, hint)) return false;
    if (!append_after_last_band(area, box, hint)) return false;
  } else {
    // The first step of such a build: a copy of a, then the box. Only worth it when the box
    // does fit after a's last band, which a copy of a's hint answers cheaply.
    if (pixman_region32_not_empty(a.area()) &&
        plan_append(*a.area(), box, a.last_band_hint).placement == Placement::None)
      return false;
    pixman_region32_t& area = dest.writable_area();
    if (!pixman_region32_copy(&area, a.area())) return false;
    hint = a.last_band_hint;
    if (!append_after_last_band(area, box, hint)) return false;
  }
  dest.last_band_hint = hint;
  dest.trail = AppendTrail{a_content, box};
  return true;
}

uint64_t Region::new_content_id() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace zp::gdi
