// Regions: rectangle algebra with complexity codes, GetRegionData banding, polygon fill
// rules against hand-made shapes and against a per-pixel reference.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "gdi_test_support.h"
#include "zoruvu_platform/gdi.h"

using gdi_test::TestSurface;

namespace {

using gdi_test::rects_of;

bool same(const std::vector<RECT>& a, const std::vector<RECT>& b) { return gdi_test::same_rects(a, b); }
std::string describe(const std::vector<RECT>& rects) { return gdi_test::describe_rects(rects); }

TEST(Regions, CombineModesGiveBandedRectanglesAndComplexity) {
  // a = (0,0)-(4,4), b = (2,2)-(6,6)
  struct Case {
    int mode;
    int complexity;
    std::vector<RECT> rects;
  };
  // Rectangles come in bands of rows, top to bottom and left to right within a band. For RGN_XOR,
  // rows 0 to 2 hold only a (0 to 4), rows 2 to 4 lose the shared columns 2 to 4 and keep 0 to 2
  // and 4 to 6, and rows 4 to 6 hold only b (2 to 6). One rectangle is SIMPLEREGION, more are
  // COMPLEXREGION.
  const Case cases[] = {
      {RGN_AND, SIMPLEREGION, {{2, 2, 4, 4}}},
      {RGN_OR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
      {RGN_XOR, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
      {RGN_DIFF, COMPLEXREGION, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
      {RGN_COPY, SIMPLEREGION, {{0, 0, 4, 4}}},
  };
  HRGN a = CreateRectRgn(0, 0, 4, 4), b = CreateRectRgn(2, 2, 6, 6);
  for (const Case& c : cases) {
    HRGN dest = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(dest, a, b, c.mode), c.complexity) << c.mode;
    auto rects = rects_of(dest);
    EXPECT_TRUE(same(rects, c.rects)) << c.mode << ": " << describe(rects);
    DeleteObject(dest);
  }
  // dest starts with one pixel in it, so NULLREGION can only come from the combine and not from
  // what the handle held before.
  HRGN far = CreateRectRgn(10, 10, 12, 12), dest = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(CombineRgn(dest, a, far, RGN_AND), NULLREGION);
  EXPECT_EQ(CombineRgn(dest, a, nullptr, RGN_OR), ERROR);
  // 99 is none of the five combine modes.
  EXPECT_EQ(CombineRgn(dest, a, b, 99), ERROR);
  // A source may be the destination too.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), COMPLEXREGION);
  // (5,5) lies in b alone, so a hit shows that a now holds the union.
  EXPECT_TRUE(PtInRegion(a, 5, 5));
  for (HRGN r : {a, b, far, dest}) EXPECT_TRUE(DeleteObject(r));
  EXPECT_EQ(CombineRgn(dest, a, b, RGN_OR), ERROR);  // deleted handles
}

TEST(Regions, RectangleRegionsAndQueries) {
  HRGN r = CreateRectRgn(5, 7, 1, 2);  // corners put in order
  RECT box;
  EXPECT_EQ(GetRgnBox(r, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.bottom, 7);
  EXPECT_TRUE(PtInRegion(r, 1, 2));
  EXPECT_FALSE(PtInRegion(r, 5, 2));  // right and bottom edges are outside
  EXPECT_FALSE(PtInRegion(r, 1, 7));
  // The region moves from (1,2)-(5,7) to (0,0)-(4,5), which the checks below rely on.
  EXPECT_EQ(OffsetRgn(r, -1, -2), SIMPLEREGION);
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  // The right edge is at 4 here, and adding 0x7FFFFFFF to it would overflow a LONG.
  EXPECT_EQ(OffsetRgn(r, 0x7FFFFFFF, 0), ERROR);  // out of range: unchanged
  EXPECT_TRUE(PtInRegion(r, 0, 0));
  // Only columns 3 to 4 and rows 3 to 5 are shared; a partial overlap is enough for RectInRegion.
  RECT inside{3, 3, 10, 10};
  EXPECT_TRUE(RectInRegion(r, &inside));
  RECT indirect{0, 0, 4, 5};
  HRGN same_region = CreateRectRgnIndirect(&indirect);
  EXPECT_TRUE(EqualRgn(r, same_region));
  // Left equals right, so there is no width and the region is empty whatever its height.
  HRGN empty = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  EXPECT_EQ(rects_of(empty).size(), 0u);
  EXPECT_FALSE(EqualRgn(r, empty));
  for (HRGN h : {r, same_region, empty}) DeleteObject(h);
}

TEST(Regions, GetRegionDataSizeQueryAndShortBuffer) {
  HRGN a = CreateRectRgn(0, 0, 2, 2), b = CreateRectRgn(4, 0, 6, 2);
  CombineRgn(a, a, b, RGN_OR);
  DWORD size = GetRegionData(a, 0, nullptr);
  // The gap between columns 2 and 4 keeps the two boxes apart in their band, so the data is one
  // header and two rectangles.
  EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  std::vector<BYTE> buffer(size);
  EXPECT_EQ(GetRegionData(a, size - 1, reinterpret_cast<RGNDATA*>(buffer.data())), 0u);
  auto rects = rects_of(a);
  EXPECT_TRUE(same(rects, {{0, 0, 2, 2}, {4, 0, 6, 2}})) << describe(rects);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  // This fills the buffer, which the bounds check and both ExtCreateRegion calls below read; the
  // short call above returned 0.
  GetRegionData(a, size, data);
  EXPECT_EQ(data->rdh.rcBound.right, 6);
  // The data makes the same region again.
  HRGN copy = ExtCreateRegion(nullptr, size, data);
  EXPECT_TRUE(EqualRgn(copy, a));
  // With one byte less than its header and rectangles take up, the data is refused.
  EXPECT_EQ(ExtCreateRegion(nullptr, size - 1, data), nullptr);
  for (HRGN h : {a, b, copy}) DeleteObject(h);
}

// A pentagram drawn as one self-crossing polygon.
std::vector<POINT> pentagram(int cx, int cy, int radius) {
  std::vector<POINT> points;
  for (int k = 0; k < 5; ++k) {
    // Starting at -90 degrees puts the first vertex at the top, as y grows downwards. 2 * k % 5
    // visits the corners in the order 0, 2, 4, 1, 3, and skipping one each time is what makes the
    // edges cross.
    double angle = -M_PI / 2 + (2 * k % 5) * 2 * M_PI / 5;
    points.push_back(POINT{cx + static_cast<LONG>(std::lround(radius * std::cos(angle))),
                           cy + static_cast<LONG>(std::lround(radius * std::sin(angle)))});
  }
  return points;
}

TEST(Regions, PentagramIsSolidWithWindingAndHollowWithAlternate) {
  // The outline goes round the centre twice. WINDING counts 2, which is not zero, so the centre is
  // inside; ALTERNATE sees an even number of crossings, so it is outside. The arms are enclosed
  // once and are inside by both rules.
  auto star = pentagram(50, 50, 40);
  HRGN winding = CreatePolygonRgn(star.data(), 5, WINDING);
  HRGN alternate = CreatePolygonRgn(star.data(), 5, ALTERNATE);
  ASSERT_NE(winding, nullptr);
  ASSERT_NE(alternate, nullptr);
  EXPECT_TRUE(PtInRegion(winding, 50, 50));
  EXPECT_FALSE(PtInRegion(alternate, 50, 50));
  for (HRGN r : {winding, alternate}) {
    EXPECT_TRUE(PtInRegion(r, 50, 15));   // top point
    EXPECT_FALSE(PtInRegion(r, 20, 20));  // between points
  }
  HRGN centre = CreateRectRgn(0, 0, 0, 0);
  // The arms are in both regions and cancel out, which leaves the part that only WINDING fills.
  EXPECT_EQ(CombineRgn(centre, winding, alternate, RGN_DIFF), COMPLEXREGION);
  RECT box;
  GetRgnBox(centre, &box);  // the hollow is the inner pentagon, well inside the star
  EXPECT_GT(box.left, 30);
  EXPECT_LT(box.right, 70);
  for (HRGN r : {winding, alternate, centre}) DeleteObject(r);
}

TEST(Regions, OverlappingPolygonsUniteWithWinding) {
  // Both squares lie in one array, and counts splits it into four points each. They run in the
  // same direction, so their overlap has winding number 2: inside with WINDING, which gives the
  // union, and outside with ALTERNATE, which gives the exclusive or.
  const POINT points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {15, 5}, {15, 15}, {5, 15}};
  const INT counts[] = {4, 4};
  HRGN winding = CreatePolyPolygonRgn(points, counts, 2, WINDING);
  HRGN alternate = CreatePolyPolygonRgn(points, counts, 2, ALTERNATE);
  HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), both = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(both, a, b, RGN_OR);
  EXPECT_TRUE(EqualRgn(winding, both));
  CombineRgn(both, a, b, RGN_XOR);
  EXPECT_TRUE(EqualRgn(alternate, both));
  // A rectangle polygon is exactly the rectangle region.
  HRGN square = CreatePolygonRgn(points, 4, ALTERNATE);
  EXPECT_TRUE(EqualRgn(square, a));
  for (HRGN r : {winding, alternate, a, b, both, square}) DeleteObject(r);
}

TEST(Regions, FillRgnPaintsOnlyTheRegionInsideTheSurface) {
  TestSurface s(gdi_test::kRgb565, 8, 8);
  HRGN a = CreateRectRgn(-4, -4, 3, 3), b = CreateRectRgn(6, 6, 20, 20);
  CombineRgn(a, a, b, RGN_OR);
  HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbColor, RGB(0, 255, 0));
  EXPECT_TRUE(FillRgn(s.dc(), a, brush));
  // Clipped to the 8 by 8 surface, a's own box keeps columns and rows 0 to 2, which is 9 pixels,
  // and b's keeps 6 and 7, which is 4.
  EXPECT_EQ(s.touched_pixels(), 9 + 4);
  // Full green in 5-6-5 is the six middle bits, 0x07E0.
  EXPECT_EQ(s.pixel(0, 0), 0x07E0u);
  EXPECT_EQ(s.pixel(7, 7), 0x07E0u);
  EXPECT_TRUE(s.guards_intact());
  EXPECT_FALSE(FillRgn(s.dc(), a, nullptr));
  for (HGDIOBJ h : {HGDIOBJ(a), HGDIOBJ(b), HGDIOBJ(brush)}) DeleteObject(h);
}

TEST(Regions, InvalidPolygonArguments) {
  const POINT points[] = {{0, 0}, {4, 0}, {4, 4}};
  const INT bad_count[] = {-1};
  // 7 is neither ALTERNATE nor WINDING.
  EXPECT_EQ(CreatePolygonRgn(points, 3, 7), nullptr);
  EXPECT_EQ(CreatePolyPolygonRgn(points, bad_count, 1, WINDING), nullptr);
  EXPECT_EQ(CreatePolyPolygonRgn(nullptr, bad_count, 1, WINDING), nullptr);
  HRGN degenerate = CreatePolygonRgn(points, 2, WINDING);  // a line: empty, not an error
  ASSERT_NE(degenerate, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(degenerate, &box), NULLREGION);
  DeleteObject(degenerate);
}

// Per-pixel reference: the point (x, y) is inside by the rule, with crossings at or left of
// the point counted (so left and top boundaries are in, right and bottom ones out).
bool reference_inside(const std::vector<POINT>& pts, const std::vector<INT>& counts, int mode, int x, int y) {
  int winding = 0, crossings = 0;
  size_t first = 0;
  for (INT n : counts) {
    for (INT i = 0; i < n; ++i) {
      // The remainder joins the last point back to the first of the same polygon, so callers don't
      // repeat the closing point.
      POINT a = pts[first + i], b = pts[first + (i + 1) % n];
      if (a.y == b.y) continue;
      // The direction has to be taken before the swap below, which turns every edge to run
      // downwards and so loses it.
      int dir = a.y < b.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      // The top row of an edge counts and the bottom row doesn't, so a vertex where one edge ends
      // and the next goes on downwards is counted once and not twice.
      if (y < a.y || y >= b.y) continue;
      // After the swap dy is positive, so both sides can be multiplied by it without turning the
      // comparison round, and no division rounds the crossing. For an edge from (0,0) to (3,2) at
      // y = 1 the crossing is at 1.5: 3 <= 2x fails for x = 1 and holds for x = 2. The tall
      // polygons below need the 64 bits.
      int64_t dy = b.y - a.y;
      // crossing x <= x  <=>  a.x*dy + (y - a.y)*(b.x - a.x) <= x*dy
      if (int64_t{a.x} * dy + int64_t{y - a.y} * (b.x - a.x) <= int64_t{x} * dy) {
        winding += dir;
        ++crossings;
      }
    }
    first += static_cast<size_t>(n);
  }
  return mode == WINDING ? winding != 0 : (crossings & 1) != 0;
}

TEST(Regions, TallPolygonsAreScannedBandByBandAndMatchTheReference) {
  constexpr LONG kTall = 1 << 26;
  struct Case {
    const char* name;
    std::vector<POINT> points;
  };
  // kTall is 2^26 rows, so an edge that shifts 64 columns over it moves one column every 2^20
  // rows. The shapes are millions of rows high yet need few bands.
  const Case cases[] = {
      {"upright rectangle", {{0, -kTall}, {5, -kTall}, {5, kTall}, {0, kTall}}},
      {"edge one column right every million rows", {{0, 0}, {10, 0}, {10 + 64, kTall}, {0, kTall}}},
      {"edge one column left every million rows", {{0, 0}, {100, 0}, {100 - 64, kTall}, {0, kTall}}},
      {"two nearly upright edges crossing", {{0, 0}, {40, kTall}, {40, 0}, {0, kTall}}},
  };
  for (const Case& c : cases) {
    for (int mode : {ALTERNATE, WINDING}) {
      HRGN r = CreatePolygonRgn(c.points.data(), static_cast<int>(c.points.size()), mode);
      ASSERT_NE(r, nullptr) << c.name;
      const std::vector<INT> counts{static_cast<INT>(c.points.size())};
      int wrong = 0;
      // Checking every row would take far too long, so the rows are picked: the ends, the
      // surroundings of 0, and the middle, where the two crossing edges meet at column 20. Row
      // kTall is just past the bottom of every shape.
      for (LONG y : {-kTall, -1, 0, 1, 999999, 1000000, kTall / 2, kTall / 2 + 1, kTall - 1, kTall})
        for (LONG x = -2; x < 102; ++x)
          wrong += (PtInRegion(r, x, y) != 0) != reference_inside(c.points, counts, mode, x, y);
      EXPECT_EQ(wrong, 0) << c.name << " mode " << mode;
      DeleteObject(r);
    }
  }
  // A rectangle polygon of any height is exactly the rectangle region.
  HRGN tall = CreatePolygonRgn(cases[0].points.data(), 4, WINDING);
  HRGN rect = CreateRectRgn(0, -kTall, 5, kTall);
  EXPECT_TRUE(EqualRgn(tall, rect));
  for (HRGN h : {tall, rect}) DeleteObject(h);
}

TEST(Regions, APolygonOfMoreThanAMillionBandsOrScanRowsIsRefused) {
  // Every row of a triangle with edges of slope 1 is a band of its own.
  constexpr LONG kRows = 1 << 21;
  const POINT triangle[] = {{0, 0}, {kRows, kRows}, {-kRows, kRows}};
  EXPECT_EQ(CreatePolygonRgn(triangle, 3, WINDING), nullptr);
  // A slanted line drawn there and back has no area, but every row moves its edges.
  const POINT line[] = {{0, 0}, {2 * kRows, 2 * kRows}};
  EXPECT_EQ(CreatePolygonRgn(line, 2, WINDING), nullptr);
  // The same kind of line over 1000 rows is accepted and comes out empty, so it is the number of
  // rows that gets the long one refused.
  const POINT short_line[] = {{0, 0}, {1000, 1000}};
  HRGN empty = CreatePolygonRgn(short_line, 2, WINDING);
  ASSERT_NE(empty, nullptr);
  RECT box;
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(empty);
  // Row y spans columns -y to y, so no two rows are alike and none merge: rows 1 to 999 give one
  // rectangle each.
  const POINT smaller[] = {{0, 0}, {1000, 1000}, {-1000, 1000}};
  HRGN r = CreatePolygonRgn(smaller, 3, WINDING);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(GetRegionData(r, 0, nullptr), sizeof(RGNDATAHEADER) + 999 * sizeof(RECT));  // the apex row is empty
  DeleteObject(r);
}

// Tens of thousands of overlapping polygons (a star fill of many stars over a small area)
// cost n log n a scan row: the order of the active edges is never sorted edge by edge. The
// region of identical stars, and of stars on a handful of places, is that of the distinct
// ones.
TEST(Regions, ManyOverlappingPolygonsAreScannedQuicklyAndExactly) {
  constexpr int kStars = 100000;
  constexpr int kPlaces = 7;
  std::vector<POINT> points;
  std::vector<INT> counts;
  std::vector<POINT> distinct_points;
  std::vector<INT> distinct_counts;
  for (int i = 0; i < kStars; ++i) {
    // Places are 3 columns and 1 row apart, with centres from (20,20) to (38,26). With radius 15,
    // every star fits in the 60 by 45 pixels checked below.
    const auto star = pentagram(20 + 3 * (i % kPlaces), 20 + (i % kPlaces), 15);
    points.insert(points.end(), star.begin(), star.end());
    counts.push_back(5);
    // The first kPlaces stars have one on each place, which makes them the distinct set.
    if (i < kPlaces) {
      distinct_points.insert(distinct_points.end(), star.begin(), star.end());
      distinct_counts.push_back(5);
    }
  }
  const auto start = std::chrono::steady_clock::now();
  HRGN many = CreatePolyPolygonRgn(points.data(), counts.data(), kStars, WINDING);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_NE(many, nullptr);
  EXPECT_LT(seconds, 10.0) << "the scan sorts its active edges one by one";
  // The comparison holds only with WINDING: copies of a star all turn the same way, so their
  // winding numbers add up and never cancel. With ALTERNATE, an even number of copies would cancel
  // out.
  HRGN few = CreatePolyPolygonRgn(distinct_points.data(), distinct_counts.data(), kPlaces, WINDING);
  ASSERT_NE(few, nullptr);
  EXPECT_TRUE(EqualRgn(many, few));
  // Only the small region is checked pixel by pixel, because the reference walks every edge for
  // each pixel; the equality above carries the result over to the large one.
  int wrong = 0;
  for (int y = 0; y < 45; ++y)
    for (int x = 0; x < 60; ++x)
      wrong += (PtInRegion(few, x, y) != 0) != reference_inside(distinct_points, distinct_counts, WINDING, x, y);
  EXPECT_EQ(wrong, 0);
  for (HRGN r : {many, few}) DeleteObject(r);
}

TEST(Regions, RandomPolygonsMatchThePerPixelReference) {
  // The seed is fixed and printed with the round and mode, so a failing polygon can be made again.
  const unsigned seed = 20261222;
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coordinate(-5, 45), vertices(3, 9), polygons(1, 3);
  for (int round = 0; round < 60; ++round) {
    std::vector<POINT> pts;
    std::vector<INT> counts(static_cast<size_t>(polygons(random)));
    for (INT& n : counts) {
      n = vertices(random);
      // Values in braces are evaluated left to right, so x is drawn before y; in a plain function
      // call the order would be open and the same seed could give other polygons.
      for (INT i = 0; i < n; ++i) pts.push_back(POINT{coordinate(random), coordinate(random)});
    }
    for (int mode : {ALTERNATE, WINDING}) {
      HRGN r = CreatePolyPolygonRgn(pts.data(), counts.data(), static_cast<int>(counts.size()), mode);
      ASSERT_NE(r, nullptr);
      int wrong = 0;
      // Coordinates run from -5 to 45, so -6 to 46 also checks a margin of one pixel that has to
      // stay outside.
      for (int y = -6; y < 47; ++y)
        for (int x = -6; x < 47; ++x)
          wrong += (PtInRegion(r, x, y) != 0) != reference_inside(pts, counts, mode, x, y);
      EXPECT_EQ(wrong, 0) << "seed " << seed << " round " << round << " mode " << mode;
      DeleteObject(r);
    }
  }
}

}  // namespace
