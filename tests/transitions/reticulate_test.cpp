// vek_ShowReticulate on a source whose cells each have their own colour, so that the
// destination shows which cells were drawn, where and how large: worked steps on square and
// oblong sources, the first and the last step, a long thin rectangle, the colour key, and
// steps and positions that would reach outside the destination.
#include <gtest/gtest.h>

#include <vector>

#include "support/surface_fixture.h"
#include "zoruvu/transitions.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kBackground = 0x0841;

class Reticulate : public SurfaceTest {
 protected:
  // A w x h source in which the cell (column, row) of a cells x cells grid has colour
  // cell_colour(column, row).
  IDirectDrawSurface* cell_source(int w, int h, int across, int down) {
    return make_surface(w, h, kRgb565, [=](int x, int y) {
      return cell_colour(x * across / w, y * down / h);
    });
  }
  static uint32_t cell_colour(int column, int row) {
    return static_cast<uint32_t>(0x8000 | row << 6 | column);
  }
  // Every pixel of d is background except inside the rectangles, which hold their colour.
  struct Painted {
    RECT rect;
    uint32_t colour;
  };
  static void expect_only(IDirectDrawSurface* d, const std::vector<Painted>& painted) {
    const DDSURFACEDESC desc = describe(d);
    for (int y = 0; y < static_cast<int>(desc.dwHeight); ++y) {
      for (int x = 0; x < static_cast<int>(desc.dwWidth); ++x) {
        uint32_t want = kBackground;
        for (const Painted& p : painted) {
          if (x >= p.rect.left && x < p.rect.right && y >= p.rect.top && y < p.rect.bottom) {
            want = p.colour;
          }
        }
        ASSERT_EQ(pixel(d, x, y), want) << "at " << x << "," << y;
      }
    }
  }
};

TEST_F(Reticulate, StepZeroDrawsNothing) {
  zp_count_calls(1);
  IDirectDrawSurface* src = cell_source(40, 40, 4, 4);
  IDirectDrawSurface* d = destination_surface(40, 40, kRgb565, kBackground);
  const RECT r{0, 0, 40, 40};
  const long blts = zp_call_count(ZP_OP_BLT);
  vek_ShowReticulate(d, 0, 0, src, &r, 4, 4, 10, 0, FALSE);
  EXPECT_EQ(zp_call_count(ZP_OP_BLT), blts);
  expect_only(d, {});
}

// 100 x 100 in 4 x 4 cells of 25, step 3 of 10: mW = mH = 30, visible 20 <= m < 80, the
// full-size zone (70 <= m < 30) empty. Centres 37 and 62 are visible; 37: s = 25 * (70 -
// 37) / (70 - 20) = 16, span 25 + 8 = 33 .. 42; 62: s = 25 * (62 - 30) / (80 - 30) = 16,
// span 58 .. 67. So four 9 x 9 cells, each its own colour, shifted by (5, 7).
TEST_F(Reticulate, MiddleStepShrinksTheVisibleCells) {
  IDirectDrawSurface* src = cell_source(100, 100, 4, 4);
  IDirectDrawSurface* d = destination_surface(120, 120, kRgb565, kBackground);
  const RECT r{0, 0, 100, 100};
  vek_ShowReticulate(d, 5, 7, src, &r, 4, 4, 10, 3, FALSE);
  expect_only(d, {{{38, 40, 47, 49}, cell_colour(1, 1)},
                  {{63, 40, 72, 49}, cell_colour(2, 1)},
                  {{38, 65, 47, 74}, cell_colour(1, 2)},
                  {{63, 65, 72, 74}, cell_colour(2, 2)}});
}

// Step 8 of 10 on the same grid: mW = mH = 80, visible -30 <= m < 130 (every cell), full
// 20 <= m < 80 (centres 37, 62). Centre 12: s = 25 * (20 - 12) / (20 + 30) = 4, span 2 ..
// 23; centre 87: s = 25 * (87 - 80) / (130 - 80) = 3, span 76 .. 98.
TEST_F(Reticulate, LateStepHasFullCellsInsideAndShrunkOnesAround) {
  IDirectDrawSurface* src = cell_source(100, 100, 4, 4);
  IDirectDrawSurface* d = destination_surface(100, 100, kRgb565, kBackground);
  const RECT r{0, 0, 100, 100};
  vek_ShowReticulate(d, 0, 0, src, &r, 4, 4, 10, 8, FALSE);
  const RECT spans[4] = {{2, 0, 23, 0}, {25, 0, 50, 0}, {50, 0, 75, 0}, {76, 0, 98, 0}};
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const int x = (spans[column].left + spans[column].right) / 2;
      const int y = (spans[row].left + spans[row].right) / 2;
      EXPECT_EQ(pixel(d, x, y), cell_colour(column, row)) << column << "," << row;
    }
  }
  for (int k = 0; k < 100; ++k) {
    const bool gap = k < 2 || k == 23 || k == 24 || k == 75 || k >= 98;
    EXPECT_EQ(pixel(d, k, 60) == kBackground, gap) << "column " << k;
    EXPECT_EQ(pixel(d, 60, k) == kBackground, gap) << "row " << k;
  }
}

TEST_F(Reticulate, LastStepOnASquareCoversItAtFullSize) {
  IDirectDrawSurface* src = cell_source(30, 30, 3, 3);
  IDirectDrawSurface* d = destination_surface(30, 30, kRgb565, kBackground);
  const RECT r{0, 0, 30, 30};
  vek_ShowReticulate(d, 0, 0, src, &r, 7, 5, 6, 6, FALSE);
  EXPECT_EQ(pixel_bytes(d), pixel_bytes(src));
}

// 50 x 10 in five cells of one row at the last step: visible 25 - 10 <= xm < 25 + 10, so
// of the centres 5, 15, 25, 35, 45 only 15 and 25 show, at full size.
TEST_F(Reticulate, LongRectangleLeavesItsOuterCellsForLaterSteps) {
  IDirectDrawSurface* src = cell_source(50, 10, 5, 1);
  IDirectDrawSurface* d = destination_surface(50, 10, kRgb565, kBackground);
  const RECT r{0, 0, 50, 10};
  vek_ShowReticulate(d, 0, 0, src, &r, 5, 1, 4, 4, FALSE);
  expect_only(d, {{{10, 0, 20, 10}, cell_colour(1, 0)}, {{20, 0, 30, 10}, cell_colour(2, 0)}});
  vek_ShowReticulate(d, 0, 0, src, &r, 5, 1, 4, 20, FALSE);
  EXPECT_EQ(pixel_bytes(d), pixel_bytes(src)) << "step 20: every cell";
}

TEST_F(Reticulate, OneCellAndTheColourKey) {
  IDirectDrawSurface* src = make_surface(8, 8, kRgb565, [](int x, int) { return x < 4 ? 0x001Fu : 0xF800u; });
  set_source_key(src, 0x001F);
  IDirectDrawSurface* d = destination_surface(8, 8, kRgb565, kBackground);
  const RECT r{0, 0, 8, 8};
  vek_ShowReticulate(d, 0, 0, src, &r, 1, 1, 2, 2, TRUE);
  expect_only(d, {{{4, 0, 8, 8}, 0xF800}});
}

// 100 x 40 in 4 x 4 cells of 25 x 10, step 5 of 10: mW = 50, mH = 20, and the two axes
// use them the other way round. Across: visible 50 - mH <= xm < 50 + mH = [30, 70), so of
// the centres 12, 37, 62, 87 only 37 and 62, both shrunk (full 100 - mW <= xm < mW is
// empty): 37: s = 25 * (50 - 37) / (50 - 30) = 16, span 33 .. 42; 62: s = 25 * (62 - 50) /
// (70 - 50) = 15, span 57 .. 67. Down: visible 20 - mW <= ym < 20 + mW holds every row,
// full 40 - mH <= ym < mH is empty: centres 5 and 35 shrink by 10 * 15 / 50 = 3 (spans
// 1 .. 8, 31 .. 38), 15 and 25 by 10 * 5 / 50 = 1 (spans 10 .. 19, 20 .. 29).
TEST_F(Reticulate, EachAxisTakesItsZonesFromTheRightMargins) {
  IDirectDrawSurface* src = cell_source(100, 40, 4, 4);
  IDirectDrawSurface* d = destination_surface(100, 40, kRgb565, kBackground);
  const RECT r{0, 0, 100, 40};
  vek_ShowReticulate(d, 0, 0, src, &r, 4, 4, 10, 5, FALSE);
  expect_only(d, {{{33, 1, 42, 8}, cell_colour(1, 0)},   {{57, 1, 67, 8}, cell_colour(2, 0)},
                  {{33, 10, 42, 19}, cell_colour(1, 1)}, {{57, 10, 67, 19}, cell_colour(2, 1)},
                  {{33, 20, 42, 29}, cell_colour(1, 2)}, {{57, 20, 67, 29}, cell_colour(2, 2)},
                  {{33, 31, 42, 38}, cell_colour(1, 3)}, {{57, 31, 67, 38}, cell_colour(2, 3)}});
}

// Cells that would reach beyond the destination draw nothing, as the blits refuse them;
// the cells that fit are drawn. A 40 x 40 source in cells of 10 onto a 20 x 20
// destination, each case on a fresh destination. The source is keyed on a colour no cell
// has, so that the keyed calls draw the same.
TEST_F(Reticulate, CellsReachingOutsideTheDestination) {
  IDirectDrawSurface* src = cell_source(40, 40, 4, 4);
  set_source_key(src, 0x0001);
  const RECT r{0, 0, 40, 40};
  struct Case {
    int x, y;
    uint32_t step;
    BOOL keyed;
    std::vector<Painted> painted;
  } cases[] = {
      // Step 5: every cell shrinks (mW = mH = 20, the full-size zone is empty); only cell
      // (0, 3) lands inside: across s = 10 * (20 - 5) / 20 = 7, span 13 .. 16; down
      // s = 10 * (35 - 20) / 20 = 7, span 3 .. 6.
      {10, -30, 5, FALSE, {{{13, 3, 16, 6}, cell_colour(0, 3)}}},
      {10, -30, 5, TRUE, {{{13, 3, 16, 6}, cell_colour(0, 3)}}},
      // From step 10 on, and at steps whose 32-bit margins wrap (40 * 0xFFFFFFFF / 10 =
      // 429496725), every cell is full size: only cell (0, 3) fits.
      {10, -30, 10, FALSE, {{{10, 0, 20, 10}, cell_colour(0, 3)}}},
      {10, -30, 1000, TRUE, {{{10, 0, 20, 10}, cell_colour(0, 3)}}},
      {10, -30, 0xFFFFFFFFu, FALSE, {{{10, 0, 20, 10}, cell_colour(0, 3)}}},
      // Columns 0 and 2 reach over the left and right edges, rows 2 and 3 below.
      {-5, 0, 10, FALSE, {{{5, 0, 15, 10}, cell_colour(1, 0)}, {{5, 10, 15, 20}, cell_colour(1, 1)}}},
      {-1000, 0, 10, FALSE, {}},
      {-1000, 0, 0xFFFFFFFFu, TRUE, {}},
      {0, 20, 10, FALSE, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y << " step " << c.step
                                    << (c.keyed ? " keyed" : ""));
    IDirectDrawSurface* d = destination_surface(20, 20, kRgb565, kBackground);
    vek_ShowReticulate(d, c.x, c.y, src, &r, 4, 4, 10, c.step, c.keyed);
    expect_only(d, c.painted);
    if (HasFailure()) return;
  }
}

// A zero row, column or step count, or no source rectangle, draws nothing at all.
TEST_F(Reticulate, EmptyGridsDrawNothing) {
  IDirectDrawSurface* src = cell_source(40, 40, 4, 4);
  IDirectDrawSurface* d = destination_surface(40, 40, kRgb565, kBackground);
  const RECT r{0, 0, 40, 40};
  const long blts = zp_call_count(ZP_OP_BLT);
  vek_ShowReticulate(d, 0, 0, src, &r, 0, 4, 10, 10, FALSE);
  vek_ShowReticulate(d, 0, 0, src, &r, 4, 0, 10, 10, FALSE);
  vek_ShowReticulate(d, 0, 0, src, &r, 4, 4, 0, 10, FALSE);
  vek_ShowReticulate(d, 0, 0, src, nullptr, 4, 4, 10, 10, FALSE);
  vek_ShowReticulate(d, 0, 0, nullptr, &r, 4, 4, 10, 10, FALSE);
  EXPECT_EQ(zp_call_count(ZP_OP_BLT), blts);
  expect_only(d, {});
}

}  // namespace
}  // namespace zoruvu_test
