// Regions built one rectangle at a time in reading order, where CombineRgn appends instead
// of making a full union: the rectangle lists must be exactly those of the general union.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "zoruvu_platform/gdi.h"

namespace {

using gdi_test::rects_of;

bool same(const std::vector<RECT>& a, const std::vector<RECT>& b) { return gdi_test::same_rects(a, b); }
std::string describe(const std::vector<RECT>& rects) { return gdi_test::describe_rects(rects); }

// The runs of a row mask, as one-row rectangles in reading order.
using Mask = std::vector<std::vector<bool>>;
std::vector<RECT> runs_of(const Mask& mask) {
  std::vector<RECT> runs;
  for (size_t y = 0; y < mask.size(); ++y)
    for (size_t x = 0; x < mask[y].size();) {
      if (!mask[y][x]) {
        ++x;
        continue;
      }
      const size_t start = x;
      while (x < mask[y].size() && mask[y][x]) ++x;
      runs.push_back(RECT{static_cast<LONG>(start), static_cast<LONG>(y), static_cast<LONG>(x),
                          static_cast<LONG>(y + 1)});
    }
  return runs;
}

// Rows that make every shape of append: repeated rows (bands merge downwards), a row whose
// first run repeats a lone run above it (a band of several rows is split), sparse and
// dense rows, full rows and empty ones.
Mask random_mask(std::mt19937& random, int width, int height) {
  Mask mask;
  std::uniform_int_distribution<int> kind(0, 5), percent(0, 99);
  for (int y = 0; y < height; ++y) {
    std::vector<bool> row(static_cast<size_t>(width), false);
    const int k = kind(random);
    if (k == 0 && !mask.empty()) {
      row = mask.back();
    } else if (k == 1) {
      std::fill(row.begin(), row.end(), true);
    } else if (k == 2 && !mask.empty()) {
      row = mask.back();
      for (size_t x = row.size() / 2; x < row.size(); ++x) row[x] = percent(random) < 50;
    } else if (k != 3) {
      const int density = k == 4 ? 85 : 40;
      for (size_t x = 0; x < row.size(); ++x) row[x] = percent(random) < density;
    }
    mask.push_back(row);
  }
  return mask;
}

// How a build uses its handles.
enum class Protocol { TwoHandles, InPlace, TwoHandlesDisturbed };

HRGN build(const std::vector<RECT>& runs, Protocol protocol) {
  if (runs.empty()) return CreateRectRgn(0, 0, 0, 0);
  const RECT& first = runs[0];
  HRGN current = CreateRectRgn(first.left, first.top, first.right, first.bottom);
  HRGN other = CreateRectRgn(first.left, first.top, first.right, first.bottom);
  for (size_t i = 1; i < runs.size(); ++i) {
    const RECT& r = runs[i];
    HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    if (protocol == Protocol::InPlace) {
      CombineRgn(current, current, piece, RGN_OR);
    } else {
      if (protocol == Protocol::TwoHandlesDisturbed && i % 7 == 0) {
        // The other handle changes behind the build; the next combine must not trust it.
        HRGN stray = CreateRectRgn(0, 1000, 3, 1001);
        CombineRgn(other, other, stray, RGN_OR);
        DeleteObject(stray);
      }
      CombineRgn(other, current, piece, RGN_OR);
      std::swap(current, other);
    }
    DeleteObject(piece);
  }
  DeleteObject(other);
  return current;
}

// The general union: the same rectangles added bottom-up, each before the region's first band.
HRGN build_bottom_up(const std::vector<RECT>& runs) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (size_t i = runs.size(); i-- > 0;) {
    const RECT& r = runs[i];
    HRGN piece = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(region, piece, region, RGN_OR);
    DeleteObject(piece);
  }
  return region;
}

TEST(RegionAppend, ReadingOrderBuildsEqualTheGeneralUnion) {
  const unsigned seed = 20261222;
  std::mt19937 random(seed);
  for (int round = 0; round < 80; ++round) {
    const Mask mask = random_mask(random, 1 + round % 23, 1 + round % 17);
    const std::vector<RECT> runs = runs_of(mask);
    HRGN reference = build_bottom_up(runs);
    const std::vector<RECT> expected = rects_of(reference);
    for (Protocol protocol : {Protocol::TwoHandles, Protocol::InPlace, Protocol::TwoHandlesDisturbed}) {
      HRGN region = build(runs, protocol);
      const std::vector<RECT> got = rects_of(region);
      // A combine replaces its destination whatever it held, so the strays never show.
      EXPECT_TRUE(same(got, expected))
          << "seed " << seed << " round " << round << " protocol " << static_cast<int>(protocol)
          << "\n got " << describe(got) << "\nwant " << describe(expected);
      EXPECT_TRUE(EqualRgn(region, reference));
      DeleteObject(region);
    }
    DeleteObject(reference);
  }
}

TEST(RegionAppend, HandMadeShapes) {
  struct Case {
    const char* name;
    std::vector<RECT> runs;
    std::vector<RECT> expected;
  };
  const Case cases[] = {
      {"touching runs merge", {{0, 0, 2, 1}, {2, 0, 5, 1}}, {{0, 0, 5, 1}}},
      {"equal rows merge downwards", {{1, 0, 3, 1}, {1, 1, 3, 2}, {1, 2, 3, 3}}, {{1, 0, 3, 3}}},
      {"a two-box band merges with the band above once complete",
       {{0, 0, 1, 1}, {2, 0, 3, 1}, {0, 1, 1, 2}, {2, 1, 3, 2}},
       {{0, 0, 1, 2}, {2, 0, 3, 2}}},
      {"a second run splits a merged band",
       {{0, 0, 2, 1}, {0, 1, 2, 2}, {4, 1, 5, 2}},
       {{0, 0, 2, 1}, {0, 1, 2, 2}, {4, 1, 5, 2}}},
      {"a gap between rows keeps bands apart", {{0, 0, 2, 1}, {0, 2, 2, 3}}, {{0, 0, 2, 1}, {0, 2, 2, 3}}},
      {"a box overlapping the last band takes the general union",
       {{0, 0, 4, 1}, {2, 0, 6, 2}},
       {{0, 0, 6, 1}, {2, 1, 6, 2}}},
  };
  for (const Case& c : cases) {
    for (Protocol protocol : {Protocol::TwoHandles, Protocol::InPlace}) {
      HRGN region = build(c.runs, protocol);
      const std::vector<RECT> got = rects_of(region);
      EXPECT_TRUE(same(got, c.expected)) << c.name << ": " << describe(got);
      RECT box;
      GetRgnBox(region, &box);
      HRGN reference = build_bottom_up(c.runs);
      RECT want;
      GetRgnBox(reference, &want);
      EXPECT_EQ(std::memcmp(&box, &want, sizeof box), 0) << c.name << ": extents";
      DeleteObject(reference);
      DeleteObject(region);
    }
  }
}

}  // namespace
