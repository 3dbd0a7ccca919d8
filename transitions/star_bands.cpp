#include "transitions/star_bands.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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
  for (int i = 1; i < n; ++i) {  // at most five: an insertion sort
    for (int j = i; j > 0 && crossings[j].first < crossings[j - 1].first; --j)
      std::swap(crossings[j], crossings[j - 1]);
  }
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

// The star's non-horizontal edges, each placed at the first row from `from` on that it
// crosses. Rows are those the edges cross, first_row <= y < last_row.
struct StarEdges {
  SteppedEdge edges[kVertices];
  int count = 0;
  int64_t first_row, last_row;

  StarEdges(const POINT* star, int64_t from) : first_row(INT64_MAX), last_row(INT64_MIN) {
    for (int k = 0; k < kVertices; ++k) {
      const POINT& a = star[k];
      const POINT& b = star[(k + 1) % kVertices];
      if (a.y == b.y) continue;  // a horizontal edge crosses no row
      SteppedEdge& e = edges[count++];
      const bool down = a.y < b.y;
      const POINT& top = down ? a : b;
      const POINT& bottom = down ? b : a;
      e.y_top = top.y;
      e.y_bottom = bottom.y;
      e.direction = down ? 1 : -1;
      const int64_t start = std::max<int64_t>(e.y_top, from);
      if (start < e.y_bottom) e.start(top.x, bottom.x, start);
      first_row = std::min(first_row, start);
      last_row = std::max(last_row, e.y_bottom);
    }
  }

  // The crossings of row y (rows taken in order from first_row), each edge stepped on.
  int row(int64_t y, std::pair<int64_t, int>* crossings) {
    int n = 0;
    for (int i = 0; i < count; ++i) {
      SteppedEdge& e = edges[i];
      if (y < e.y_top || y >= e.y_bottom) continue;
      crossings[n++] = {e.x, e.direction};
      e.next_row();
    }
    return n;
  }
};

// Whether the segment a b meets the box [left, right] x [top, bottom] (Liang and
// Barsky's clipping, in doubles: exact to far below a pixel for 32-bit coordinates).
bool segment_meets(const POINT& a, const POINT& b, double left, double top, double right,
                   double bottom) {
  const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
  double lo = 0.0, hi = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) lo = std::max(lo, t);
    else hi = std::min(hi, t);
    if (lo > hi) return false;
  }
  return true;
}

}  // namespace

bool star_edges_near(const POINT* star, const RECT& r) {
  // A pixel's winding number is the star's about a point just right of and below the
  // pixel's corner, inside [left, right) x [top, bottom); a margin of two pixels keeps
  // the test on the safe side of any rounding.
  for (int k = 0; k < kVertices; ++k) {
    if (segment_meets(star[k], star[(k + 1) % kVertices], r.left - 2.0, r.top - 2.0,
                      r.right + 2.0, r.bottom + 2.0)) {
      return true;
    }
  }
  return false;
}

int star_winding_at(const POINT* star, LONG x, LONG y) {
  StarEdges edges(star, y);
  std::pair<int64_t, int> crossings[kVertices];
  const int n = edges.row(y, crossings);
  int winding = 0;
  for (int i = 0; i < n; ++i) winding += crossings[i].first <= x ? crossings[i].second : 0;
  return winding;
}

bool add_star_inside(const POINT* star, const RECT& within, PolygonList& out) {
  StarEdges edges(star, within.top);
  const int64_t last_row = std::min<int64_t>(edges.last_row, within.bottom);
  RowSpans band;
  int64_t band_top = edges.first_row;
  for (int64_t y = edges.first_row; y < last_row; ++y) {
    std::pair<int64_t, int> crossings[kVertices];
    const int n = edges.row(y, crossings);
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
