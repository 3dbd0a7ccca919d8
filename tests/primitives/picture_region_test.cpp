// Picture regions: the covered pixels of a surface as a GDI region, plain and enlarged.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "support/rects.h"
#include "support/surface_fixture.h"
#include "zoruvu/primitives.h"

namespace zoruvu_test {
namespace {

// The rectangles of a region, in the order GetRegionData gives them.
std::vector<RECT> rectangles_of(HRGN region) {
  const DWORD size = GetRegionData(region, 0, nullptr);
  std::vector<unsigned char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  EXPECT_EQ(GetRegionData(region, size, data), size);
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  return std::vector<RECT>(first, first + data->rdh.nCount);
}

class PictureRegions : public SurfaceTest {
 protected:
  // A keyed w x h surface of format f whose covered pixels `covered` says, stored in
  // DescSurface; covered pixels get the value 1 (channel bits set), the others `key`.
  IDirectDrawSurface* keyed_surface(int w, int h, const Format& f, uint32_t key,
                                    const std::function<bool(int, int)>& covered) {
    const uint32_t ink = f.bits == 8 ? (key ^ 1u) : (key ^ f.blue) & (f.red | f.green | f.blue);
    IDirectDrawSurface* s =
        make_surface(w, h, f, [&](int x, int y) { return covered(x, y) ? ink : key; });
    set_source_key(s, key);
    DescSurface = s;
    return s;
  }

  HRGN region(int margin = 0) {
    Param1 = margin;
    HRGN r = margin == 0 ? vek_GetPictureRegion_F() : vek_GetPictureRegion_F_Enlarge();
    if (r) regions_.push_back(r);
    return r;
  }

  void TearDown() override {
    for (HRGN r : regions_) DeleteObject(r);
    SurfaceTest::TearDown();
  }

  std::vector<HRGN> regions_;
};

TEST_F(PictureRegions, NothingCoveredGivesNull) {
  for (const Format* f : {&kIndexed8, &kRgb565, &kRgb888, &kXrgb8888}) {
    keyed_surface(7, 5, *f, 0, [](int, int) { return false; });
    EXPECT_EQ(region(), nullptr) << f->name;
    EXPECT_EQ(region(3), nullptr) << f->name;
  }
}

struct RegionCase {
  const char* name;
  int margin;
  std::vector<POINT> covered;
  std::vector<RECT> expected;  // in GetRegionData's order
};

const RegionCase kRegionCases[] = {
    {"one pixel", 0, {{3, 5}}, {{3, 5, 4, 6}}},
    {"one pixel grown by 2", 2, {{3, 5}}, {{1, 3, 6, 8}}},
    {"a run ends at the last column", 0, {{5, 1}, {6, 1}, {7, 1}}, {{5, 1, 8, 2}}},
    {"a run starts at the first column", 0, {{0, 0}, {1, 0}}, {{0, 0, 2, 1}}},
    {"two pixels above each other join", 0, {{2, 3}, {2, 4}}, {{2, 3, 3, 5}}},
    {"two runs in a row", 0, {{1, 2}, {2, 2}, {5, 2}}, {{1, 2, 3, 3}, {5, 2, 6, 3}}},
    {"runs never continue into the next row", 0, {{7, 0}, {0, 1}}, {{7, 0, 8, 1}, {0, 1, 1, 2}}},
    {"grown runs overlap", 1, {{2, 2}, {4, 2}}, {{1, 1, 6, 4}}},
};

TEST_F(PictureRegions, RegionsOfWorkedExamples) {
  for (const auto& c : kRegionCases) {
    for (const Format* f : {&kIndexed8, &kRgb565, &kRgb555, &kRgb888, &kXrgb8888}) {
      keyed_surface(8, 8, *f, 0, [&](int x, int y) {
        for (const POINT& p : c.covered)
          if (p.x == x && p.y == y) return true;
        return false;
      });
      HRGN r = region(c.margin);
      ASSERT_NE(r, nullptr) << c.name << " " << f->name;
      const std::vector<RECT> got = rectangles_of(r);
      ASSERT_EQ(got.size(), c.expected.size()) << c.name << " " << f->name;
      for (size_t i = 0; i < got.size(); ++i)
        EXPECT_TRUE(same_rect(got[i], c.expected[i]))
            << c.name << " " << f->name << " rectangle " << i << ": " << got[i].left << ","
            << got[i].top << "," << got[i].right << "," << got[i].bottom;
    }
  }
}

// Coverage looks only at the bits of the channel masks: the fourth byte at 32 bits and
// the top bit at 5-5-5 do not make a key pixel covered.
TEST_F(PictureRegions, BitsOutsideTheChannelMasksDoNotCount) {
  struct Case {
    const Format* format;
    uint32_t key, key_with_other_bits;
  };
  const Case cases[] = {{&kXrgb8888, 0x00FF00FF, 0xAAFF00FF}, {&kRgb555, 0x1F, 0x801F}};
  for (const auto& c : cases) {
    IDirectDrawSurface* s = make_surface(4, 2, *c.format, [&](int x, int) {
      return x == 1 ? c.key_with_other_bits : (x == 2 ? c.key ^ 1u : c.key);
    });
    set_source_key(s, c.key);
    DescSurface = s;
    HRGN r = region();
    ASSERT_NE(r, nullptr) << c.format->name;
    HRGN expected = CreateRectRgn(2, 0, 3, 2);
    EXPECT_TRUE(EqualRgn(r, expected)) << c.format->name;
    DeleteObject(expected);
  }
}

// A surface without a source key has nothing transparent: its region is the whole surface.
TEST_F(PictureRegions, ASurfaceWithoutAKeyIsCoveredWhole) {
  IDirectDrawSurface* s = make_surface(5, 3, kRgb565, [](int x, int) { return x == 2 ? 0u : 7u; });
  DescSurface = s;
  HRGN expected = CreateRectRgn(0, 0, 5, 3);
  EXPECT_TRUE(EqualRgn(region(), expected));
  HRGN grown = CreateRectRgn(-1, -1, 6, 4);
  EXPECT_TRUE(EqualRgn(region(1), grown));
  DeleteObject(expected);
  DeleteObject(grown);
}

TEST_F(PictureRegions, AFailedLockGivesNull) {
  keyed_surface(4, 4, kRgb565, 0, [](int, int) { return true; });
  zp_fail_next(ZP_OP_LOCK, 0, 2);
  EXPECT_EQ(region(), nullptr);
  EXPECT_EQ(region(2), nullptr);
  DescSurface = nullptr;
  EXPECT_EQ(region(), nullptr);
}

// Random shapes in every format: the region holds exactly the covered pixels (and, grown,
// equals the union of every run's grown rectangle, built one by one here).
TEST_F(PictureRegions, RandomShapesHoldExactlyTheirCoveredPixels) {
  const uint32_t seed = 77031;
  std::mt19937 random(seed);
  for (const Format* f : {&kIndexed8, &kRgb565, &kRgb555, &kRgb888, &kXrgb8888}) {
    const int w = 29, h = 17;
    std::vector<bool> covered(w * h);
    for (size_t i = 0; i < covered.size(); ++i) covered[i] = random() % 3 != 0;
    const uint32_t key = f->bits == 8 ? 0x40 : (f->red & 0x12345678);
    keyed_surface(w, h, *f, key, [&](int x, int y) { return covered[y * w + x]; });

    HRGN r = region();
    ASSERT_NE(r, nullptr);
    for (int y = -1; y <= h; ++y)
      for (int x = -1; x <= w; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < w && y < h && covered[y * w + x];
        ASSERT_EQ(PtInRegion(r, x, y) != 0, inside)
            << f->name << " at " << x << "," << y << " seed " << seed;
      }

    const int margin = 1;
    HRGN expected = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w;) {
        if (!covered[y * w + x]) {
          ++x;
          continue;
        }
        const int start = x;
        while (x < w && covered[y * w + x]) ++x;
        HRGN piece = CreateRectRgn(start - margin, y - margin, x + margin, y + 1 + margin);
        CombineRgn(expected, expected, piece, RGN_OR);
        DeleteObject(piece);
      }
    EXPECT_TRUE(EqualRgn(region(margin), expected)) << f->name << " seed " << seed;
    DeleteObject(expected);
  }
}

}  // namespace
}  // namespace zoruvu_test
