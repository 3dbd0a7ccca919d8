// vek_ShowReticulate: the source revealed as a net of cells that appear near the centre,
// small, and grow to full size while the zone of visible cells widens.
//
// All arithmetic is 32-bit: margins and cell edges are unsigned quotients, zone tests and
// shrinks signed ones.
#include <cstdint>

#include "zoruvu/transitions.h"

namespace {

// A half-open interval [lo, hi) on one axis.
struct Band {
  int32_t lo, hi;
  bool holds(int32_t v) const { return lo <= v && v < hi; }
};

// One axis of the grid: the source edges, the visible and full-size zones, and how the
// shrink of a cell between them is found.
struct Axis {
  int32_t first, last;  // left and right (or top and bottom) of the source rectangle
  int32_t centre;
  Band visible, full;
  int32_t offset;  // destination minus source coordinate

  // The destination span of the cell [a, b) with centre m, which is visible. A cell in the
  // full-size zone keeps its size; one in the band around it shrinks about its centre,
  // linearly from nothing at the full-size edge to the whole cell at the visible edge.
  // Returns false when the cell shows nothing.
  bool span(int32_t a, int32_t b, int32_t m, LONG* from, LONG* to) const {
    if (full.holds(m)) {
      *from = a + offset;
      *to = b + offset;
      return true;
    }
    const int32_t size = b - a;
    const int32_t num = m < centre ? full.lo - m : m - full.hi;
    const int32_t den = m < centre ? full.lo - visible.lo : visible.hi - full.hi;
    // For the zones the margins give, den is at least 1 here; any other shape draws nothing
    // rather than divide by zero.
    if (den <= 0) return false;
    const int32_t s = static_cast<int32_t>(static_cast<int64_t>(size) * num / den);
    *from = a + s / 2 + offset;
    *to = *from + (size - s);
    return true;
  }
};

Axis make_axis(int32_t first, int32_t last, int32_t dest, uint32_t own_margin,
               uint32_t other_margin) {
  const int32_t extent = last - first;
  const int32_t centre = first + extent / 2;
  const auto own = static_cast<int32_t>(own_margin), other = static_cast<int32_t>(other_margin);
  // The visible zone takes its half-width from the other axis' margin, the full-size zone
  // its reach from this axis' own.
  return {first, last, centre, {centre - other, centre + other}, {last - own, first + own},
          dest - first};
}

// Cell edge k of n across [first, first + extent): first + (k * extent) / n, unsigned.
int32_t cell_edge(int32_t first, int32_t extent, uint32_t k, uint32_t n) {
  return first + static_cast<int32_t>(k * static_cast<uint32_t>(extent) / n);
}

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_ShowReticulate(IDirectDrawSurface* dest_surface,
                                                     int dest_x, int dest_y,
                                                     IDirectDrawSurface* src_surface,
                                                     const RECT* src_rect, DWORD columns,
                                                     DWORD rows, DWORD total_steps, DWORD step,
                                                     BOOL use_color_key) {
  if (!dest_surface || !src_rect || rows == 0 || columns == 0 || total_steps == 0) return;
  const RECT r = *src_rect;
  const int32_t w = r.right - r.left, h = r.bottom - r.top;
  const uint32_t m_w = static_cast<uint32_t>(w) * step / total_steps;
  const uint32_t m_h = static_cast<uint32_t>(h) * step / total_steps;
  const Axis across = make_axis(r.left, r.right, dest_x, m_w, m_h);
  const Axis down = make_axis(r.top, r.bottom, dest_y, m_h, m_w);
  const DWORD flags = DDBLT_WAIT | (use_color_key ? DDBLT_KEYSRC : 0u);
  int32_t y0 = r.top;
  for (uint32_t i = 0; i < rows; ++i) {
    const int32_t y1 = cell_edge(r.top, h, i + 1, rows);
    const int32_t ym = (y0 + y1) / 2;
    RECT to, from;
    if (down.visible.holds(ym) && down.span(y0, y1, ym, &to.top, &to.bottom)) {
      int32_t x0 = r.left;
      for (uint32_t j = 0; j < columns; ++j) {
        const int32_t x1 = cell_edge(r.left, w, j + 1, columns);
        const int32_t xm = (x0 + x1) / 2;
        if (across.visible.holds(xm) && across.span(x0, x1, xm, &to.left, &to.right)) {
          from = RECT{x0, y0, x1, y1};
          dest_surface->Blt(&to, src_surface, &from, flags, nullptr);
        }
        x0 = x1;
      }
    }
    y0 = y1;
  }
}
