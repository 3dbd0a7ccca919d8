#include "transitions/reticulate_cells.h"

#include <algorithm>

#include "core/library_state.h"
#include "core/word32.h"
#include "transitions/residue_search.h"

namespace zoruvu {
namespace {

constexpr uint64_t kWord = uint64_t{1} << 32;

bool list_every_axis = false;

}  // namespace

void force_listed_reticulate_cells(bool listed) { list_every_axis = listed; }

ReticulateAxis ReticulateAxis::make(int32_t first, uint32_t extent, uint32_t cells,
                                    int32_t dest, uint32_t own_margin, uint32_t other_margin) {
  using namespace word32;
  const int32_t last = add(first, static_cast<int32_t>(extent));
  const int32_t centre = add(first, static_cast<int32_t>(extent) / 2);
  const auto own = static_cast<int32_t>(own_margin), other = static_cast<int32_t>(other_margin);
  // The visible zone takes its half-width from the other axis' margin, the full-size zone
  // its reach from this axis' own.
  return {first,
          extent,
          cells,
          centre,
          {sub(centre, other), add(centre, other)},
          {sub(last, own), add(first, own)},
          sub(dest, first)};
}

int32_t ReticulateAxis::edge(uint32_t k) const {
  return word32::add(first, static_cast<int32_t>(k * extent / cells));
}

// A cell in the full-size zone keeps its size; one in the band around it shrinks about its
// centre, linearly from nothing at the full-size edge to the whole cell at the visible
// edge: s = size (distance into the band) / (width of the band), a signed quotient.
bool ReticulateAxis::span(int32_t a, int32_t b, int32_t* from, int32_t* to) const {
  using namespace word32;
  const int32_t m = add(a, b) / 2;
  if (!visible.holds(m)) return false;
  if (full.holds(m)) {
    *from = add(a, offset);
    *to = add(b, offset);
    return true;
  }
  const int32_t size = sub(b, a);
  const int32_t num = m < centre ? sub(full.lo, m) : sub(m, full.hi);
  const int32_t den = m < centre ? sub(full.lo, visible.lo) : sub(visible.hi, full.hi);
  // For the zones the margins give, den is at least 1 here; one of 0 draws nothing rather
  // than divide by zero.
  if (den == 0) return false;
  const int32_t s = div(mul(size, num), den);
  *from = add(add(a, s / 2), offset);
  *to = add(*from, sub(size, s));
  return true;
}

ReticulateCells::ReticulateCells(const ReticulateAxis& axis, uint32_t source_size,
                                 uint32_t dest_size)
    : axis_(axis), source_size_(source_size), dest_size_(dest_size) {
  if (axis.cells == 0 || axis.extent == 0 || source_size == 0 || dest_size == 0) return;
  // Edge F + q lies in [0, source_size) for q in [base, base + source_size), modulo 2^32;
  // a range that runs over the end of the word is two, the lower one visited first.
  const uint64_t base = 0u - static_cast<uint32_t>(axis.first);
  const uint64_t end = base + source_size;
  if (end <= kWord) {
    windows_[0] = {base, end};
  } else {
    windows_[0] = {0, end - kWord};
    windows_[1] = {base, kWord};
  }
  const bool growing = uint64_t{axis.cells} * axis.extent < kWord;
  if (growing && !list_every_axis) {
    // Every first edge of a cell with something in it is below F + extent.
    for (Window& w : windows_) w.hi = std::min<uint64_t>(w.hi, axis.extent);
    return;
  }
  list_wrapping_cells();
}

ReticulateCells::~ReticulateCells() { library_free(list_); }

bool ReticulateCells::drawing(int32_t a, int32_t b, ReticulateCell* cell) const {
  const auto ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  if (!(ua < ub && ub <= source_size_)) return false;
  int32_t from, to;
  if (!axis_.span(a, b, &from, &to)) return false;
  if (!(from < to && from < static_cast<int64_t>(dest_size_) && to > 0)) return false;
  *cell = {a, b, from, to};
  return true;
}

// Cell i has first edge F + q with q = (i E mod 2^32) / n, so it is the cell of every i
// whose product i E mod 2^32 lies in [q n, q n + n); which far edge it has depends on where
// in that range the product lies. Each range is cut where the far edge changes (at most
// twice: at a multiple of n and where i E + E wraps), and each piece is one distinct cell,
// listed with the last i whose product falls in it.
void ReticulateCells::list_wrapping_cells() {
  listed_ = true;
  const uint64_t n = axis_.cells;
  const uint64_t last_quotient = (kWord - 1) / n;
  uint64_t candidates = 0;
  for (Window& w : windows_) {
    w.hi = std::min(w.hi, last_quotient + 1);
    if (w.lo < w.hi) candidates += w.hi - w.lo;
  }
  if (candidates == 0) return;
  list_ = static_cast<Listed*>(library_alloc(static_cast<size_t>(candidates) * 3 * sizeof(Listed)));
  if (!list_) {
    ok_ = false;
    return;
  }
  uint32_t stored = 0;
  for (const Window& w : windows_) {
    for (uint64_t q = w.lo; q < w.hi; ++q) list_cells_from(q, &stored);
  }
  count_ = stored;
  std::sort(list_, list_ + count_,
            [](const Listed& x, const Listed& y) { return x.index < y.index; });
}

void ReticulateCells::list_cells_from(uint64_t q, uint32_t* stored) {
  const uint64_t n = axis_.cells, e = axis_.extent;
  const uint64_t lo = q * n, hi = std::min(lo + n, kWord);
  const int32_t a = word32::add(axis_.first, static_cast<int32_t>(q));
  for (uint64_t p = lo; p < hi;) {
    const uint64_t next = (p + e) % kWord;  // the product of the following edge
    const uint64_t far_edge = next / n;
    const uint64_t until = std::min(hi, p + (std::min((far_edge + 1) * n, kWord) - next));
    ReticulateCell cell;
    if (drawing(a, word32::add(axis_.first, static_cast<int32_t>(far_edge)), &cell)) {
      const uint64_t index = last_multiple_in(static_cast<uint32_t>(e), static_cast<uint32_t>(n),
                                              static_cast<uint32_t>(p),
                                              static_cast<uint32_t>(until - 1));
      if (index != kNoResidue) list_[(*stored)++] = {index, cell};
    }
    p = until;
  }
}

}  // namespace zoruvu
