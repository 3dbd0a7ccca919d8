// The run, colour and weight tables of a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pictures/weight_tables.h"
#include "support/surface_fixture.h"

// Found by argument lookup, so it lives beside LineRun.
inline bool operator==(const LineRun& a, const LineRun& b) {
  // All three fields take part, so a run with the right length in the wrong row still counts as
  // different.
  return a.X == b.X && a.Y == b.Y && a.Length == b.Length;
}

namespace {

using namespace zoruvu_test;
using zoruvu::ChannelWeights;

TEST(WeightTables, WorkedExamples) {
  struct Row {
    const char* name;
    // Channel values stay in their mask's position and are not shifted down: red of 0x7BEF is
    // 0x7800 under 0xF800, not 15.
    uint32_t r, g, b, red_mask, green_mask, blue_mask;
    // Fractions run from 0 to 256, so a full channel is exactly 256 and not 255. In these rows the
    // crystal weight is 256 less the largest fraction: for 123, 125, 123 it is 256 - 125 = 131.
    uint32_t fr, fg, fb, crystal;
    // Per channel, black_scale is 256 less the fraction and multiply is the fraction itself, so
    // the two add up to 256: 133 + 123 for the red of the 5-6-5 grey.
    ChannelWeights black_scale, multiply;
  } rows[] = {
      // 0x7BEF at 5-6-5: (0x7800 * 256) / 0xF800 = 123, (0x03E0 * 256) / 0x07E0 = 125, ...
      {"5-6-5 grey", 0x7800, 0x03E0, 0x000F, 0xF800, 0x07E0, 0x001F, 123, 125, 123, 131,
       {133, 131, 133}, {123, 125, 123}},
      {"5-6-5 black", 0, 0, 0, 0xF800, 0x07E0, 0x001F, 0, 0, 0, 256, {256, 256, 256}, {0, 0, 0}},
      {"5-6-5 white", 0xF800, 0x07E0, 0x001F, 0xF800, 0x07E0, 0x001F, 256, 256, 256, 0,
       {0, 0, 0}, {256, 256, 256}},
      {"5-6-5 red", 0xF800, 0, 0, 0xF800, 0x07E0, 0x001F, 256, 0, 0, 0, {0, 256, 256},
       {256, 0, 0}},
      {"5-5-5 grey", 0x3C00, 0x01E0, 0x000F, 0x7C00, 0x03E0, 0x001F, 123, 123, 123, 133,
       {133, 133, 133}, {123, 123, 123}},
      {"32-bit 0x804020", 0x800000, 0x4000, 0x20, 0xFF0000, 0xFF00, 0xFF, 128, 64, 32, 128,
       {128, 192, 224}, {128, 64, 32}},
  };
  for (const Row& row : rows) {
    const auto f = zoruvu::fractions_of(row.r, row.g, row.b, row.red_mask, row.green_mask,
                                        row.blue_mask);
    EXPECT_EQ(f.r, row.fr) << row.name;
    EXPECT_EQ(f.g, row.fg) << row.name;
    EXPECT_EQ(f.b, row.fb) << row.name;
    EXPECT_EQ(zoruvu::crystal_weight(f), row.crystal) << row.name;
    const ChannelWeights bs = zoruvu::black_scale_weights(f);
    const ChannelWeights mul = zoruvu::multiply_weights(f);
    EXPECT_EQ((std::vector<uint32_t>{bs.r, bs.g, bs.b}),
              (std::vector<uint32_t>{row.black_scale.r, row.black_scale.g, row.black_scale.b}))
        << row.name;
    EXPECT_EQ((std::vector<uint32_t>{mul.r, mul.g, mul.b}),
              (std::vector<uint32_t>{row.multiply.r, row.multiply.g, row.multiply.b}))
        << row.name;
  }
  EXPECT_EQ(zoruvu::channel_fraction(0x12, 0), 0u);  // no mask, no division
}

// Tests call picture_from first, which keeps the picture in picture_, then run the scans on it and
// read the tables from there. LineScan goes before the weight scans, as their tables hold entries
// for the opaque pixels it found.
class ScanTest : public SurfaceTest {
 protected:
  // A picture drawn from rows of characters: '.' is the key, 'a'..'z' opaque colours.
  tag_vek_Picture* picture_from(const std::vector<const char*>& rows, const Format& f,
                                uint32_t key, uint32_t (*colour)(char)) {
    // The first row sets the width, so there must be at least one row and the others must be no
    // shorter.
    const int w = static_cast<int>(std::strlen(rows[0]));
    const int h = static_cast<int>(rows.size());
    // The key is used twice: as the pixel painted for '.' and as the surface's source colour key.
    picture_ = make_picture(w, h, f, [&](int x, int y) {
      return rows[y][x] == '.' ? key : colour(rows[y][x]);
    }, key);
    return picture_;
  }
  std::vector<LineRun> runs() const {
    // Copies the runs, so the result stays valid after a later scan. With no runs, null Lines and
    // a count of 0 give an empty vector.
    return std::vector<LineRun>(picture_->Lines, picture_->Lines + picture_->LineCount);
  }
  tag_vek_Picture* picture_ = nullptr;
};

// Steps each 5-6-5 channel up by 1 per letter: 'a' is 0x0821 and 'd' is 4 * 0x0821 = 0x2084. None
// of the letters gives 0, the key most tests use.
uint32_t colour565(char c) { return 0x0821u * static_cast<uint32_t>(c - 'a' + 1); }

TEST_F(ScanTest, RunsRowByRowInEveryFormat) {
  for (const Format& f : kAllFormats) {
    picture_from({"ab.c.", "....d", "ee..."}, f, 0, colour565);
    picture_->LineScan();
    // Four runs cover six pixels: 2 for ab, 1 for c, 1 for d and 2 for ee.
    ASSERT_EQ(picture_->LineCount, 4u) << f.name;
    EXPECT_EQ(picture_->PixelCount, 6u) << f.name;
    // d at the end of row 1 and e at the start of row 2 are separate runs.
    const std::vector<LineRun> expected = {{0, 0, 2}, {3, 0, 1}, {4, 1, 1}, {0, 2, 2}};
    EXPECT_EQ(runs(), expected) << f.name;
    // Colour entries follow the runs, one per opaque pixel, so after a, b and c the pixel d is
    // entry 3.
    const uint32_t pixel_d = colour565('d');
    // The entry type depends on the depth: 16-bit surfaces use PixelRGB16, the others PixelRGB32.
    // At 5-6-5, 0x2084 splits into 0x2000, 0x0080 and 0x0004.
    if (f.bits == 16) {
      const auto* rgb = static_cast<const PixelRGB16*>(picture_->PixelRGB);
      EXPECT_EQ(rgb[3].R, pixel_d & f.red);
      EXPECT_EQ(rgb[3].G, pixel_d & f.green);
      EXPECT_EQ(rgb[3].B, pixel_d & f.blue);
    } else {
      const auto* rgb = static_cast<const PixelRGB32*>(picture_->PixelRGB);
      EXPECT_EQ(rgb[3].R, pixel_d & f.red) << f.name;
      EXPECT_EQ(rgb[3].G, pixel_d & f.green) << f.name;
      EXPECT_EQ(rgb[3].B, pixel_d & f.blue) << f.name;
    }
  }
}

TEST_F(ScanTest, WorkedExampleEntryAt565) {
  picture_from({"a."}, kRgb565, 0, [](char) { return 0x7BEFu; });
  picture_->LineScan();
  ASSERT_EQ(picture_->PixelCount, 1u);
  const auto* rgb = static_cast<const PixelRGB16*>(picture_->PixelRGB);
  EXPECT_EQ(rgb[0].R, 0x7800);
  EXPECT_EQ(rgb[0].G, 0x03E0);
  EXPECT_EQ(rgb[0].B, 0x000F);
  // Each scan fills its own table from the colour entry. Crystal keeps one weight per pixel, while
  // the other two keep three, in the order red, green, blue.
  picture_->CrystalScan();
  picture_->BlackScaleScan();
  picture_->MultiplyScan();
  EXPECT_EQ(picture_->CrystalTable[0], 131u);
  EXPECT_EQ(std::vector<uint32_t>(picture_->BlackScaleTable, picture_->BlackScaleTable + 3),
            (std::vector<uint32_t>{133, 131, 133}));
  EXPECT_EQ(std::vector<uint32_t>(picture_->MultiplyTable, picture_->MultiplyTable + 3),
            (std::vector<uint32_t>{123, 125, 123}));
}

TEST_F(ScanTest, AllKeyPixelsGiveEmptyTables) {
  // A key other than 0 shows that pixels are compared with the key and not with black.
  picture_from({"...", "..."}, kXrgb8888, 0x123456, colour565);
  picture_->LineScan();
  EXPECT_EQ(picture_->LineCount, 0u);
  EXPECT_EQ(picture_->PixelCount, 0u);
  EXPECT_EQ(picture_->Lines, nullptr);
}

TEST_F(ScanTest, BitsOutsideTheMasksDoNotMakeAPixelOpaque) {
  // 0xFF000010 without its top byte is 0x000010, the key, so both 'a' pixels count as transparent.
  picture_from({"a.a"}, kXrgb8888, 0x000010, [](char) { return 0xFF000010u; });
  picture_->LineScan();
  EXPECT_EQ(picture_->PixelCount, 0u);
}

TEST_F(ScanTest, SurfaceWithoutKeyIsOpaqueEverywhere) {
  picture_from({"a..", "..."}, kRgb565, 0, colour565);
  // A null key removes the one picture_from set. The '.' pixels then become opaque too: 3 x 2 = 6
  // pixels, in two runs because a run does not continue into the next row.
  picture_->Surface->SetColorKey(DDCKEY_SRCBLT, nullptr);
  picture_->LineScan();
  EXPECT_EQ(picture_->PixelCount, 6u);
  EXPECT_EQ(picture_->LineCount, 2u);
}

TEST_F(ScanTest, FailedLockLeavesTablesEmpty) {
  picture_from({"ab"}, kRgb565, 0, colour565);
  // A good scan first, so there are tables for the failed one to clear; old runs must not survive
  // next to an unreadable surface.
  picture_->LineScan();
  ASSERT_EQ(picture_->PixelCount, 2u);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  picture_->LineScan();
  EXPECT_EQ(picture_->LineCount, 0u);
  EXPECT_EQ(picture_->PixelCount, 0u);
  EXPECT_EQ(picture_->Lines, nullptr);
  EXPECT_EQ(picture_->PixelRGB, nullptr);
}

TEST_F(ScanTest, FailedAllocationsLeaveThePictureUnscanned) {
  picture_from({"ab.c"}, kRgb888, 0, colour565);
  // skip is the number of allocations let through before the failure, so the rounds fail the first
  // and then the second one. Either way no half of the result may remain.
  for (int skip = 0; skip < 2; ++skip) {
    zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
    picture_->LineScan();
    EXPECT_EQ(picture_->LineCount, 0u) << skip;
    EXPECT_EQ(picture_->PixelRGB, nullptr) << skip;
    // Clears what is left of the fault, so that one round cannot affect the next or the good scan
    // below.
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
  }
  picture_->LineScan();
  zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
  picture_->CrystalScan();
  EXPECT_EQ(picture_->CrystalTable, nullptr);
}

TEST_F(ScanTest, ReLineScanRebuildsRunsAndCrystalOnly) {
  picture_from({"a.", ".."}, kRgb565, 0, colour565);
  picture_->LineScan();
  picture_->BlackScaleScan();
  picture_->MultiplyScan();
  // Pixel (1, 1) turns from key to pure red, which makes it the second opaque pixel and entry 1 of
  // the tables.
  set_pixel(picture_->Surface, 1, 1, 0xF800);
  picture_->ReLineScan();
  EXPECT_EQ(picture_->PixelCount, 2u);
  ASSERT_NE(picture_->CrystalTable, nullptr);
  // Red's fraction is 256, so the crystal weight is 256 - 256 = 0.
  EXPECT_EQ(picture_->CrystalTable[1], 0u);  // pure red
  // The other two weight tables are dropped and not rebuilt; a caller that needs them has to run
  // BlackScaleScan and MultiplyScan again.
  EXPECT_EQ(picture_->BlackScaleTable, nullptr);
  EXPECT_EQ(picture_->MultiplyTable, nullptr);
}

TEST_F(ScanTest, LineScanDropsWeightTablesThatNoLongerFit) {
  // Weight tables are indexed like the colour table: once the opaque area grew they would
  // be read beyond their end by the next lighting blit.
  picture_from({"a.", ".."}, kXrgb8888, 0, colour565);
  picture_->LineScan();
  picture_->CrystalScan();
  // A second opaque pixel makes the one-entry crystal table too short.
  set_pixel(picture_->Surface, 1, 0, 0x808080);
  picture_->LineScan();
  EXPECT_EQ(picture_->PixelCount, 2u);
  EXPECT_EQ(picture_->CrystalTable, nullptr);
  picture_->CrystalScan();
  picture_->LineScan();  // unchanged count: the table stays
  EXPECT_NE(picture_->CrystalTable, nullptr);
}

TEST_F(ScanTest, MissingSurfaceDoesNothing) {
  tag_vek_Picture empty;
  // Each scan has to notice the null surface for itself, as none of these calls can rely on an
  // earlier one.
  empty.LineScan();
  empty.ReLineScan();
  empty.CrystalScan();
  empty.BlackScaleScan();
  empty.MultiplyScan();
  EXPECT_EQ(empty.Lines, nullptr);
  EXPECT_EQ(empty.CrystalTable, nullptr);
}

}  // namespace
