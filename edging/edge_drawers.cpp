// The four edge drawers: after a colour-keyed copy they blend every edge point of the
// picture onto the destination with the point's own weight.
//
// One walker serves them all. A placement says where record (X, Y) lands: straight,
// x = X + x_origin, or mirrored, x = x_origin - X; y = Y + y_origin; the rectangle-limited
// forms first keep only records inside the copied source rectangle. The table is in row
// order, so the walk ends at the first record at or below the destination's last row (or
// the rectangle's bottom). A table in order is drawn from its span form where the
// processor has AVX-512 (edge_spans.h); otherwise stretches of the table that are in order
// and land inside go to the group kernels (edge_groups.h), the rest to the row walk.
#include <algorithm>
#include <type_traits>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "edging/edge_blend.h"
#include "edging/edge_groups.h"
#include "edging/edge_paths.h"
#include "edging/edge_spans.h"
#include "edging/edge_table.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

template <bool Mirrored, bool Limited>
struct EdgePlacement {
  int64_t x_origin;
  int64_t y_origin;
  RECT limit;  // the copied source rectangle, picture coordinates (Limited only)
};

// The records of one row, from `first` on: the end of the run of records sharing its Y.
template <class Point>
uint32_t row_end(const Point* points, uint32_t first, uint32_t count) {
  const int32_t y = points[first].Y;
  uint32_t end = first + 1;
  while (end < count && points[end].Y == y) ++end;
  return end;
}

template <bool Mirrored, bool Limited, class Point>
bool any_inside_columns(const Point* points, uint32_t n,
                        const EdgePlacement<Mirrored, Limited>& place) {
  for (uint32_t i = 0; i < n; ++i)
    if (points[i].X >= place.limit.left && points[i].X < place.limit.right) return true;
  return false;
}

// The records of one row blended onto its destination row, in order; only the column tests
// are left per record.
template <int Bytes, bool Mirrored, bool Limited, class Point>
void blend_row_points(std::byte* row, const Point* points, uint32_t n, const EdgeMasks masks,
                      const EdgePlacement<Mirrored, Limited> place, uint64_t width) {
  for (uint32_t i = 0; i < n; ++i) {
    const Point& p = points[i];
    if constexpr (Limited) {
      if (p.X < place.limit.left || p.X >= place.limit.right) continue;
    }
    const int64_t x = Mirrored ? place.x_origin - p.X : p.X + place.x_origin;
    if (static_cast<uint64_t>(x) >= width) continue;  // x < 0 or x >= width
    std::byte* pixel = row + x * Bytes;
    const uint32_t d = PixelStorage<Bytes>::load(pixel);
    PixelStorage<Bytes>::store(pixel, blend_edge_pixel(d, p.Alpha, p.R, p.G, p.B, masks));
  }
}

// The walk goes a row at a time: the records of one row (consecutive records with the same
// Y) share every row test, so the stop and skip of the reference walk, which tests each
// record, fall on the same records. False where the walk stops. Any stretch of the table
// walks as the records would one by one, so the walk may be taken in pieces. Masks and
// placement come by value: the pixel stores go
// through byte pointers, which may alias anything the walker can see through a reference,
// and would force reloads.
template <int Bytes, bool Mirrored, bool Limited, class Point>
bool walk_edge_points(const LockedSurface& dst, const Point* points, uint32_t count,
                      const EdgeMasks masks, const EdgePlacement<Mirrored, Limited> place) {
  const int64_t height = dst.height();
  const uint64_t width = static_cast<uint64_t>(dst.width());
  std::byte* const bits = dst.bits();
  const ptrdiff_t pitch = dst.pitch();
  for (uint32_t first = 0; first < count;) {
    const uint32_t end = row_end(points, first, count);
    const int32_t row_y = points[first].Y;
    const uint32_t n = end - first;
    const Point* row_points = points + first;
    first = end;
    if constexpr (Limited) {
      if (row_y >= place.limit.bottom) return false;
      if (row_y < place.limit.top) continue;
    }
    const int64_t y = row_y + place.y_origin;
    if (y >= height) {
      // The rectangle-limited walk skips a record outside the rectangle's columns before it
      // tests the row, so it stops only at a record inside them.
      if (!Limited || any_inside_columns(row_points, n, place)) return false;
      continue;
    }
    if (y < 0) continue;
    blend_row_points<Bytes>(bits + y * pitch, row_points, n, masks, place, width);
  }
  return true;
}

// The records whose X (or Y) lands in [0, size) through origin, inside [low, high], as an
// inclusive range of 32-bit values; false when none does.
bool landing_range(int64_t origin, bool mirrored, int64_t size, int64_t low, int64_t high,
                   int32_t& first, int32_t& last) {
  int64_t from = mirrored ? origin - size + 1 : -origin;
  int64_t to = mirrored ? origin : size - 1 - origin;
  from = std::max({from, low, int64_t{INT32_MIN}});
  to = std::min({to, high, int64_t{INT32_MAX}});
  if (from > to) return false;
  first = static_cast<int32_t>(from);
  last = static_cast<int32_t>(to);
  return true;
}

// The records that land, in a frame's x_low ... x_high and y_low ... y_high: those on the
// destination and, for a limited walk, inside its limit; false when none does.
template <bool Mirrored, bool Limited, class Frame>
bool landing_box(const LockedSurface& dst, const EdgePlacement<Mirrored, Limited>& place, Frame& f) {
  const int64_t left = Limited ? int64_t{place.limit.left} : INT64_MIN;
  const int64_t right = Limited ? int64_t{place.limit.right} - 1 : INT64_MAX;
  const int64_t top = Limited ? int64_t{place.limit.top} : INT64_MIN;
  const int64_t bottom = Limited ? int64_t{place.limit.bottom} - 1 : INT64_MAX;
  return landing_range(place.x_origin, Mirrored, dst.width(), left, right, f.x_low, f.x_high) &&
         landing_range(place.y_origin, false, dst.height(), top, bottom, f.y_low, f.y_high);
}

// The group kernel's frame for this walk; false when no record can land or the offsets
// would not fit in 32 bits.
template <bool Mirrored, bool Limited>
bool group_frame(const LockedSurface& dst, const EdgeMasks& masks,
                 const EdgePlacement<Mirrored, Limited>& place, EdgeGroupFrame& f) {
  if (dst.pitch() <= 0 ||
      static_cast<int64_t>(dst.height()) * dst.pitch() > int64_t{INT32_MAX})
    return false;
  f.bits = dst.bits();
  f.pitch = dst.pitch();
  f.x_origin = static_cast<int32_t>(static_cast<uint32_t>(place.x_origin));
  f.y_origin = static_cast<int32_t>(static_cast<uint32_t>(place.y_origin));
  f.mirrored = Mirrored;
  f.masks = masks;
  return landing_box(dst, place, f);
}

template <class Point>
using GroupKernel = uint32_t (*)(const Point*, uint32_t, const EdgeGroupFrame&);

template <int Bytes, class Point>
GroupKernel<Point> choose_group_kernel(const EdgeMasks& masks) {
  if (!edge_groups_enabled()) return nullptr;
  if constexpr (Bytes == 2 && std::is_same_v<Point, EdgePoint16>) {
    return &blend_edge_groups16_avx2;
  } else if constexpr (Bytes == 4 && std::is_same_v<Point, EdgePoint32>) {
    constexpr uint32_t kLow24 = 0xFFFFFF;
    if ((masks.red | masks.green | masks.blue) <= kLow24) return &blend_edge_groups32_avx2;
  }
  return nullptr;
}

// Whole groups through the kernel; a group that does not qualify, and the last records,
// through the row walk. Where groups keep failing (a table running off the destination or
// out of order), the row walk takes ever longer stretches, so that the kernel's tests are
// not paid for every eight records.
template <int Bytes, bool Mirrored, bool Limited, class Point>
void walk_in_groups(GroupKernel<Point> kernel, const EdgeGroupFrame& frame,
                    const LockedSurface& dst, const Point* points, uint32_t count,
                    const EdgeMasks masks, const EdgePlacement<Mirrored, Limited> place) {
  constexpr uint32_t kLongestStretch = 256;
  uint32_t stretch = kEdgeGroup;
  for (uint32_t i = 0; i < count;) {
    const uint32_t blended = kernel(points + i, count - i, frame);
    i += blended;
    stretch = blended > 0 ? kEdgeGroup : std::min(2 * stretch, kLongestStretch);
    const uint32_t n = std::min(count - i, stretch);
    if (!walk_edge_points<Bytes>(dst, points + i, n, masks, place)) return;
    i += n;
  }
}

// The group kernel where it applies, else the row walk.
template <int Bytes, bool Mirrored, bool Limited, class Point>
void draw_edge_points(const LockedSurface& dst, const Point* points, uint32_t count,
                      const EdgeMasks masks, const EdgePlacement<Mirrored, Limited> place) {
  EdgeGroupFrame frame;
  if (const GroupKernel<Point> kernel = choose_group_kernel<Bytes, Point>(masks);
      kernel && group_frame(dst, masks, place, frame)) {
    walk_in_groups<Bytes>(kernel, frame, dst, points, count, masks, place);
    return;
  }
  walk_edge_points<Bytes>(dst, points, count, masks, place);
}

// The span form's frame for this walk; false when no record lands.
template <bool Mirrored, bool Limited>
bool span_frame(const LockedSurface& dst, const EdgeMasks& masks,
                const EdgePlacement<Mirrored, Limited>& place, EdgeSpanFrame& f) {
  f.bits = dst.bits();
  f.pitch = dst.pitch();
  f.x_origin = place.x_origin;
  f.y_origin = place.y_origin;
  f.mirrored = Mirrored;
  f.masks = masks;
  return landing_box(dst, place, f);
}

// Draws the picture's table through its span form where it has one that this destination
// takes (edge_spans.h); false when it has none.
template <bool Mirrored, bool Limited>
bool draw_by_spans(const tag_vek_Picture& picture, EdgeForm form, const LockedSurface& dst,
                   const EdgeMasks& masks, const EdgePlacement<Mirrored, Limited>& place) {
  const uint32_t bits = dst.bits_per_pixel();
  constexpr uint32_t kLow24 = 0xFFFFFF;
  const bool narrow = bits == 16;
  if (!edge_spans_enabled() || !(narrow || (bits == 32 && (masks.red | masks.green | masks.blue) <= kLow24)))
    return false;
  const EdgeSpansHold hold;
  const EdgeSpans* spans = edge_spans_for(hold, picture, form, dst.pitch(), narrow ? 2 : 4);
  if (!spans || (!narrow && !spans->light)) return false;
  EdgeSpanFrame frame;
  if (!span_frame(dst, masks, place, frame)) return true;  // no record lands
  if (narrow) blend_edge_spans16_avx512(*spans, frame);
  else blend_edge_spans32_avx512(*spans, frame);
  return true;
}

// Locks the destination, picks the pixel path by its bit count and walks the table. The
// table must be in the destination's record form (16-bit points on a 16-bit destination,
// wide points on a 24 or 32-bit one); a picture of the other form draws no edges, since its
// colours are not pixel values of the destination.
template <bool Mirrored, bool Limited>
void draw_edging(const tag_vek_Picture& picture, const EdgePlacement<Mirrored, Limited>& place,
                 bool fixed_16bit) {
  if (!DescSurface || !picture.Edges || picture.EdgeCount == 0) return;
  const EdgeForm form = edge_form_of(picture.Surface);
  LockedSurface dst(DescSurface);
  if (!dst.ok()) return;
  const uint32_t bits = dst.bits_per_pixel();
  if (edge_form_for_bits(bits) != form) return;
  EdgeMasks masks{dst.red_mask(), dst.green_mask(), dst.blue_mask()};
  if (bits == 16 && fixed_16bit) masks = fixed_16bit_masks(dst.green_mask());
  if (draw_by_spans(picture, form, dst, masks, place)) return;
  const uint32_t count = picture.EdgeCount;
  switch (bits) {
    case 16: {
      draw_edge_points<2>(dst, static_cast<const EdgePoint16*>(picture.Edges), count, masks,
                          place);
      break;
    }
    case 24:
      draw_edge_points<3>(dst, static_cast<const EdgePoint32*>(picture.Edges), count, masks,
                          place);
      break;
    case 32:
      draw_edge_points<4>(dst, static_cast<const EdgePoint32*>(picture.Edges), count, masks,
                          place);
      break;
  }
}

const RECT* copied_rect() { return reinterpret_cast<const RECT*>(Param3); }

int64_t mirror_origin(const tag_vek_Picture& picture) {
  return static_cast<int64_t>(DX) + picture.Rect.right - 1;
}

}  // namespace
}  // namespace zoruvu

using zoruvu::EdgePlacement;

void tag_vek_Picture::DrawEdging() {
  zoruvu::draw_edging(*this, EdgePlacement<false, false>{DX, DY, {}}, true);
}

void tag_vek_Picture::DrawEdging_rc() {
  const RECT* rect = zoruvu::copied_rect();
  if (!rect) return;
  zoruvu::draw_edging(
      *this,
      EdgePlacement<false, true>{static_cast<int64_t>(DX) - rect->left,
                                 static_cast<int64_t>(DY) - rect->top, *rect},
      false);
}

void tag_vek_Picture::DrawEdging_Reflex() {
  zoruvu::draw_edging(*this, EdgePlacement<true, false>{zoruvu::mirror_origin(*this), DY, {}},
                      true);
}

void tag_vek_Picture::DrawEdging_Reflex_rc() {
  const RECT* rect = zoruvu::copied_rect();
  if (!rect) return;
  zoruvu::draw_edging(*this,
                      EdgePlacement<true, true>{zoruvu::mirror_origin(*this),
                                                static_cast<int64_t>(DY) - rect->top, *rect},
                      false);
}
