// Edge tables from GIF mask files: coverage from the palette's green, the 16-bit weight
// rounding, stored and weighted colours, black raising, clipping, and failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/gif_builder.h"
#include "support/library_heap.h"
#include "support/surface_fixture.h"

namespace {

using gif_test::Bytes;
using gif_test::GifWriter;
using gif_test::green_palette;
using namespace zoruvu_test;

// Every test here assigns picture_ from make_picture before it calls edging() or points(), because
// both go through that pointer without checking it.
class MaskEdgesTest : public SurfaceTest {
 protected:
  std::string write_file(const Bytes& data) { return files_.write(data, ".gif"); }
  // A w x h mask whose pixel values are given row by row, green palette, 8-bit codes.
  std::string mask_file(int w, int h, const Bytes& values, bool interlaced = false) {
    // Values come in display order, top row first, for both kinds of file. An interlaced file
    // needs its rows rearranged into stored order, so that the two files describe the same mask.
    const Bytes stored = interlaced ? gif_test::interlace_rows(values, w, h) : values;
    return write_file(GifWriter(w, h, green_palette()).image(w, h, stored, 8, interlaced).data());
  }
  int edging(const std::string& path, bool normal) {
    // The builders are given a writable char pointer, so the path is copied. The closing zero is
    // added by hand because the vector holds just the string's characters.
    std::vector<char> p(path.begin(), path.end());
    p.push_back(0);
    return normal ? picture_->EdgingAlpha_Normal(p.data()) : picture_->EdgingAlpha(p.data());
  }
  // Point has to fit the picture's depth, EdgePoint16 at 16 bits and EdgePoint32 at 24 and 32, or
  // the records would be misread. The result is a copy, so it outlives the table but has to be
  // fetched again after a rebuild.
  template <class Point>
  std::vector<Point> points() const {
    const auto* e = static_cast<const Point*>(picture_->Edges);
    return std::vector<Point>(e, e + picture_->EdgeCount);
  }

  tag_vek_Picture* picture_ = nullptr;
};

// The mask has one pixel of each kind: 255 is opaque, 128 an edge, 0 clear. The table holds 256
// minus the weight, so 24 and 32 bits give 256 - 128 = 128. At 5-6-5 the weight passes through the
// green field: 128 * 2016 / 255 is 1011, and 1011 * 255 / 2016 is 127, hence 129.
TEST_F(MaskEdgesTest, HalfCoverageAtEveryDepth) {
  struct Case {
    const Format* format;
    uint32_t alpha;
  } cases[] = {{&kRgb565, 129}, {&kRgb555, 129}, {&kRgb888, 128}, {&kXrgb8888, 128}};
  const std::string mask = mask_file(3, 1, {255, 128, 0});
  for (const Case& c : cases) {
    picture_ = make_picture(3, 1, *c.format, [](int, int) { return 0x4321u; }, 0x4321);
    ASSERT_EQ(edging(mask, false), 1) << c.format->name;
    ASSERT_EQ(picture_->EdgeCount, 1u) << c.format->name;
    const uint32_t alpha = c.format->bits == 16 ? points<EdgePoint16>()[0].Alpha
                                                : points<EdgePoint32>()[0].Alpha;
    EXPECT_EQ(alpha, c.alpha) << c.format->name;
    // The opaque pixel keeps its colour in the surface. The edge pixel's colour now lives in the
    // table, so its place in the surface is zeroed just like the clear pixel's.
    EXPECT_EQ(pixel(picture_->Surface, 0, 0) & 0xFFFF, 0x4321u) << c.format->name;
    EXPECT_EQ(pixel(picture_->Surface, 1, 0) & 0xFFFFFF, 0u) << c.format->name;
    EXPECT_EQ(pixel(picture_->Surface, 2, 0) & 0xFFFFFF, 0u) << c.format->name;
    // The key starts at 1 so that the check for 0 cannot pass merely because GetColorKey left the
    // structure alone. The picture was made with key 0x4321, so the 0 comes from the build.
    DDCOLORKEY key{1, 1};
    picture_->Surface->GetColorKey(DDCKEY_SRCBLT, &key);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0u) << c.format->name;
  }
}

TEST_F(MaskEdgesTest, SixteenBitWeightsKeepOnlyWhatGreenHolds) {
  // w = floor(floor(a * Gm / 255) * 255 / Gm): a - 1 except 85 and 170 at 5-6-5.
  Bytes values;
  // 0 and 255 are left out because they make no record. With 1 to 254 in one row, record a - 1
  // belongs to value a.
  for (int a = 1; a < 255; ++a) values.push_back(static_cast<uint8_t>(a));
  const std::string mask = mask_file(254, 1, values);
  for (const Format* f : {&kRgb565, &kRgb555}) {
    picture_ = make_picture(254, 1, *f, [](int, int) { return 0x1111u; }, 0);
    ASSERT_EQ(edging(mask, false), 1);
    const auto e = points<EdgePoint16>();
    ASSERT_EQ(e.size(), 254u);
    for (int a = 1; a < 255; ++a) {
      // The weight survives exactly where a * Gm / 255 is whole. 2016 shares the factor 3 with
      // 255, so 85 gives 672 and comes back as 85. 992 shares no factor with 255, so at 5-5-5 each
      // value loses one.
      const bool exact = f == &kRgb565 && (a == 85 || a == 170);
      EXPECT_EQ(e[a - 1].Alpha, 256 - (exact ? a : a - 1)) << f->name << " a " << a;
    }
  }
}

TEST_F(MaskEdgesTest, StoredAndWeightedColours) {
  const std::string mask = mask_file(1, 1, {128});
  picture_ = make_picture(1, 1, kXrgb8888, [](int, int) { return 0x00FF8040u; }, 0);
  ASSERT_EQ(edging(mask, true), 1);
  auto e = points<EdgePoint32>();
  ASSERT_EQ(e.size(), 1u);
  // Each channel is weighted in place and cut to its own bits. Green 0x8000 * 128 / 255 is 0x4040,
  // which leaves 0x4000, and blue 0x40 becomes 0x20.
  EXPECT_EQ(e[0].R, 0x800000u);
  EXPECT_EQ(e[0].G, 0x4000u);
  EXPECT_EQ(e[0].B, 0x20u);
  // Building again undoes the table first: the weighted colour comes back, then is kept.
  ASSERT_EQ(edging(mask, false), 1);
  // The earlier copy still shows the first table, so the records are read again. The surface got
  // back 0x804020, not the original 0xFF8040, because the weighted table kept nothing else.
  e = points<EdgePoint32>();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].R | e[0].G | e[0].B, 0x804020u);
}

// The build sets the colour key to 0, so a black pixel under full coverage would vanish in keyed
// copies unless it were raised to the next darkest colour. The mask is one pixel narrower than the
// picture, which leaves pixel 2 as the uncovered control.
TEST_F(MaskEdgesTest, OpaqueMaskRaisesBlackOnly) {
  const std::string mask = mask_file(2, 1, {255, 255});
  for (const Format& f : kAllFormats) {
    picture_ = make_picture(3, 1, f, [](int x, int) { return x == 1 ? 0x0821u : 0u; }, 0x0821);
    ASSERT_EQ(edging(mask, false), 1) << f.name;
    EXPECT_EQ(picture_->EdgeCount, 0u) << f.name;
    EXPECT_NE(picture_->Edges, nullptr) << f.name;
    // Raised black has the lowest bit of each channel set: 0x0800, 0x0020 and 0x0001 at 5-6-5, and
    // 0x0400, 0x0020 and 0x0001 at 5-5-5.
    const uint32_t raised = f.bits == 16 ? (f.green == 0x07E0 ? 0x0821u : 0x0421u) : 0x010101u;
    EXPECT_EQ(pixel(picture_->Surface, 0, 0), raised) << f.name;
    EXPECT_EQ(pixel(picture_->Surface, 1, 0), 0x0821u) << f.name;
    // Outside the mask black stays black, so colour-keyed copies leave it out.
    EXPECT_EQ(pixel(picture_->Surface, 2, 0), 0u) << f.name;
  }
}

// Rebuilding frees the old table whatever it holds: a mask that leaves no edge pixel
// (all opaque, all transparent) still gives the picture a table of its own.
TEST_F(MaskEdgesTest, RebuildingKeepsNoOldTable) {
  struct Case {
    const char* name;
    Bytes values;
  } cases[] = {{"all opaque", {255, 255}}, {"all transparent", {0, 0}}, {"one edge pixel", {255, 128}}};
  for (const Case& c : cases) {
    const std::string mask = mask_file(2, 1, c.values);
    for (bool normal : {false, true}) {
      picture_ = make_picture(2, 1, kRgb565, [](int, int) { return 0x4321u; }, 0x4321);
      ASSERT_EQ(edging(mask, normal), 1) << c.name;
      ASSERT_NE(picture_->Edges, nullptr) << c.name;
      // The count is taken when one table already exists. Each rebuild has to free one block and
      // allocate one, so a table left behind would raise the count by one per round.
      const size_t blocks = library_heap_blocks();
      for (int rebuild = 0; rebuild < 3; ++rebuild) {
        ASSERT_EQ(edging(mask, normal), 1) << c.name;
        EXPECT_EQ(library_heap_blocks(), blocks) << c.name << (normal ? ", weighted" : "")
                                                 << ", rebuild " << rebuild;
      }
      free_picture(picture_);
    }
  }
}

// An empty table goes without a lock (it has no pixel to restore): a build whose lock
// fails leaves the picture without any table, nothing kept or lost.
TEST_F(MaskEdgesTest, FailedRebuildOverAnEmptyTableLeavesNoTable) {
  const std::string mask = mask_file(2, 1, {255, 255});
  picture_ = make_picture(2, 1, kRgb565, [](int, int) { return 0x4321u; }, 0x4321);
  ASSERT_EQ(edging(mask, false), 1);
  const size_t with_table = library_heap_blocks();
  // The failure is armed after the first build, so it hits the first lock the rebuild asks for.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(edging(mask, false), 0);
  EXPECT_EQ(picture_->Edges, nullptr);
  EXPECT_EQ(picture_->EdgeCount, 0u);
  // Even a table of no records is a heap block. One fewer than before means that the old table was
  // freed and that the failed build holds nothing.
  EXPECT_EQ(library_heap_blocks(), with_table - 1);
}

TEST_F(MaskEdgesTest, ZeroGreenClearsTheMaskArea) {
  const std::string mask = mask_file(2, 2, {0, 0, 0, 0});
  // The picture is one row taller than the mask. Row 2 therefore has to keep its colour while the
  // covered rows go to zero without making records.
  picture_ = make_picture(2, 3, kRgb888, [](int, int) { return 0x123456u; }, 0x123456);
  ASSERT_EQ(edging(mask, false), 1);
  EXPECT_EQ(picture_->EdgeCount, 0u);
  EXPECT_EQ(pixel(picture_->Surface, 1, 1) & 0xFFFFFF, 0u);
  EXPECT_EQ(pixel(picture_->Surface, 1, 2) & 0xFFFFFF, 0x123456u);
}

TEST_F(MaskEdgesTest, WithoutColourTablesIndicesAreGreyLevels) {
  // With neither a global nor a local palette, the index itself is the coverage: 255 is opaque,
  // 100 gives 256 - 100 = 156, and 0 is clear. The comment and control blocks before the image
  // have to be skipped.
  const std::string mask =
      write_file(GifWriter(3, 1, {}, 8).comment("mask").graphic_control(2).image(3, 1, {255, 100, 0}, 8).data());
  picture_ = make_picture(3, 1, kXrgb8888, [](int, int) { return 0x808080u; }, 0);
  ASSERT_EQ(edging(mask, false), 1);
  const auto e = points<EdgePoint32>();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].X, 1);
  EXPECT_EQ(e[0].Alpha, 156);
  EXPECT_EQ(pixel(picture_->Surface, 0, 0), 0x808080u);
}

TEST_F(MaskEdgesTest, LocalTableOverridesOnlyItsEntries) {
  // The local table has two entries, so index 0 becomes opaque and index 1 gets coverage 10,
  // stored as 246.
  Bytes local = {0, 255, 0, 0, 10, 0};  // entry 0 opaque, entry 1 green 10
  const std::string mask = write_file(
      GifWriter(3, 1, green_palette()).image(3, 1, {0, 1, 200}, 8, false, local).data());
  picture_ = make_picture(3, 1, kXrgb8888, [](int, int) { return 0x808080u; }, 0);
  ASSERT_EQ(edging(mask, false), 1);
  const auto e = points<EdgePoint32>();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Alpha, 246);
  EXPECT_EQ(e[1].Alpha, 56);  // entry 200 still comes from the global table
}

TEST_F(MaskEdgesTest, InterlacedMaskGivesTheSameTableInRowOrder) {
  Bytes values(7 * 9);
  // 37 and 256 share no factor, so the 63 values all differ and a misplaced row shows up in the
  // weights. Value 0 occurs at the first pixel alone and 255 does not occur, which leaves 62 edge
  // pixels.
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>((i * 37) % 256);
  auto build = [&](bool interlaced) {
    picture_ = make_picture(7, 9, kRgb565, [](int x, int y) { return uint32_t(x * 2048 + y); }, 1);
    // ASSERT_EQ cannot be used here, because it returns nothing and this lambda returns the
    // records.
    EXPECT_EQ(edging(mask_file(7, 9, values, interlaced), false), 1);
    return points<EdgePoint16>();
  };
  const auto plain = build(false);
  const auto laced = build(true);
  ASSERT_EQ(plain.size(), laced.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(std::memcmp(&plain[i], &laced[i], sizeof plain[i]), 0) << i;
    if (i) EXPECT_LE(laced[i - 1].Y, laced[i].Y);
  }
}

TEST_F(MaskEdgesTest, MaskLargerThanThePictureIsClipped) {
  // All 30 mask pixels are edges, but just the 4 x 3 they share with the picture may make records,
  // which gives 12.
  const std::string mask = mask_file(6, 5, Bytes(30, 64));
  picture_ = make_picture(4, 3, kRgb565, [](int, int) { return 0xFFFFu; }, 0);
  ASSERT_EQ(edging(mask, false), 1);
  EXPECT_EQ(picture_->EdgeCount, 12u);
  for (const auto& e : points<EdgePoint16>()) {
    EXPECT_LT(e.X, 4);
    EXPECT_LT(e.Y, 3);
  }
}

// Masks are bounded by the largest surface, not by their code data: an early end code
// makes the rest of a large mask transparent, and a mask beyond the largest surface fails.
TEST_F(MaskEdgesTest, EarlyEndedMasksBuildAndOversizedMasksFail) {
  // 8193 x 1 has far fewer pixels than 640 x 480 and still fails, so the bound is on the length of
  // a side and not just on the area.
  const struct {
    const char* name;
    int width, height;
    int result;
  } cases[] = {
      {"150 x 150", 150, 150, 1},
      {"640 x 480", 640, 480, 1},
      {"8193 x 1", 8193, 1, 0},
      {"15116 x 15181", 15116, 15181, 0},
  };
  for (const auto& c : cases) {
    gif_test::CodeWriter codes;  // clear, 128, end at 8-bit codes
    codes.put(256, 9);
    codes.put(128, 9);
    codes.put(257, 9);
    const std::string mask = write_file(
        GifWriter(c.width, c.height, green_palette()).image_codes(c.width, c.height, 8, codes.bytes()).data());
    for (bool normal : {false, true}) {
      picture_ = make_picture(4, 2, kXrgb8888, [](int, int) { return 0x102030u; }, 0x102030);
      ASSERT_EQ(edging(mask, normal), c.result) << c.name;
      if (c.result) {
        EXPECT_EQ(picture_->EdgeCount, 1u) << c.name;   // the first pixel, half covered
        // The edge pixel reads 0 as well, since its colour has moved into the table.
        EXPECT_EQ(pixel(picture_->Surface, 0, 0), 0u) << c.name;
        EXPECT_EQ(pixel(picture_->Surface, 1, 0), 0u) << c.name;  // cleared: coverage 0
      } else {
        EXPECT_EQ(picture_->EdgeCount, 0u) << c.name;
        EXPECT_EQ(pixel(picture_->Surface, 1, 0), 0x102030u) << c.name;
      }
    }
  }
}

TEST_F(MaskEdgesTest, FailuresLeaveThePixelsUnchanged) {
  const Bytes good = GifWriter(2, 1, green_palette()).image(2, 1, {128, 0}, 8).data();
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", ::testing::TempDir() + "no_such_mask.gif"},
      {"trailer only", write_file(GifWriter(2, 1).trailer().data())},
      {"zero block byte", write_file(GifWriter(2, 1).byte(0).data())},
      {"cut in the image data", write_file(Bytes(good.begin(), good.end() - 3))},
      {"cut in the palette", write_file(Bytes(good.begin(), good.begin() + 40))},
  };
  for (const Case& c : cases) {
    for (bool normal : {false, true}) {
        picture_ = make_picture(2, 1, kXrgb8888, [](int, int) { return 0x102030u; }, 0x102030);
      EXPECT_EQ(edging(c.path, normal), 0) << c.name;
      EXPECT_EQ(picture_->EdgeCount, 0u) << c.name;
      EXPECT_EQ(pixel(picture_->Surface, 0, 0), 0x102030u) << c.name;
    }
  }
  const std::string path = write_file(good);
  // The same file is now whole, so the lock is what fails. picture_ is still the last one from the
  // loop, with its pixels untouched.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(edging(path, false), 0);
  EXPECT_EQ(pixel(picture_->Surface, 0, 0), 0x102030u);
  // This picture has no surface. It is called directly because edging() works on picture_.
  tag_vek_Picture empty;
  std::vector<char> p(path.begin(), path.end());
  p.push_back(0);
  EXPECT_EQ(empty.EdgingAlpha(p.data()), 0);
  EXPECT_EQ(empty.EdgingAlpha_Normal(p.data()), 0);
}

}  // namespace
