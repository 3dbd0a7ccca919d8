// A table in row order is drawn from its span form, which the drawers keep between calls
// and check against the table on every use. Over random tables in every format (in order,
// and broken in the ways a host may break them: rows out of order, repeated points, columns
// falling back, weights above 256, colours of any value), each drawer, placed anywhere
// (inside, over each border, cut by the copied rectangle), gives the pixels of the row walk
// on every draw: the first (the table met once), the second (the form made) and the third
// (the form kept). A host writing into its table between two draws is seen on the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <random>

#include "blit/cpu_features.h"
#include "edging/edge_paths.h"
#include "edging/edge_spans.h"
#include "support/edge_tables.h"
#include "support/surface_fixture.h"
#include "support/test_seed.h"

namespace zoruvu_test {
namespace {


// How a table breaks the order (per thousand records), on top of rows of adjacent runs.
struct Shape {
  const char* name;
  int repeat, fall_back, row_out_of_order, heavy;
};

constexpr Shape kShapes[] = {
    {"in order", 0, 0, 0, 0},
    {"in order, weights above 256", 0, 0, 0, 20},
    {"repeated points", 10, 0, 0, 0},
    {"columns falling back", 0, 10, 0, 0},
    {"rows out of order", 0, 0, 10, 0},
};

// Rows of runs of adjacent records (1 to 40 long, so that spans fill and overflow a band),
// with gaps, over a picture of w x h; weights 0 ... 256, colours mostly within their
// channel's mask (as builders make them) and now and then of any value the record holds.
std::vector<EdgeRecord> random_edges(std::mt19937& rng, const Shape& shape, int w, int h,
                                     const Format& f) {
  auto chance = [&](int per_mille) { return static_cast<int>(rng() % 1000) < per_mille; };
  const uint32_t any = f.bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  auto colour = [&](uint32_t mask) { return static_cast<uint32_t>(rng()) & (chance(60) ? any : mask); };
  std::vector<EdgeRecord> edges;
  for (int y = static_cast<int>(rng() % 3); y < h; y += 1 + static_cast<int>(rng() % 2)) {
    for (int x = static_cast<int>(rng() % 5); x < w;) {
      const int run = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 40) : 1 + static_cast<int>(rng() % 4);
      for (int k = 0; k < run && x < w; ++k, ++x) {
        EdgeRecord e{x, y, static_cast<uint32_t>(rng() % 257), colour(f.red), colour(f.green), colour(f.blue)};
        if (chance(shape.heavy)) e.alpha = 257 + rng() % 65279;
        if (chance(shape.fall_back)) e.x = std::max(0, x - 3);
        if (chance(shape.row_out_of_order)) e.y = static_cast<int>(rng() % h);
        if (!edges.empty() && chance(shape.repeat)) {
          e.x = edges.back().x;
          e.y = edges.back().y;
        }
        edges.push_back(e);
      }
      x += 1 + static_cast<int>(rng() % 12);
    }
  }
  return edges;
}

// Where a draw goes: the destination position and the copied rectangle.
struct Placement {
  int dx, dy;
  RECT rect;
};

// Inside, or over one or two borders, or wholly outside; the rectangle whole or cut.
Placement random_placement(std::mt19937& rng, int dst_w, int dst_h, int pic_w, int pic_h) {
  const auto along = [&](int dst, int pic) {
    switch (rng() % 5) {
      case 0: return -static_cast<int>(rng() % (pic + 2));         // over the low border
      case 1: return dst - pic + static_cast<int>(rng() % (pic + 2));  // over the high border
      case 2: return rng() % 8 == 0 ? dst + static_cast<int>(rng() % 3) : 0;
      default: return static_cast<int>(rng() % static_cast<uint32_t>(std::max(1, dst - pic + 1)));
    }
  };
  Placement p{along(dst_w, pic_w), along(dst_h, pic_h), {0, 0, pic_w, pic_h}};
  if (rng() % 2) {
    p.rect.left = static_cast<LONG>(rng() % 9);
    p.rect.top = static_cast<LONG>(rng() % 9);
    p.rect.right = std::max<LONG>(p.rect.left, pic_w - static_cast<LONG>(rng() % 9));
    p.rect.bottom = std::max<LONG>(p.rect.top, pic_h - static_cast<LONG>(rng() % 9));
  }
  return p;
}

class EdgeSpans : public SurfaceTest {
 protected:
  void TearDown() override {
    zoruvu::force_edge_paths(zoruvu::EdgePaths::kFastest);
    SurfaceTest::TearDown();
  }

  // The destination's pixels after `drawer` ran over `before` at `at`, by the paths given.
  std::vector<uint32_t> drawn(tag_vek_Picture* p, Drawer drawer, const Placement& at,
                              const Format& f, const std::vector<uint32_t>& before,
                              zoruvu::EdgePaths paths) {
    zoruvu::force_edge_paths(paths);
    IDirectDrawSurface*& d = destinations_[f.name];
    if (!d) d = make_surface(kWidth, kHeight, f);
    fill(d, [&](int x, int y) { return before[static_cast<size_t>(y * kWidth + x)]; });
    DescSurface = d;
    DX = at.dx;
    DY = at.dy;
    RECT rect = at.rect;
    Param3 = reinterpret_cast<INT_PTR>(&rect);
    draw(p, drawer);
    return all_pixels(d);
  }

  // Draws three times by the fastest paths and once by the walk, and compares each.
  void expect_walked_pixels(tag_vek_Picture* p, Drawer drawer, const Placement& at,
                            const Format& f, std::mt19937& rng, const std::string& what) {
    std::vector<uint32_t> before(kWidth * kHeight);
    for (uint32_t& v : before) v = static_cast<uint32_t>(rng());
    const std::vector<uint32_t> walked = drawn(p, drawer, at, f, before, zoruvu::EdgePaths::kWalkOnly);
    for (int draw_number = 1; draw_number <= 3; ++draw_number) {
      const std::vector<uint32_t> fast = drawn(p, drawer, at, f, before, zoruvu::EdgePaths::kFastest);
      for (size_t i = 0; i < fast.size(); ++i)
        ASSERT_EQ(fast[i], walked[i])
            << f.name << ", " << what << ", drawer " << static_cast<int>(drawer) << ", draw "
            << draw_number << ", " << p->EdgeCount << " records, at (" << at.dx << ", " << at.dy
            << "), rect {" << at.rect.left << ", " << at.rect.top << ", " << at.rect.right << ", "
            << at.rect.bottom << "}, pixel (" << i % kWidth << ", " << i / kWidth << ")";
    }
  }

  static constexpr int kWidth = 90, kHeight = 70, kPictureWidth = 80, kPictureHeight = 60;

 private:
  std::map<std::string, IDirectDrawSurface*> destinations_;  // one per format, by name
};

TEST_F(EdgeSpans, EveryDrawerGivesThePixelsOfTheWalk) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  const uint64_t made_before = zoruvu::edge_spans_made();
  for (const Format& f : kAllFormats) {
    const bool narrow = f.bits == 16;
    tag_vek_Picture* p = make_picture(kPictureWidth, kPictureHeight, f, [](int, int) { return 0u; });
    for (const Shape& shape : kShapes) {
      for (int round = 0; round < 6; ++round) {
        give_edges(p, random_edges(rng, shape, kPictureWidth, kPictureHeight, f),
                   narrow);
        for (const Drawer drawer : kDrawers)
          expect_walked_pixels(p, drawer, random_placement(rng, kWidth, kHeight, kPictureWidth, kPictureHeight),
                               f, rng, shape.name);
      }
    }
  }
  // The forms were made and drawn, where the processor draws them.
  if (zoruvu::processor_has_avx512()) EXPECT_GT(zoruvu::edge_spans_made(), made_before);
}

// A host's writes into its table: a colour, a weight, a column moved, a row put out of
// order, the count cut, records moved to a table of its own; each draw after the write shows
// the table as it then is.
TEST_F(EdgeSpans, AHostWritingIntoItsTableIsSeen) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  struct Write {
    const char* name;
    void (*apply)(tag_vek_Picture*, bool narrow);
  };
  const auto with_records = [](tag_vek_Picture* p, bool narrow, auto&& fn) {
    if (narrow) fn(static_cast<EdgePoint16*>(p->Edges));
    else fn(static_cast<EdgePoint32*>(p->Edges));
  };
  static decltype(with_records)* records = nullptr;
  records = &with_records;
  const Write kWrites[] = {
      {"a colour", [](tag_vek_Picture* p, bool n) { (*records)(p, n, [&](auto* e) { e[p->EdgeCount / 2].G ^= 0x20; }); }},
      {"a weight", [](tag_vek_Picture* p, bool n) { (*records)(p, n, [&](auto* e) { e[p->EdgeCount - 1].Alpha = 7; }); }},
      {"a column", [](tag_vek_Picture* p, bool n) { (*records)(p, n, [&](auto* e) { e[3].X += 1; }); }},
      {"a row out of order", [](tag_vek_Picture* p, bool n) { (*records)(p, n, [&](auto* e) { e[p->EdgeCount / 3].Y = 0; }); }},
      {"the count cut", [](tag_vek_Picture* p, bool) { p->EdgeCount -= p->EdgeCount / 4; }},
  };
  for (const Format& f : kAllFormats) {
    const bool narrow = f.bits == 16;
    tag_vek_Picture* p = make_picture(kPictureWidth, kPictureHeight, f, [](int, int) { return 0u; });
    for (const Write& write : kWrites) {
      give_edges(p, random_edges(rng, kShapes[0], kPictureWidth, kPictureHeight, f),
                 narrow);
      const Placement at{5, 4, {0, 0, kPictureWidth, kPictureHeight}};
      expect_walked_pixels(p, Drawer::kPlain, at, f, rng, "before the write");
      write.apply(p, narrow);
      expect_walked_pixels(p, Drawer::kPlain, at, f, rng, std::string("after writing ") + write.name);
      expect_walked_pixels(p, Drawer::kReflexRc, at, f, rng, std::string("mirrored, after writing ") + write.name);
    }
    // The same records in a new block: a table of its own, made a form of its own.
    const std::vector<EdgeRecord> same = edge_records(*p);
    give_edges(p, same, narrow);
    expect_walked_pixels(p, Drawer::kReflex, Placement{-3, 2, {0, 0, kPictureWidth, kPictureHeight}}, f, rng,
                         "moved to a new block");
  }
}

}  // namespace
}  // namespace zoruvu_test
