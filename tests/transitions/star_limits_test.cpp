// vek_ShowStarFill and vek_ShowStarFill2 with stars of every size: the region is made only
// where the blit can draw, with the pixels the stars' full region has there, however large
// the stars grow; and the clipper swap when DirectDraw refuses a step of it.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <vector>

#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "transitions/star_bands.h"
#include "transitions/star_placement.h"
#include "transitions/star_reach.h"
#include "zoruvu/transitions.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kBackground = 0x0841;
constexpr int kSize = 64;

std::vector<RECT> clip_list(IDirectDrawClipper* clipper) {
  DWORD size = 0;
  if (clipper->GetClipList(nullptr, nullptr, &size) != DD_OK) return {};
  std::vector<uint8_t> data(size);
  clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(data.data()), &size);
  RGNDATAHEADER header;
  std::memcpy(&header, data.data(), sizeof header);
  std::vector<RECT> rects(header.nCount);
  if (!rects.empty())
    std::memcpy(rects.data(), data.data() + sizeof header, rects.size() * sizeof(RECT));
  return rects;
}

class StarLimits : public SurfaceTest {
 protected:
  void SetUp() override {
    SurfaceTest::SetUp();
    src_ = make_surface(kSize, kSize, kRgb565, pattern_pixel);
    ASSERT_EQ(dd_->CreateClipper(0, &clipper_, nullptr), DD_OK);
  }
  void TearDown() override {
    zoruvu::force_cut_stars(false);
    if (clipper_) clipper_->Release();
    SurfaceTest::TearDown();
  }

  // What the blit of src_rect onto dest_rect puts at each pixel of the destination, with
  // nothing held back: the blit through a clipper whose list is the whole surface.
  std::vector<uint32_t> whole_blit(const RECT& dest_rect, const RECT& src_rect) {
    IDirectDrawSurface* d = destination_surface(kSize, kSize, kRgb565, kBackground);
    IDirectDrawClipper* all = nullptr;
    dd_->CreateClipper(0, &all, nullptr);
    struct {
      RGNDATAHEADER header;
      RECT rect;
    } list{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {0, 0, kSize, kSize}},
           {0, 0, kSize, kSize}};
    all->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0);
    d->SetClipper(all);
    RECT to = dest_rect, from = src_rect;
    d->Blt(&to, src_, &from, DDBLT_WAIT, nullptr);
    d->SetClipper(nullptr);
    all->Release();
    return all_pixels(d);
  }

  // The destination shows the blit inside the stars' full region and dest_rect, and the
  // background elsewhere.
  void expect_region_of(const std::vector<Star>& stars, IDirectDrawSurface* dst,
                        const RECT& dest_rect, const RECT& src_rect) {
    HRGN region = star_region(stars);
    const std::vector<uint32_t> blit = whole_blit(dest_rect, src_rect);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool in = region && PtInRegion(region, x, y) && x >= dest_rect.left &&
                        x < dest_rect.right && y >= dest_rect.top && y < dest_rect.bottom;
        ASSERT_EQ(pixel(dst, x, y), in ? blit[static_cast<size_t>(y * kSize + x)] : kBackground)
            << "at " << x << "," << y;
      }
    }
    if (region) DeleteObject(region);
  }

  IDirectDrawSurface* src_ = nullptr;
  IDirectDrawClipper* clipper_ = nullptr;
};

struct Placement {
  RECT dest, src;
  int a, b;         // rings and stars per ring, or columns and rows
  int twist;        // rings only
  int rx, ry;
  unsigned steps;   // spread or area steps
  unsigned grow_steps, step;
};

// Destination rectangles inside the 64 x 64 destination, across its edges and around it;
// stars from a few pixels to 60,000 across (their full region has up to 60,000 rows).
const Placement kPlacements[] = {
    {{4, 2, 60, 62}, {4, 2, 60, 62}, 3, 5, 90, 6, 8, 10, 10, 4},
    {{4, 2, 60, 62}, {4, 2, 60, 62}, 4, 7, 45, 5, 5, 10, 10, 30},
    {{-30, -20, 100, 90}, {0, 0, 64, 64}, 3, 6, 60, 12, 9, 10, 10, 10},
    {{-30, -20, 100, 90}, {0, 0, 64, 64}, 2, 5, -30, 40, 40, 10, 10, 400},
    {{10, 10, 40, 30}, {10, 10, 40, 30}, 2, 3, 20, 30, 30, 4, 4, 9},
    {{50, 40, 300, 200}, {0, 0, 64, 64}, 3, 4, 10, 20, 25, 10, 10, 250},
    {{0, 0, 64, 64}, {0, 0, 64, 64}, 5, 8, 90, 40, 40, 60, 10, 7500},
    {{-3000, 0, 70, 64}, {0, 0, 64, 64}, 3, 3, 0, 2, 3, 5, 1, 10000},
    {{20, -5, 30, 1000}, {20, 0, 30, 64}, 1, 5, 0, 30, 30, 5, 1, 5},
    // Stars about 8,000 across, mirrored (winding the other way): ring 0 is kept whole,
    // ring 1, 200 pixels out, is cut, and the two overlap on the destination.
    {{-109, -109, 173, 173}, {0, 0, 64, 64}, 2, 1, 0, -4000, 4000, 1, 1, 1},
};

// Large stars are cut to the destination before their region is made, small ones are made
// as they are; with every star cut (forced), and at stars far larger than the destination,
// the destination shows exactly what the stars' full region gives.
TEST_F(StarLimits, StepsRevealWhatTheFullRegionGives) {
  for (const bool grid : {false, true}) {
    for (const bool cut_all : {false, true}) {
      zoruvu::force_cut_stars(cut_all);
      for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << (grid ? "grid " : "rings ") << p.a << " x " << p.b
                                        << " step " << p.step << (cut_all ? " (every star cut)" : ""));
        IDirectDrawSurface* dst = destination_surface(kSize, kSize, kRgb565, kBackground);
        std::vector<Star> stars;
        if (grid) {
          vek_ShowStarFill2(dst, &p.dest, clipper_, p.a, p.b, p.rx, p.ry, src_, &p.src, p.steps,
                            p.grow_steps, p.step);
          stars = grid_stars(p.dest, p.a, p.b, p.rx, p.ry, p.steps, p.grow_steps, p.step);
        } else {
          vek_ShowStarFill(dst, &p.dest, clipper_, p.a, p.b, p.twist, p.rx, p.ry, src_, &p.src,
                           p.steps, p.grow_steps, p.step);
          stars = ring_stars(p.dest, p.a, p.b, p.twist, p.rx, p.ry, p.steps, p.grow_steps, p.step);
        }
        expect_region_of(stars, dst, p.dest, p.src);
        if (HasFailure()) return;
      }
    }
  }
}

// The rectangles that stand for a star inside a rectangle give each pixel there the
// winding number the star gives it: with the star traced backwards they cancel it, and the
// region of both is empty inside the rectangle (and the backward star alone outside it).
TEST(StarInside, CancelsTheStarTracedBackwards) {
  const RECT within{-7, 3, 41, 29};
  const std::vector<std::vector<POINT>> stars = {
      {{17, -30}, {37, 40}, {-20, 0}, {55, 0}, {-3, 40}},  // a pentagram across the rectangle
      {{0, 0}, {2000, 3000}, {-1900, -900}, {1900, -900}, {-2000, 3000}},
      {{-100000, 16}, {90000, 17}, {5, -70000}, {6, 80000}, {-100000, 15}},
      {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}},  // a rectangle inside, clockwise
      {{100, 100}, {200, 300}, {150, 50}, {120, 400}, {100, 100}},  // outside
  };
  for (const auto& star : stars) {
    zoruvu::PolygonList polygons;
    ASSERT_TRUE(zoruvu::add_star_inside(star.data(), within, polygons));
    const POINT backwards[5] = {star[4], star[3], star[2], star[1], star[0]};
    ASSERT_TRUE(polygons.add(backwards, 5));
    HRGN both = CreatePolyPolygonRgn(polygons.points(), polygons.counts(), polygons.count(), WINDING);
    HRGN alone = CreatePolygonRgn(backwards, 5, WINDING);
    ASSERT_NE(both, nullptr);
    for (int y = within.top - 3; y < within.bottom + 3; ++y) {
      for (int x = within.left - 3; x < within.right + 3; ++x) {
        const bool inside = x >= within.left && x < within.right && y >= within.top && y < within.bottom;
        ASSERT_EQ(PtInRegion(both, x, y) != 0, !inside && PtInRegion(alone, x, y) != 0)
            << "at " << x << "," << y << " of the star from " << star[0].x << "," << star[0].y;
      }
    }
    DeleteObject(both);
    DeleteObject(alone);
  }
}

// A star whose edges all pass by a rectangle gives all its pixels one winding number:
// then, and only then far enough away, edges are not "near". Five-sided paths with one
// side running down (or across, or aslant) at every offset from a 10 x 10 rectangle.
TEST(StarInside, EdgesNearARectangle) {
  const RECT r{0, 0, 10, 10};
  std::vector<std::vector<POINT>> paths;
  for (LONG k = -6; k <= 16; ++k) {
    paths.push_back({{k, -100}, {k, 100}, {k + 50, 100}, {k + 50, -100}, {k + 25, -100}});
    paths.push_back({{k - 50, -100}, {k - 50, 100}, {k, 100}, {k, -100}, {k - 25, -100}});
    paths.push_back({{-100, k}, {100, k}, {100, k + 50}, {-100, k + 50}, {-100, k + 25}});
    paths.push_back({{-100, k - 50}, {100, k - 50}, {100, k}, {-100, k}, {-100, k - 25}});
    paths.push_back({{k - 100, -100}, {k + 100, 100}, {k + 200, 0}, {k + 100, -200}, {k, -300}});
  }
  for (const auto& path : paths) {
    const int corner = zoruvu::star_winding_at(path.data(), r.left, r.top);
    bool one_winding = true;
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x)
        one_winding &= zoruvu::star_winding_at(path.data(), x, y) == corner;
    const bool edges_near = zoruvu::star_edges_near(path.data(), r);
    SCOPED_TRACE(testing::Message() << "path from " << path[0].x << "," << path[0].y << " to "
                                    << path[1].x << "," << path[1].y);
    if (!one_winding) EXPECT_TRUE(edges_near);
    // Three pixels or more from every side counts as passing by.
    bool passing_by = true;
    for (size_t k = 0; k < path.size(); ++k) {
      const POINT& a = path[k];
      const POINT& b = path[(k + 1) % path.size()];
      const bool vertical = a.x == b.x, horizontal = a.y == b.y;
      if (vertical && a.x > r.left - 3 && a.x < r.right + 3 &&
          std::max(a.y, b.y) > r.top - 3 && std::min(a.y, b.y) < r.bottom + 3) passing_by = false;
      if (horizontal && a.y > r.top - 3 && a.y < r.bottom + 3 &&
          std::max(a.x, b.x) > r.left - 3 && std::min(a.x, b.x) < r.right + 3) passing_by = false;
      if (!vertical && !horizontal) passing_by = false;  // aslant: not judged here
    }
    if (passing_by) EXPECT_FALSE(edges_near);
  }
}

// The clipper keeps the star clip list the blit went through: of stars thousands of
// pixels across, only rectangles inside the destination rectangle and the surface.
TEST_F(StarLimits, TheClipListOfLargeStarsLiesWhereTheBlitDraws) {
  const RECT d{-10, 8, 50, 200};
  vek_ShowStarFill(src_, &d, clipper_, 3, 6, 0, 9000, 9000, src_, &d, 4, 4, 4);
  const std::vector<RECT> rects = clip_list(clipper_);
  ASSERT_FALSE(rects.empty());
  for (const RECT& r : rects) {
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 8);
    EXPECT_LE(r.right, 50);
    EXPECT_LE(r.bottom, kSize);
  }
}

// Stars of radius 40 at step 10 keep growing: at step 1,000,000 they are 8 million pixels
// across, at 2^32 - 1 as large as 32-bit coordinates go, and their full region would have
// millions of rows. They cover the whole 640 x 480 destination, which shows every pixel
// of the source, in about the time of step 10 (stars of screen size, a region of screen
// size) and through a clip list of a few rectangles.
TEST_F(StarLimits, StarsOfAnySizeRevealEveryPixelInTheTimeOfAScreen) {
  IDirectDrawSurface* src = make_surface(640, 480, kRgb565, pattern_pixel);
  const RECT r{0, 0, 640, 480};
  auto seconds_of = [](auto call) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
      const auto start = std::chrono::steady_clock::now();
      call();
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
  };
  for (const bool grid : {false, true}) {
    auto call = [&](IDirectDrawSurface* dst, DWORD step) {
      if (grid) vek_ShowStarFill2(dst, &r, clipper_, 12, 9, 40, 40, src, &r, 60, 10, step);
      else vek_ShowStarFill(dst, &r, clipper_, 8, 12, 90, 40, 40, src, &r, 60, 10, step);
    };
    IDirectDrawSurface* peer = destination_surface(640, 480, kRgb565, kBackground);
    const double screen = seconds_of([&] { call(peer, 10); });
    for (const DWORD step : {1000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      SCOPED_TRACE(testing::Message() << (grid ? "grid" : "rings") << " at step " << step);
      IDirectDrawSurface* dst = destination_surface(640, 480, kRgb565, kBackground);
      const double seconds = seconds_of([&] { call(dst, step); });
      EXPECT_EQ(pixel_bytes(dst), pixel_bytes(src));
      EXPECT_LE(clip_list(clipper_).size(), 480u);
      // Generous: the full region takes seconds at step 1,000,000 and never ends at 2^32 - 1.
      EXPECT_LT(seconds, 20 * screen + 0.05) << "step 10 took " << screen << " s";
    }
  }
}

// Cutting stars takes blocks of the library heap besides the star lists and the region
// data; a failure at any of them draws nothing and leaves no block behind.
TEST_F(StarLimits, HeapFailuresWhileCuttingDrawNothingAndLoseNothing) {
  const RECT d{0, 0, kSize, kSize};
  const size_t blocks = library_heap_blocks();
  for (const bool grid : {false, true}) {
    bool drawn = false;
    for (int skip = 0; !drawn; ++skip) {
      ASSERT_LT(skip, 100);
      IDirectDrawSurface* dst = destination_surface(kSize, kSize, kRgb565, kBackground);
      zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
      if (grid) vek_ShowStarFill2(dst, &d, clipper_, 3, 3, 40, 40, src_, &d, 1, 1, 2000);
      else vek_ShowStarFill(dst, &d, clipper_, 2, 5, 0, 40, 40, src_, &d, 1, 1, 2000);
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      EXPECT_EQ(library_heap_blocks(), blocks) << "failure at allocation " << skip;
      drawn = pixel_bytes(dst) == pixel_bytes(src_);
      if (!drawn) {
        for (uint32_t p : all_pixels(dst)) ASSERT_EQ(p, kBackground) << "failure at allocation " << skip;
      }
    }
  }
}

// The transition's clipper is attached, takes the star list and is taken off again; when
// DirectDraw refuses one of these the call draws nothing it should not, and leaves the
// destination with its own clipper or with none, never with the transition's.
TEST_F(StarLimits, RefusedClipperStepsLeaveNothingHalfDone) {
  const RECT d{0, 0, kSize, kSize};
  IDirectDrawClipper* host = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &host, nullptr), DD_OK);
  struct {
    RGNDATAHEADER header;
    RECT rect;
  } host_list{{sizeof(RGNDATAHEADER), RDH_RECTANGLES, 1, sizeof(RECT), {0, 0, kSize, kSize}},
              {0, 0, kSize, kSize}};
  ASSERT_EQ(host->SetClipList(reinterpret_cast<RGNDATA*>(&host_list), 0), DD_OK);
  struct Case {
    const char* name;
    bool host_attached;
    int skip;        // SetClipper calls that succeed first
    bool drawn;      // the stars are revealed
    bool host_after;  // the host's clipper is attached afterwards (else none)
  } cases[] = {
      {"attaching fails", false, 0, false, false},
      {"attaching fails, host clipper", true, 0, false, true},
      {"putting back fails", false, 1, true, false},
      {"putting back the host's fails", true, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IDirectDrawSurface* dst = destination_surface(kSize, kSize, kRgb565, kBackground);
    if (c.host_attached) ASSERT_EQ(dst->SetClipper(host), DD_OK);
    zp_fail_next(ZP_OP_SET_CLIPPER, c.skip, 1);
    vek_ShowStarFill(dst, &d, clipper_, 1, 1, 0, 12, 12, src_, &d, 4, 4, 4);
    zp_clear_faults(ZP_OP_SET_CLIPPER);
    EXPECT_EQ(pixel(dst, 32, 32) != kBackground, c.drawn);
    EXPECT_EQ(pixel(dst, 1, 1), kBackground) << "only the star is revealed";
    IDirectDrawClipper* attached = nullptr;
    const HRESULT result = dst->GetClipper(&attached);
    if (c.host_after) {
      EXPECT_EQ(result, DD_OK);
      EXPECT_EQ(attached, host);
    } else {
      EXPECT_EQ(result, DDERR_NOCLIPPERATTACHED);
    }
    if (attached) attached->Release();
    dst->SetClipper(nullptr);
  }
  host->Release();
}

// A clipper that follows a window refuses a clip list: the blit would go through the
// window's area instead of the stars, so nothing is drawn.
TEST_F(StarLimits, AClipperThatRefusesTheListDrawsNothing) {
  HWND window = CreateWindowExA(0, "star-test", "", WS_POPUP, 0, 0, kSize, kSize, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(clipper_->SetHWnd(0, window), DD_OK);
  const RECT d{0, 0, kSize, kSize};
  IDirectDrawSurface* dst = destination_surface(kSize, kSize, kRgb565, kBackground);
  vek_ShowStarFill(dst, &d, clipper_, 2, 5, 0, 12, 12, src_, &d, 4, 4, 4);
  vek_ShowStarFill2(dst, &d, clipper_, 2, 2, 12, 12, src_, &d, 4, 4, 4);
  for (uint32_t p : all_pixels(dst)) ASSERT_EQ(p, kBackground);
  IDirectDrawClipper* attached = nullptr;
  EXPECT_EQ(dst->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);
  DestroyWindow(window);
}

}  // namespace
}  // namespace zoruvu_test
