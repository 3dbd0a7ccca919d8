#include "transitions/star_bands.h"

#include <algorithm>
#include <cstdint>

namespace zoruvu {
namespace {

constexpr int kVertices = 5;
constexpr int kMostSpans = kVertices - 1;  // between five crossings

int64_t floor_div(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

// A non-horizontal edge, from its top vertex down, stepped from row to row exactly: x is
// the first column at or right of the crossing, ceil(n / dy) for the crossing's exact
// n = x_top dy + (y - y_top) dx, and excess = x dy - n stays in [0, dy).
struct SteppedEdge {
  int64_t y_top = 0, y_bottom = 0;
  int64_t x = 0, excess = 0, step = 0, step_excess = 0, dy = 1;
  int direction = 0;

  // Places the edge at row y, y_top <= y < y_bottom. Coordinates are 32-bit, so dy and
  // (y - y_top) are below 2^32 and their products with a part of dx below 2^64.
  void start(int64_t x_top, int64_t x_bottom, int64_t y) {
    dy = y_bottom - y_top;
    const int64_t dx = x_bottom - x_top;
    step = floor_div(dx, dy);
    step_excess = dx - step * dy;
    const auto t = static_cast<uint64_t>(y - y_top);
    const uint64_t part = t * static_cast<uint64_t>(step_excess);
    const uint64_t d = static_cast<uint64_t>(dy);
    const uint64_t up = part / d + (part % d != 0);
    x = x_top + static_cast<int64_t>(t) * step + static_cast<int64_t>(up);
    excess = static_cast<int64_t>(up * d - part);
  }

  void next_row() {
    x += step;
    excess -= step_excess;
    if (excess < 0) {
      excess += dy;
      x += 1;
    }
  }
};

struct Span {
  int64_t left, right;
  int winding;
  bool operator==(const Span&) const = default;
};

struct RowSpans {
  Span spans[kMostSpans];
  int count = 0;
  bool operator==(const RowSpans& o) const {
    return count == o.count && std::equal(spans, spans + count, o.spans);
  }
};

// The runs of nonzero winding number on one row, from its crossings, cut to [left, right).
RowSpans spans_of_row(std::pair<int64_t, int>* crossings, int n, int64_t left, int64_t right) {
  std::sort(crossings, crossings + n);
  RowSpans row;
  int winding = 0;
  for (int i = 0; i + 1 < n; ++i) {
    winding += crossings[i].second;
    const int64_t from = std::max(crossings[i].first, left);
    const int64_t to = std::min(crossings[i + 1].first, right);
    if (winding == 0 || from >= to) continue;
    if (row.count > 0 && row.spans[row.count - 1].right == from &&
        row.spans[row.count - 1].winding == winding) {
      row.spans[row.count - 1].right = to;
    } else {
      row.spans[row.count++] = Span{from, to, winding};
    }
  }
  return row;
}

bool add_band(const RowSpans& row, int64_t top, int64_t bottom, PolygonList& out) {
  for (int i = 0; i < row.count; ++i) {
    const Span& s = row.spans[i];
    if (!out.add_rect(static_cast<LONG>(s.left), static_cast<LONG>(top),
                      static_cast<LONG>(s.right), static_cast<LONG>(bottom), s.winding)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool add_star_inside(const POINT* star, const RECT& within, PolygonList& out) {
  SteppedEdge edges[kVertices];
  int edge_count = 0;
  int64_t first_row = within.bottom, last_row = within.top;  // rows the edges cross
  for (int k = 0; k < kVertices; ++k) {
    const POINT& a = star[k];
    const POINT& b = star[(k + 1) % kVertices];
    if (a.y == b.y) continue;  // a horizontal edge crosses no row
    SteppedEdge& e = edges[edge_count++];
    const bool down = a.y < b.y;
    const POINT& top = down ? a : b;
    const POINT& bottom = down ? b : a;
    e.y_top = top.y;
    e.y_bottom = bottom.y;
    e.direction = down ? 1 : -1;
    const int64_t from = std::max<int64_t>(e.y_top, within.top);
    if (from < e.y_bottom) e.start(top.x, bottom.x, from);
    first_row = std::min(first_row, from);
    last_row = std::max(last_row, e.y_bottom);
  }
  last_row = std::min<int64_t>(last_row, within.bottom);

  RowSpans band;
  int64_t band_top = first_row;
  for (int64_t y = first_row; y < last_row; ++y) {
    std::pair<int64_t, int> crossings[kVertices];
    int n = 0;
    for (int i = 0; i < edge_count; ++i) {
      SteppedEdge& e = edges[i];
      if (y < e.y_top || y >= e.y_bottom) continue;
      crossings[n++] = {e.x, e.direction};
      e.next_row();
    }
    const RowSpans row = spans_of_row(crossings, n, within.left, within.right);
    if (!(row == band)) {
      if (!add_band(band, band_top, y, out)) return false;
      band = row;
      band_top = y;
    }
  }
  return add_band(band, band_top, last_row, out);
}

}  // namespace zoruvu
