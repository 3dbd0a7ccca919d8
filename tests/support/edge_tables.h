// Edge tables made by hand in the record format the builders use, for drawer tests.
#pragma once

#include <cstring>
#include <vector>

#include "core/library_state.h"
#include "zoruvu/picture.h"

namespace zoruvu_test {

struct Edge {
  int32_t x, y;
  uint16_t alpha;
  uint32_t r, g, b;
};

// Replaces the picture's table (16-bit records when `narrow`, else wide ones) with one
// block of LibraryHeap holding `edges` in order.
inline void give_edges(tag_vek_Picture* picture, const std::vector<Edge>& edges, bool narrow) {
  zoruvu::library_free(picture->Edges);
  picture->Edges = nullptr;
  picture->EdgeCount = 0;
  if (edges.empty()) return;
  if (narrow) {
    auto* t = static_cast<EdgePoint16*>(zoruvu::library_alloc(sizeof(EdgePoint16) * edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
      const Edge& e = edges[i];
      t[i] = EdgePoint16{e.x, e.y, e.alpha, static_cast<uint16_t>(e.r), static_cast<uint16_t>(e.g),
                         static_cast<uint16_t>(e.b)};
    }
    picture->Edges = t;
  } else {
    auto* t = static_cast<EdgePoint32*>(zoruvu::library_alloc(sizeof(EdgePoint32) * edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
      const Edge& e = edges[i];
      t[i] = EdgePoint32{e.x, e.y, e.alpha, 0, e.r, e.g, e.b};
    }
    picture->Edges = t;
  }
  picture->EdgeCount = static_cast<uint32_t>(edges.size());
}

}  // namespace zoruvu_test
