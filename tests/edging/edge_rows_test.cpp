// The edge drawers walk their table a row at a time. Over random tables (rows in order and
// out of order, records off every side, repeated and falling columns, rows of up to 19
// records) the four drawers give the pixels of the record-by-record walk the drawers are
// defined by.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "edging/edge_blend.h"
#include "support/edge_tables.h"
#include "support/surface_fixture.h"
#include "support/test_seed.h"

namespace zoruvu_test {
namespace {


// The reference reads rect for the Rc kinds alone and picture_width for the Reflex kinds alone.
struct Walk {
  Drawer drawer;
  int dx, dy;
  RECT rect;
  int picture_width;
};

// The record-by-record walk: stop ends it, skip goes on with the next record.
void reference_walk(std::vector<uint32_t>& pixels, int width, int height,
                    const std::vector<EdgeRecord>& edges, const Walk& w, const zoruvu::EdgeMasks& m) {
  const bool limited = zoruvu_test::limited(w.drawer);
  const bool mirrored = zoruvu_test::mirrored(w.drawer);
  for (const EdgeRecord& e : edges) {
    int64_t y = e.y + int64_t{w.dy};
    if (limited) {
      if (e.y >= w.rect.bottom) return;
      if (e.y < w.rect.top || e.x < w.rect.left || e.x >= w.rect.right) continue;
      y = e.y - int64_t{w.rect.top} + w.dy;
    }
    if (y >= height) return;
    if (y < 0) continue;
    const int64_t x = mirrored ? w.dx + int64_t{w.picture_width} - 1 - e.x
                               : e.x - (limited ? int64_t{w.rect.left} : 0) + w.dx;
    if (x < 0 || x >= width) continue;
    uint32_t& d = pixels[static_cast<size_t>(y * width + x)];
    d = zoruvu::blend_edge_pixel(d, e.alpha, e.r, e.g, e.b, m);
  }
}

// Rows of random length in rising order, now and then a row out of order or repeated.
std::vector<EdgeRecord> random_edges(std::mt19937& rng, int picture_width, int picture_height,
                               uint32_t value_mask) {
  std::vector<EdgeRecord> edges;
  int y = -2 + static_cast<int>(rng() % 3);
  while (y < picture_height + 2) {
    const int n = static_cast<int>(rng() % 20);
    int x = -2 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) {
      const uint32_t r = static_cast<uint32_t>(rng()) & value_mask;
      const uint32_t g = static_cast<uint32_t>(rng()) & value_mask;
      const uint32_t b = static_cast<uint32_t>(rng()) & value_mask;
      edges.push_back(EdgeRecord{x, y, static_cast<uint16_t>(rng() % 300), r, g, b});
      // 0 repeats a position; now and then the column falls back.
      x += static_cast<int>(rng() % 4) - (rng() % 16 == 0 ? 3 : 0);
      if (x > picture_width + 1) break;
    }
    y += rng() % 5 == 0 ? -static_cast<int>(rng() % 3) : 1 + static_cast<int>(rng() % 2);
    if (edges.size() > 120) break;
  }
  return edges;
}

class EdgeRows : public SurfaceTest {};

TEST_F(EdgeRows, RowWalkGivesThePixelsOfTheRecordWalk) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  constexpr int kWidth = 10, kHeight = 8, kPictureWidth = 12, kPictureHeight = 10;
  for (const Format& f : kAllFormats) {
    const bool narrow = f.bits == 16;
    const uint32_t value_mask = narrow ? 0xFFFFu : 0xFFFFFFu;
    tag_vek_Picture* p = make_picture(kPictureWidth, kPictureHeight, f, [](int, int) { return 0u; });
    for (int round = 0; round < 60; ++round) {
      const std::vector<EdgeRecord> edges = random_edges(rng, kPictureWidth, kPictureHeight, value_mask);
      give_edges(p, edges, narrow);
      for (const Drawer drawer : kDrawers) {
        std::vector<uint32_t> expected(kWidth * kHeight);
        for (uint32_t& v : expected) v = rng() & value_mask;
        IDirectDrawSurface* d = make_surface(kWidth, kHeight, f, [&](int x, int y) {
          return expected[static_cast<size_t>(y * kWidth + x)];
        });
        DescSurface = d;
        Walk w{drawer, static_cast<int>(rng() % 9) - 4, static_cast<int>(rng() % 9) - 4, {},
               kPictureWidth};
        w.rect.left = static_cast<LONG>(rng() % 6);
        w.rect.top = static_cast<LONG>(rng() % 6);
        w.rect.right = w.rect.left + 1 + static_cast<LONG>(rng() % 8);
        w.rect.bottom = w.rect.top + 1 + static_cast<LONG>(rng() % 8);
        DX = w.dx;
        DY = w.dy;
        Param3 = reinterpret_cast<INT_PTR>(&w.rect);
        const zoruvu::EdgeMasks masks =
            narrow && !limited(drawer) ? zoruvu::fixed_16bit_masks(f.green)
                               : zoruvu::EdgeMasks{f.red, f.green, f.blue};
        reference_walk(expected, kWidth, kHeight, edges, w, masks);
        draw(p, drawer);
        for (int y = 0; y < kHeight; ++y)
          for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(pixel(d, x, y), expected[static_cast<size_t>(y * kWidth + x)] &
                                          (f.bits == 16 ? 0xFFFFu : 0xFFFFFFu))
                << f.name << " round " << round << " drawer " << static_cast<int>(drawer)
                << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
