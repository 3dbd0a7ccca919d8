// The four edge drawers: after a colour-keyed copy they blend every edge point of the
// picture onto the destination with the point's own weight.
//
// One walker serves them all. A placement says where record (X, Y) lands: straight,
// x = X + x_origin, or mirrored, x = x_origin - X; y = Y + y_origin; the rectangle-limited
// forms first keep only records inside the copied source rectangle. The table is in row
// order, so the walk ends at the first record at or below the destination's last row (or
// the rectangle's bottom).
#include "core/library_state.h"
#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "edging/edge_blend.h"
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
// record, fall on the same records. Masks and placement come by value: the pixel stores go
// through byte pointers, which may alias anything the walker can see through a reference,
// and would force reloads.
template <int Bytes, bool Mirrored, bool Limited, class Point>
void walk_edge_points(const LockedSurface& dst, const Point* points, uint32_t count,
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
      if (row_y >= place.limit.bottom) return;
      if (row_y < place.limit.top) continue;
    }
    const int64_t y = row_y + place.y_origin;
    if (y >= height) {
      // The rectangle-limited walk skips a record outside the rectangle's columns before it
      // tests the row, so it stops only at a record inside them.
      if (!Limited || any_inside_columns(row_points, n, place)) return;
      continue;
    }
    if (y < 0) continue;
    blend_row_points<Bytes>(bits + y * pitch, row_points, n, masks, place, width);
  }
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
  const uint32_t count = picture.EdgeCount;
  switch (bits) {
    case 16: {
      if (fixed_16bit) masks = fixed_16bit_masks(dst.green_mask());
      walk_edge_points<2>(dst, static_cast<const EdgePoint16*>(picture.Edges), count, masks,
                          place);
      break;
    }
    case 24:
      walk_edge_points<3>(dst, static_cast<const EdgePoint32*>(picture.Edges), count, masks,
                          place);
      break;
    case 32:
      walk_edge_points<4>(dst, static_cast<const EdgePoint32*>(picture.Edges), count, masks,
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
