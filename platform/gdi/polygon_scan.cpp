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

struct Crossing {
  int64_t x;  // first pixel column at or right of the crossing
  int direction;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

struct Span {
  int64_t left, right;
  bool operator==(const Span& o) const { return left == o.left && right == o.right; }
};

int64_t ceil_div(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

// The first pixel column whose point (x, y) lies at or right of the edge.
int64_t crossing_column(const Edge& e, int64_t y) {
  int64_t dy = e.y_bottom - e.y_top;
  return ceil_div(e.x_top * dy + (y - e.y_top) * (e.x_bottom - e.x_top), dy);
}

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

void spans_of_row(std::vector<Crossing>& crossings, int fill_mode, std::vector<Span>& spans) {
  spans.clear();
  std::sort(crossings.begin(), crossings.end());
  int winding = 0;
  int64_t start = 0;
  for (const Crossing& c : crossings) {
    bool was_inside = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
    winding += fill_mode == WINDING ? c.direction : 1;
    bool inside = fill_mode == WINDING ? winding != 0 : (winding & 1) != 0;
    if (!was_inside && inside) {
      start = c.x;
    } else if (was_inside && !inside && c.x > start) {
      if (!spans.empty() && spans.back().right >= start)
        spans.back().right = c.x;  // touching spans make one
      else
        spans.push_back(Span{start, c.x});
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

  std::vector<size_t> active;
  std::vector<Crossing> crossings;
  std::vector<Span> spans, band_spans;
  size_t next = 0;
  int64_t band_top = edges.front().y_top;
  for (int64_t y = band_top; y < y_end;) {
    while (next < edges.size() && edges[next].y_top <= y) active.push_back(next++);
    std::erase_if(active, [&](size_t i) { return edges[i].y_bottom <= y; });
    if (active.empty()) {  // a gap between polygons: jump to the next edge
      emit_band(band_spans, band_top, y, boxes);
      band_spans.clear();
      if (next >= edges.size()) break;
      y = band_top = edges[next].y_top;
      continue;
    }
    crossings.clear();
    for (size_t i : active) crossings.push_back(Crossing{crossing_column(edges[i], y), edges[i].direction});
    spans_of_row(crossings, fill_mode, spans);
    if (!(spans == band_spans)) {
      emit_band(band_spans, band_top, y, boxes);
      band_spans.swap(spans);
      band_top = y;
    }
    ++y;
    if (y == y_end) emit_band(band_spans, band_top, y, boxes);
  }
  return true;
}

}  // namespace zp::gdi
