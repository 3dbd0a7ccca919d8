// vek_ShowStarFill and vek_ShowStarFill2: which pixels each step reveals, against the
// stars placed by the rules (through the platform's WINDING polygon region, which has its
// own tests), the edge cases of the placement, the clipper swap, and failures of the
// library heap part way through.
#include <gtest/gtest.h>

#include <vector>

#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "transitions/star_placement.h"
#include "zoruvu/transitions.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kBackground = 0x0841;
constexpr int kSize = 64;

class StarFill : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    src_ = make_surface(kSize, kSize, kRgb565, pattern_pixel);
    dst_ = destination_surface(kSize, kSize, kRgb565, kBackground);
    ASSERT_EQ(dd_->CreateClipper(0, &clipper_, nullptr), DD_OK);
  }
  void TearDown() override {
    if (clipper_) clipper_->Release();
    SurfaceTest::TearDown();
  }

  // The destination shows the source exactly inside the region and `area`, and the
  // background elsewhere; returns how many pixels were revealed.
  int expect_revealed(HRGN region, const RECT& area) {
    int revealed = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool in = PtInRegion(region, x, y) && x >= area.left && x < area.right &&
                        y >= area.top && y < area.bottom;
        revealed += in;
        const uint32_t want = in ? pattern_pixel(x, y) & 0xFFFF : kBackground;
        EXPECT_EQ(pixel(dst_, x, y), want) << "at " << x << "," << y;
        if (HasFailure()) return revealed;
      }
    }
    return revealed;
  }
  void clear() { fill(dst_, [](int, int) { return kBackground; }); }

  IDirectDrawSurface* src_ = nullptr;
  IDirectDrawSurface* dst_ = nullptr;
  IDirectDrawClipper* clipper_ = nullptr;
};

TEST_F(StarFill, RingsRevealTheStarsThatThePlacementGives) {
  const RECT d{4, 2, 60, 62};
  struct Case {
    int rings, per_ring, twist, rx, ry;
    unsigned spread_steps, grow_steps, step;
  } cases[] = {
      {3, 5, 90, 6, 8, 10, 10, 4},
      {4, 7, 45, 5, 5, 10, 10, 10},   // 51-degree steps
      {2, 3, -60, 9, 4, 5, 10, 20},   // past the spread and the growth: full rings, bigger stars
      {1, 6, 30, 7, 7, 10, 10, 5},    // one ring: every star on the centre
  };
  for (const Case& c : cases) {
    clear();
    vek_ShowStarFill(dst_, &d, clipper_, c.rings, c.per_ring, c.twist, c.rx, c.ry, src_, &d,
                     c.spread_steps, c.grow_steps, c.step);
    HRGN want = star_region(ring_stars(d, c.rings, c.per_ring, c.twist, c.rx, c.ry,
                                       c.spread_steps, c.grow_steps, c.step));
    EXPECT_GT(expect_revealed(want, d), 0) << c.rings << " rings of " << c.per_ring;
    DeleteObject(want);
    if (HasFailure()) return;
  }
}

// On ring 0 every star sits on the centre, so one ring of any number of stars is one star.
TEST_F(StarFill, OneRingIsOneStarOnTheCentre) {
  const RECT d{0, 0, kSize, kSize};
  vek_ShowStarFill(dst_, &d, clipper_, 1, 9, 0, 12, 12, src_, &d, 4, 4, 4);
  HRGN want = star_region({{32, 32, 12, 12}});
  expect_revealed(want, d);
  DeleteObject(want);
}

// Seven stars step by 51 degrees: the last one at 306, 54 degrees short of the first.
TEST_F(StarFill, SevenStarsPerRingStepBy51Degrees) {
  const RECT d{0, 0, kSize, kSize};
  // Two rings at full spread: ring 1 has radius S - 1 = sqrt(32^2 + 32^2) + 1 = 46.25.
  vek_ShowStarFill(dst_, &d, clipper_, 2, 7, 0, 3, 3, src_, &d, 1, 1, 1);
  std::vector<Star> stars{{32, 32, 3, 3}};
  for (int k = 0; k < 7; ++k) {
    const double a = 51.0 * k * 0.017453292519943295;
    stars.push_back({32 + static_cast<int>(46.254833995939045 * std::sin(a)),
                     32 - static_cast<int>(46.254833995939045 * std::cos(a)), 3, 3});
  }
  HRGN want = star_region(stars);
  expect_revealed(want, d);
  DeleteObject(want);
}

TEST_F(StarFill, StepZeroRevealsNothing) {
  const RECT d{0, 0, kSize, kSize};
  vek_ShowStarFill(dst_, &d, clipper_, 3, 5, 10, 20, 20, src_, &d, 10, 10, 0);
  vek_ShowStarFill2(dst_, &d, clipper_, 4, 4, 20, 20, src_, &d, 10, 10, 0);
  for (uint32_t p : all_pixels(dst_)) ASSERT_EQ(p, kBackground);
}

TEST_F(StarFill, GridRevealsTheStarsThatThePlacementGives) {
  const RECT d{3, 5, 61, 59};
  struct Case {
    int columns, rows, rx, ry;
    unsigned area_steps, grow_steps, step;
  } cases[] = {
      {4, 3, 6, 6, 10, 10, 5},   // half-grown area about the centre (32, 32)
      {5, 5, 4, 7, 4, 8, 12},    // the whole rectangle, stars past their size
      {1, 1, 10, 10, 2, 2, 2},   // one star on the area's top-left corner
  };
  for (const Case& c : cases) {
    clear();
    vek_ShowStarFill2(dst_, &d, clipper_, c.columns, c.rows, c.rx, c.ry, src_, &d,
                      c.area_steps, c.grow_steps, c.step);
    const std::vector<Star> stars =
        grid_stars(d, c.columns, c.rows, c.rx, c.ry, c.area_steps, c.grow_steps, c.step);
    HRGN want = star_region(stars);
    EXPECT_GT(expect_revealed(want, d), 0) << c.columns << " x " << c.rows;
    DeleteObject(want);
    if (HasFailure()) return;
  }
  // The single star of the last case: on the corner (3, 5), not on the centre.
  EXPECT_NE(pixel(dst_, 4, 6), kBackground);
  EXPECT_EQ(pixel(dst_, 32, 32), kBackground);
}

TEST_F(StarFill, GridOnAnAreaOnePixelWideOrHighRevealsNothing) {
  for (const RECT& d : {RECT{10, 10, 11, 50}, RECT{10, 10, 50, 11}}) {
    vek_ShowStarFill2(dst_, &d, clipper_, 1, 3, 30, 30, src_, &d, 1, 1, 5);
    vek_ShowStarFill2(dst_, &d, clipper_, 3, 1, 30, 30, src_, &d, 1, 1, 5);
  }
  for (uint32_t p : all_pixels(dst_)) ASSERT_EQ(p, kBackground);
}

// After every call the destination has the clipper it had before: none, or the host's.
TEST_F(StarFill, TheDestinationGetsItsOwnClipperBack) {
  const RECT d{0, 0, kSize, kSize};
  IDirectDrawClipper* attached = nullptr;
  vek_ShowStarFill(dst_, &d, clipper_, 2, 5, 0, 8, 8, src_, &d, 4, 4, 2);
  EXPECT_EQ(dst_->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);
  vek_ShowStarFill2(dst_, &d, clipper_, 2, 2, 8, 8, src_, &d, 4, 4, 2);
  EXPECT_EQ(dst_->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);

  IDirectDrawClipper* host = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &host, nullptr), DD_OK);
  ASSERT_EQ(dst_->SetClipper(host), DD_OK);
  vek_ShowStarFill(dst_, &d, clipper_, 2, 5, 0, 8, 8, src_, &d, 4, 4, 2);
  vek_ShowStarFill2(dst_, &d, clipper_, 2, 2, 8, 8, src_, &d, 4, 4, 2);
  ASSERT_EQ(dst_->GetClipper(&attached), DD_OK);
  EXPECT_EQ(attached, host);
  attached->Release();
  dst_->SetClipper(nullptr);
  host->Release();

  DWORD size = 0;
  EXPECT_EQ(clipper_->GetClipList(nullptr, nullptr, &size), DD_OK);
  EXPECT_GT(size, sizeof(RGNDATAHEADER)) << "the clipper keeps the star clip list";
}

// A failing heap at the point list, the count list or the region data draws nothing and
// leaves no block behind.
TEST_F(StarFill, HeapFailuresDrawNothingAndLoseNothing) {
  const RECT d{0, 0, kSize, kSize};
  const size_t blocks = library_heap_blocks();
  for (int skip = 0; skip < 3; ++skip) {
    zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
    vek_ShowStarFill(dst_, &d, clipper_, 2, 5, 0, 20, 20, src_, &d, 4, 4, 4);
    zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
    vek_ShowStarFill2(dst_, &d, clipper_, 2, 2, 20, 20, src_, &d, 4, 4, 4);
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
    EXPECT_EQ(library_heap_blocks(), blocks) << "failure at allocation " << skip;
  }
  for (uint32_t p : all_pixels(dst_)) ASSERT_EQ(p, kBackground);
  vek_ShowStarFill(dst_, &d, clipper_, 2, 5, 0, 20, 20, src_, &d, 4, 4, 4);
  EXPECT_NE(pixel(dst_, 32, 32), kBackground);
  EXPECT_EQ(library_heap_blocks(), blocks);
}

TEST_F(StarFill, MissingArgumentsDrawNothing) {
  const RECT d{0, 0, kSize, kSize};
  vek_ShowStarFill(dst_, &d, nullptr, 2, 5, 0, 20, 20, src_, &d, 4, 4, 4);
  vek_ShowStarFill(dst_, nullptr, clipper_, 2, 5, 0, 20, 20, src_, &d, 4, 4, 4);
  vek_ShowStarFill(nullptr, &d, clipper_, 2, 5, 0, 20, 20, src_, &d, 4, 4, 4);
  vek_ShowStarFill(dst_, &d, clipper_, 0, 5, 0, 20, 20, src_, &d, 4, 4, 4);
  vek_ShowStarFill(dst_, &d, clipper_, 2, 5, 0, 20, 20, src_, &d, 4, 0, 4);
  vek_ShowStarFill2(dst_, &d, clipper_, 0, 2, 20, 20, src_, &d, 4, 4, 4);
  vek_ShowStarFill2(dst_, &d, nullptr, 2, 2, 20, 20, src_, &d, 4, 4, 4);
  for (uint32_t p : all_pixels(dst_)) ASSERT_EQ(p, kBackground);
}

}  // namespace
}  // namespace zoruvu_test
