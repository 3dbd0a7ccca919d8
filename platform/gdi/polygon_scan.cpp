#include "gdi/polygon_scan.h"

#include <algorithm>
#include <cstdint>

#include "gdi/region.h"

namespace zp::gdi {

namespace {

// A non-horizontal edge, stored top to bottom. It crosses rows y_top <= y < y_bottom.
struct Edge {
  int64_t x_top, y_top, x_bottom, y_bottom;
  int direction;  // +1 when the polygon runs downwards along it, -1 upwards
};

// An edge crossing the current row: the first pixel column at or right of the crossing,
// stepped from row to row exactly (x is ceil(n / dy) for the edge's exact rational n,
// excess = x * dy - n stays in [0, dy)).
// (Coordinates are clamped to +-2^27, so every field fits 32 bits; small entries keep the
// per-row sort cheap.)
struct ActiveEdge {
  int32_t x, excess, step, step_excess, dy, y_bottom, direction;

  static ActiveEdge start(const Edge& e) {
    int64_t dy = e.y_bottom - e.y_top, dx = e.x_bottom - e.x_top;
    int64_t step = floor_div(dx, dy);
    ActiveEdge a;
    a.x = static_cast<int32_t>(e.x_top);
    a.excess = 0;
    a.step = static_cast<int32_t>(step);
    a.step_excess = static_cast<int32_t>(dx - step * dy);  // in [0, dy)
    a.dy = static_cast<int32_t>(dy);
    a.y_bottom = static_cast<int32_t>(e.y_bottom);
    a.direction = e.direction;
    return a;
  }

  void next_row() {
    x += step;
    excess -= step_excess;
    if (excess < 0) {
      excess += dy;
      x += 1;
    }
  }

  // How many rows down the edge first crosses another column (at least 1; kNever when
  // it never does). Only nearly vertical edges stay: a step of 0 moves right once the
  // excess runs out, a step of -1 moves left once the carries stop making up for it.
  int64_t rows_until_move() const {
    if (step == 0) return step_excess == 0 ? kNever : int64_t{excess} / step_excess + 1;
    if (step == -1) return (int64_t{dy} - excess + (dy - step_excess) - 1) / (dy - step_excess);
    return 1;
  }

  // `rows` rows down at once, as many next_row() calls would go.
  void advance(int64_t rows) {
    int64_t e = excess - step_excess * rows;
    int64_t carries = e < 0 ? (-e + dy - 1) / dy : 0;
    x = static_cast<int32_t>(x + step * rows + carries);
    excess = static_cast<int32_t>(e + carries * dy);
  }

  static constexpr int64_t kNever = INT64_MAX;

  static int64_t floor_div(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
};

// A polygon whose region would hold more rectangles than this (16 MiB of them), or whose
// scan would stop at more rows than twice as many, is refused: only slanted edges about a
// million rows long reach it. (A scan stops at a row where an edge moves to another
// column; rows between such stops are stepped over at once.)
constexpr size_t kMostPolygonRects = size_t{1} << 20;
constexpr size_t kMostScanStops = 2 * kMostPolygonRects;

struct Span {
  int64_t left, right;
  bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

bool collect_edges(const POINT* points, const INT* counts, int polygons, std::vector<Edge>& edges) {
  size_t first = 0;
  for (int p = 0; p < polygons; ++p) {
    if (counts[p] < 0) return false;
    size_t n = static_cast<size_t>(counts[p]);
    for (size_t i = 0; n >= 2 && i < n; ++i) {
      const POINT& a = points[first + i];
      const POINT& b = points[first + (i + 1) % n];
      int64_t ax = clamp_coordinate(a.x), ay = clamp_coordinate(a.y);
      int64_t bx = clamp_coordinate(b.x), by = clamp_coordinate(b.y);
      if (ay == by) continue;  // horizontal edges cross no row
      if (ay < by)
        edges.push_back(Edge{ax, ay, bx, by, +1});
      else
        edges.push_back(Edge{bx, by, ax, ay, -1});
    }
    first += n;
  }
  return true;
}

// Insertion sort of the first `count` edges by column, giving up (false) after `budget`
// moves with the edges still a permutation of themselves.
bool insertion_sort_within(std::vector<ActiveEdge>& active, size_t count, size_t budget) {
  for (size_t i = 1; i < count; ++i) {
    const ActiveEdge e = active[i];
    size_t j = i;
    for (; j > 0 && active[j - 1].x > e.x; --j) {
      if (budget-- == 0) {
        active[j] = e;
        return false;
      }
      active[j] = active[j - 1];
    }
    active[j] = e;
  }
  return true;
}

// Keeps the active edges ordered by column. The edges that joined at this row (from
// `joined` on) are sorted among themselves and merged in; from one row to the next the
// order of the others barely changes, so insertion sort is close to linear there. Where
// many edges cross at once (hundreds of overlapping polygons) the insertion sort gives up
// after a budget of moves proportional to the count and a full sort finishes: the work
// stays n log n a row whatever the polygons.
void sort_by_column(std::vector<ActiveEdge>& active, size_t joined) {
  const auto by_column = [](const ActiveEdge& a, const ActiveEdge& b) { return a.x < b.x; };
  joined = std::min(joined, active.size());
  const auto middle = active.begin() + static_cast<std::ptrdiff_t>(joined);
  std::sort(middle, active.end(), by_column);
  if (!insertion_sort_within(active, joined, 8 * joined + 64)) std::sort(active.begin(), middle, by_column);
  std::inplace_merge(active.begin(), middle, active.end(), by_column);
}

void spans_of_row(const std::vector<ActiveEdge>& active, int fill_mode, std::vector<Span>& spans) {
  spans.clear();
  int winding = 0;
  int64_t start = 0;
  for (const ActiveEdge& e : active) {
    bool was_inside = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
    winding += fill_mode == WINDING ? e.direction : 1;
    bool inside = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
    if (!was_inside && inside) {
      start = e.x;
    } else if (was_inside && !inside && e.x > start) {
      if (!spans.empty() && spans.back().right >= start)
        spans.back().right = e.x;  // touching spans make one
      else
        spans.push_back(Span{start, e.x});
    }
  }
}

void emit_band(const std::vector<Span>& spans, int64_t top, int64_t bottom,
               std::vector<pixman_box32_t>& boxes) {
  if (bottom <= top) return;
  for (const Span& s : spans)
    boxes.push_back(pixman_box32_t{static_cast<int32_t>(s.left), static_cast<int32_t>(top),
                                   static_cast<int32_t>(s.right), static_cast<int32_t>(bottom)});
}

}  // namespace

bool scan_polygons(const POINT* points, const INT* counts, int polygons, int fill_mode,
                   std::vector<pixman_box32_t>& boxes) {
  if (points == nullptr || counts == nullptr || polygons <= 0) return false;
  if (fill_mode != ALTERNATE && fill_mode != WINDING) return false;
  std::vector<Edge> edges;
  if (!collect_edges(points, counts, polygons, edges)) return false;
  if (edges.empty()) return true;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y_top < b.y_top; });
  int64_t y_end = 0;
  for (const Edge& e : edges) y_end = std::max(y_end, e.y_bottom);
  y_end = std::max(y_end, edges.front().y_top);

  std::vector<ActiveEdge> active;
  std::vector<Span> spans, band_spans;
  size_t next = 0;
  size_t stops = 0;
  int64_t band_top = edges.front().y_top;
  for (int64_t y = band_top; y < y_end;) {
    if (++stops > kMostScanStops) return false;
    std::erase_if(active, [&](const ActiveEdge& e) { return e.y_bottom <= y; });
    const size_t joined = active.size();
    while (next < edges.size() && edges[next].y_top <= y) active.push_back(ActiveEdge::start(edges[next++]));
    if (active.empty()) {  // a gap between polygons: jump to the next edge
      emit_band(band_spans, band_top, y, boxes);
      band_spans.clear();
      if (next >= edges.size()) break;
      y = band_top = edges[next].y_top;
      continue;
    }
    sort_by_column(active, joined);
    spans_of_row(active, fill_mode, spans);
    if (!(spans == band_spans)) {
      emit_band(band_spans, band_top, y, boxes);
      if (boxes.size() > kMostPolygonRects) return false;
      band_spans.swap(spans);
      band_top = y;
    }
    // The rows down to the next change (an edge moving to another column, ending or
    // starting) all have these spans: they are stepped over at once, so the work follows
    // the number of bands, not the polygon's height.
    int64_t rows = y_end - y;
    if (next < edges.size()) rows = std::min(rows, edges[next].y_top - y);
    for (const ActiveEdge& e : active) rows = std::min({rows, e.y_bottom - y, e.rows_until_move()});
    for (ActiveEdge& e : active) e.advance(rows);
    y += rows;
    if (y == y_end) emit_band(band_spans, band_top, y, boxes);
  }
  return boxes.size() <= kMostPolygonRects;
}

}  // namespace zp::gdi
