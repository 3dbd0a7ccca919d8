// Edge tables made by hand in the record format the builders use, for drawer tests.
#pragma once

#include <cstring>
#include <vector>

#include "core/library_state.h"
#include "support/edge_records.h"
#include "zoruvu/picture.h"

namespace zoruvu_test {

// Replaces the picture's table (16-bit records when `narrow`, else wide ones) with one
// block of LibraryHeap holding `edges` in order.
inline void give_edges(tag_vek_Picture* picture, const std::vector<EdgeRecord>& edges, bool narrow) {
  zoruvu::library_free(picture->Edges);
  picture->Edges = nullptr;
  picture->EdgeCount = 0;
  if (edges.empty()) return;
  if (narrow) {
    auto* t = static_cast<EdgePoint16*>(zoruvu::library_alloc(sizeof(EdgePoint16) * edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
      const EdgeRecord& e = edges[i];
      t[i] = EdgePoint16{e.x, e.y, static_cast<uint16_t>(e.alpha), static_cast<uint16_t>(e.r), static_cast<uint16_t>(e.g),
                         static_cast<uint16_t>(e.b)};
    }
    picture->Edges = t;
  } else {
    auto* t = static_cast<EdgePoint32*>(zoruvu::library_alloc(sizeof(EdgePoint32) * edges.size()));
    for (size_t i = 0; i < edges.size(); ++i) {
      const EdgeRecord& e = edges[i];
      t[i] = EdgePoint32{e.x, e.y, static_cast<uint16_t>(e.alpha), 0, e.r, e.g, e.b};
    }
    picture->Edges = t;
  }
  picture->EdgeCount = static_cast<uint32_t>(edges.size());
}

// The four edge drawers, for tests that take each in turn.
enum class Drawer { kPlain, kRc, kReflex, kReflexRc };
constexpr Drawer kDrawers[] = {Drawer::kPlain, Drawer::kRc, Drawer::kReflex, Drawer::kReflexRc};

inline bool limited(Drawer d) { return d == Drawer::kRc || d == Drawer::kReflexRc; }
inline bool mirrored(Drawer d) { return d == Drawer::kReflex || d == Drawer::kReflexRc; }

inline void draw(tag_vek_Picture* p, Drawer drawer) {
  switch (drawer) {
    case Drawer::kPlain: p->DrawEdging(); break;
    case Drawer::kRc: p->DrawEdging_rc(); break;
    case Drawer::kReflex: p->DrawEdging_Reflex(); break;
    case Drawer::kReflexRc: p->DrawEdging_Reflex_rc(); break;
  }
}

}  // namespace zoruvu_test
