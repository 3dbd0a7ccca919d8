// Where a stretch of the table is in order and lands inside, the edge drawers blend eight or
// sixteen records at once; everywhere else they walk row by row. Over tables made to mix
// both (sorted rows of points with now and then a repeated point, a column falling back, a
// row out of order, records off the destination or outside the copied rectangle, weights
// above 256, colours of any value), each drawer gives the same pixels with the group
// kernels as without them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "edging/edge_paths.h"
#include "support/edge_tables.h"
#include "support/surface_fixture.h"
#include "support/test_seed.h"

namespace zoruvu_test {
namespace {


// How often (per thousand records) a table breaks the order or the placement.
struct Shape {
  const char* name;
  int repeat, fall_back, row_out_of_order, off_picture, heavy;
};

constexpr Shape kShapes[] = {
    {"in order", 0, 0, 0, 0, 0},
    {"repeated points", 20, 0, 0, 0, 0},
    {"columns falling back", 0, 20, 0, 0, 0},
    {"rows out of order", 0, 0, 30, 0, 0},
    {"records off the picture", 0, 0, 0, 30, 0},
    {"weights above 256", 0, 0, 0, 0, 20},
    {"all of it", 10, 10, 10, 10, 10},
};

std::vector<EdgeRecord> shaped_edges(std::mt19937& rng, const Shape& shape, int width, int height,
                               uint32_t value_mask) {
  auto chance = [&](int per_mille) { return static_cast<int>(rng() % 1000) < per_mille; };
  std::vector<EdgeRecord> edges;
  const size_t target = rng() % 260;
  for (int y = 0; y < height && edges.size() < target; ++y) {
    for (int x = static_cast<int>(rng() % 3); x < width && edges.size() < target;
         x += 1 + static_cast<int>(rng() % 3)) {
      EdgeRecord e{x, y, static_cast<uint16_t>(rng() % 257), static_cast<uint32_t>(rng()) & value_mask,
             static_cast<uint32_t>(rng()) & value_mask, static_cast<uint32_t>(rng()) & value_mask};
      if (chance(shape.heavy)) e.alpha = static_cast<uint16_t>(257 + rng() % 65279);
      if (chance(shape.fall_back)) e.x = std::max(0, x - 3);
      if (chance(shape.row_out_of_order)) e.y = static_cast<int>(rng() % height);
      if (chance(shape.off_picture)) e.x = rng() % 2 ? -5 : width + 5;
      if (!edges.empty() && chance(shape.repeat)) {
        e.x = edges.back().x;
        e.y = edges.back().y;
      }
      edges.push_back(e);
    }
  }
  return edges;
}

class EdgeGroups : public SurfaceTest {
 protected:
  void TearDown() override {
    zoruvu::force_edge_paths(zoruvu::EdgePaths::kFastest);
    SurfaceTest::TearDown();
  }

  // The destination's pixels after the drawer ran over `before`.
  std::vector<uint32_t> drawn(tag_vek_Picture* p, Drawer drawer, const Format& f, int w, int h,
                              const std::vector<uint32_t>& before, bool portable) {
    zoruvu::force_edge_paths(portable ? zoruvu::EdgePaths::kWalkOnly : zoruvu::EdgePaths::kNoSpans);
    IDirectDrawSurface* d = make_surface(w, h, f, [&](int x, int y) {
      return before[static_cast<size_t>(y * w + x)];
    });
    DescSurface = d;
    draw(p, drawer);
    std::vector<uint32_t> after;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) after.push_back(pixel(d, x, y));
    return after;
  }
};

TEST_F(EdgeGroups, GroupsGiveThePixelsOfTheRowWalk) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  constexpr int kWidth = 48, kHeight = 36, kPictureWidth = 40, kPictureHeight = 30;
  for (const Format& f : kAllFormats) {
    const bool narrow = f.bits == 16;
    const uint32_t value_mask = narrow ? 0xFFFFu : 0xFFFFFFFFu;
    tag_vek_Picture* p = make_picture(kPictureWidth, kPictureHeight, f, [](int, int) { return 0u; });
    for (const Shape& shape : kShapes) {
      for (int round = 0; round < 12; ++round) {
        give_edges(p, shaped_edges(rng, shape, kPictureWidth, kPictureHeight, value_mask), narrow);
        for (const Drawer drawer : kDrawers) {
          // Mostly inside, now and then hanging over a side.
          DX = static_cast<int>(rng() % 4 == 0 ? rng() % 30 : rng() % 9) - 4;
          DY = static_cast<int>(rng() % 4 == 0 ? rng() % 24 : rng() % 7) - 3;
          RECT rect;
          rect.left = static_cast<LONG>(rng() % 6);
          rect.top = static_cast<LONG>(rng() % 6);
          rect.right = rect.left + 20 + static_cast<LONG>(rng() % 15);
          rect.bottom = rect.top + 10 + static_cast<LONG>(rng() % 15);
          Param3 = reinterpret_cast<INT_PTR>(&rect);
          std::vector<uint32_t> before(kWidth * kHeight);
          for (uint32_t& v : before) v = static_cast<uint32_t>(rng());
          const std::vector<uint32_t> grouped = drawn(p, drawer, f, kWidth, kHeight, before, false);
          const std::vector<uint32_t> walked = drawn(p, drawer, f, kWidth, kHeight, before, true);
          for (size_t i = 0; i < grouped.size(); ++i)
            ASSERT_EQ(grouped[i], walked[i])
                << f.name << ", " << shape.name << ", round " << round << ", drawer "
                << static_cast<int>(drawer) << ", " << p->EdgeCount << " records, at ("
                << i % kWidth << ", " << i / kWidth << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
