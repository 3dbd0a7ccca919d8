// One axis of the reticulate's grid: its zones, the destination span of a cell, and the
// cells of the axis that can draw anything, in the order the grid visits them.
//
// The arithmetic is that of 32-bit words (see word32.h): cell edge k of n across the extent
// E from the first edge F is F + ((k E) mod 2^32) / n, an unsigned quotient of a wrapping
// product, and every sum wraps.
#pragma once

#include <cstdint>

#include "core/word32.h"
#include "zoruvu/win32.h"

namespace zoruvu {

// A half-open interval [lo, hi) of signed words.
struct Band {
  int32_t lo, hi;
  bool holds(int32_t v) const { return lo <= v && v < hi; }
};

struct ReticulateAxis {
  int32_t first;    // left (or top) of the source rectangle
  uint32_t extent;  // right - left (or bottom - top), as the word it wraps to
  uint32_t cells;   // Columns (or Rows)
  int32_t centre;
  Band visible, full;
  int32_t offset;   // destination minus source coordinate

  // own_margin is this axis' mW (or mH), other_margin the other axis'.
  static ReticulateAxis make(int32_t first, uint32_t extent, uint32_t cells, int32_t dest,
                             uint32_t own_margin, uint32_t other_margin);

  // Edge k of the cells, 0 <= k <= cells.
  int32_t edge(uint32_t k) const;

  // The destination span [*from, *to) of the cell [a, b), or false when the cell is not in
  // the visible zone or has no divisor for its shrink.
  bool span(int32_t a, int32_t b, int32_t* from, int32_t* to) const;
};

// A cell that draws: source edges [a, b) and destination span [from, to).
struct ReticulateCell {
  int32_t a, b, from, to;
};

// The cells of one axis that can put a pixel on the destination: their source edges lie
// inside the source surface (0 <= a < b <= source_size, as a blit needs) and their span is
// not empty and meets [0, dest_size). Cells that are empty, off either surface or outside
// the visible zone draw nothing, so leaving them out changes no pixel.
//
// While (cells x extent) stays below 2^32 the edges only grow; the cells are then walked in
// order from the first inside the source, jumping over runs of empty ones, so the work
// follows the source surface and not the cell count. Beyond that the edges wrap and come
// round again, the same cell recurring up to billions of times: each distinct cell is then
// listed once, at its last place (found by residue_search), in the order of those places.
// Over a different source that draws the same pixels, since a later copy of a blit writes
// every pixel an earlier one wrote, and rewrites any a blit in between changed.
class ReticulateCells {
 public:
  ReticulateCells(const ReticulateAxis& axis, uint32_t source_size, uint32_t dest_size);
  ~ReticulateCells();
  ReticulateCells(const ReticulateCells&) = delete;
  ReticulateCells& operator=(const ReticulateCells&) = delete;

  // False when the list of wrapping cells could not be had.
  bool ok() const { return ok_; }

  template <class Fn>
  void for_each(Fn&& fn) const {
    if (listed_) {
      for (uint32_t i = 0; i < count_; ++i) fn(list_[i].cell);
      return;
    }
    for (const Window& w : windows_) {
      if (w.lo < w.hi) walk_growing(w, fn);
    }
  }

 private:
  // Cells whose first edge lies F + q for q in [lo, hi).
  struct Window {
    uint64_t lo = 0, hi = 0;
  };
  struct Listed {
    uint64_t index;
    ReticulateCell cell;
  };

  bool drawing(int32_t a, int32_t b, ReticulateCell* cell) const;
  void list_wrapping_cells();
  void list_cells_from(uint64_t q, uint32_t* stored);

  // Growing edges: (k E) / n never passes 2^32 here, so one 32-bit quotient per cell.
  template <class Fn>
  void walk_growing(const Window& w, Fn& fn) const {
    const uint64_t n = axis_.cells, e = axis_.extent;
    uint64_t k = (w.lo * n + e - 1) / e;  // the first cell whose first edge is at lo or beyond
    uint32_t q0 = edge_quotient(k);
    while (k < n && q0 < w.hi) {
      const uint32_t q1 = edge_quotient(k + 1);
      if (q1 == q0) {
        k = ((q0 + uint64_t{1}) * n + e - 1) / e - 1;  // the cell whose far edge first passes q0
        q0 = edge_quotient(k);
        continue;
      }
      ReticulateCell cell;
      if (drawing(word32::add(axis_.first, static_cast<int32_t>(q0)),
                  word32::add(axis_.first, static_cast<int32_t>(q1)), &cell)) {
        fn(cell);
      }
      ++k;
      q0 = q1;
    }
  }
  uint32_t edge_quotient(uint64_t k) const {
    return static_cast<uint32_t>(k) * axis_.extent / axis_.cells;
  }

  ReticulateAxis axis_;
  uint32_t source_size_, dest_size_;
  Window windows_[2];
  bool ok_ = true;
  bool listed_ = false;
  Listed* list_ = nullptr;
  uint32_t count_ = 0;
};

// Tests: list every axis, growing or not, the way wrapping ones are listed.
void force_listed_reticulate_cells(bool listed);

}  // namespace zoruvu
