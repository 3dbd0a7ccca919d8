// The overlap test and the two rectangle fills.
#include <gtest/gtest.h>

#include "support/surface_fixture.h"
#include "zoruvu/primitives.h"

namespace zoruvu_test {
namespace {

// The functions under test take their arguments from Param1, Param2 and DescSurface instead of a
// parameter list, so a test sets these before a call and whatever it leaves there also applies to
// the next one.
class Rectangles : public SurfaceTest {};

// Rectangles are given as left, top, right, bottom; `expected` is the exact return value, 1 for an
// overlap and 0 for none.
struct OverlapCase {
  const char* name;
  RECT a, b;
  int expected;
};

// Right and bottom edges are exclusive: {0, 0, 10, 10} ends at column 9, so a neighbour starting
// at column 10 gives 0, while {9, 9, 20, 20} shares the pixel (9, 9) and gives 1.
const OverlapCase kOverlapCases[] = {
    {"touching at the right edge", {0, 0, 10, 10}, {10, 0, 20, 10}, 0},
    {"touching at the bottom edge", {0, 0, 10, 10}, {0, 10, 10, 20}, 0},
    {"one shared corner pixel", {0, 0, 10, 10}, {9, 9, 20, 20}, 1},
    {"touching corners only", {0, 0, 10, 10}, {10, 10, 20, 20}, 0},
    {"one inside the other", {0, 0, 10, 10}, {3, 3, 4, 4}, 1},
    {"apart", {0, 0, 10, 10}, {30, 0, 40, 10}, 0},
    {"negative coordinates, signed", {-20, -20, -5, -5}, {-6, -6, 0, 0}, 1},
    {"left of a negative one", {-20, 0, -10, 10}, {-10, 0, 0, 10}, 0},
};

TEST_F(Rectangles, OverlapHasExclusiveRightAndBottomEdgesBothWays) {
  for (const auto& c : kOverlapCases) {
    Param1 = reinterpret_cast<INT_PTR>(&c.a);
    Param2 = reinterpret_cast<INT_PTR>(&c.b);
    EXPECT_EQ(vek_RectThRect_F(), c.expected) << c.name;
    // The swapped call catches a check that only looks for corners of one rectangle within the
    // other, which would miss one order of the contained {3, 3, 4, 4}.
    Param1 = reinterpret_cast<INT_PTR>(&c.b);
    Param2 = reinterpret_cast<INT_PTR>(&c.a);
    EXPECT_EQ(vek_RectThRect_F(), c.expected) << c.name << " (swapped)";
  }
}

TEST_F(Rectangles, OverlapWithAMissingRectangleIsNone) {
  RECT a{0, 0, 10, 10};
  Param1 = reinterpret_cast<INT_PTR>(&a);
  Param2 = 0;
  EXPECT_EQ(vek_RectThRect_F(), 0);
  Param1 = 0;
  Param2 = reinterpret_cast<INT_PTR>(&a);
  EXPECT_EQ(vek_RectThRect_F(), 0);
}

// Counts the pixels of `s` equal to `value` inside and outside `r`.
struct PixelTally {
  int inside_matching = 0, outside_matching = 0;
};
// Uses the same half-open bounds as RECT. An inside count equal to the rectangle's area shows it
// was filled completely, and an outside count of 0 shows nothing spilled over.
PixelTally tally(IDirectDrawSurface* s, int w, int h, const RECT& r, uint32_t value) {
  PixelTally t;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      if (pixel(s, x, y) == value) (in ? t.inside_matching : t.outside_matching)++;
    }
  return t;
}

TEST_F(Rectangles, CleanRectZeroesTheRectangleOrTheWholeSurface) {
  for (const Format* f : {&kRgb565, &kRgb888, &kXrgb8888}) {
    // The background must differ from 0, or untouched pixels would count as cleared.
    IDirectDrawSurface* s = make_surface(8, 6, *f, [](int, int) { return 0x1234u; });
    DescSurface = s;
    RECT r{2, 1, 5, 4};
    Param1 = reinterpret_cast<INT_PTR>(&r);
    EXPECT_EQ(vek_CleanRect_F(), DD_OK) << f->name;
    PixelTally t = tally(s, 8, 6, r, 0);
    // {2, 1, 5, 4} covers 3 columns and 3 rows, hence 9 pixels.
    EXPECT_EQ(t.inside_matching, 9) << f->name;
    EXPECT_EQ(t.outside_matching, 0) << f->name;

    // A zero Param1 selects the whole surface, so all 8 * 6 = 48 pixels must now be 0, not just
    // the 9 cleared before.
    Param1 = 0;
    EXPECT_EQ(vek_CleanRect_F(), DD_OK) << f->name;
    EXPECT_EQ(tally(s, 8, 6, RECT{0, 0, 8, 6}, 0).inside_matching, 48) << f->name;
  }
}

// A COLORREF keeps red in its low byte, so 0x123456 becomes 0x563412 in a surface with red on top.
// For 0x808080 in r5g6b5 the masked parts are 0x7800, 0x03E0 and 0x000F, together 0x7BEF.
struct FillCase {
  const Format* format;
  COLORREF colour;
  uint32_t pixel;
};

// The fill value is vek_GetColor's: (k * mask) / 255 AND mask per component.
const FillCase kFillCases[] = {
    {&kRgb565, 0x808080, 0x7BEF},
    {&kRgb555, 0xFFFFFF, 0x7FFF},
    {&kRgb888, 0x123456, 0x563412},
    {&kXrgb8888, 0xFF123456, 0x563412},
};

TEST_F(Rectangles, RectFillUsesThePixelOfTheColourForTheSurface) {
  for (const auto& c : kFillCases) {
    IDirectDrawSurface* s = make_surface(6, 6, *c.format);
    DescSurface = s;
    RECT r{1, 2, 6, 6};
    Param1 = reinterpret_cast<INT_PTR>(&r);
    Param2 = static_cast<INT_PTR>(c.colour);
    EXPECT_EQ(vek_RectFill_F(), DD_OK) << c.format->name;
    PixelTally t = tally(s, 6, 6, r, c.pixel);
    // Columns 1 to 5 and rows 2 to 5 make 5 * 4 = 20 pixels.
    EXPECT_EQ(t.inside_matching, 20) << c.format->name;
    EXPECT_EQ(t.outside_matching, 0) << c.format->name;
  }
}

// Below 16 bits per pixel the colour's palette index comes from GDI, as vek_GetColor
// gets it; when that index cannot be read back the fill value is all ones.
TEST_F(Rectangles, RectFillAt8BitsFillsThePaletteIndexGdiChose) {
  IDirectDrawSurface* s = make_surface(4, 4, kIndexed8);
  fill(s, [](int, int) { return 3u; });
  // The expected index is asked for at run time, because it depends on the palette GDI matches
  // against.
  const uint32_t index = vek_GetColor(s, 0x00FFFFFF);
  DescSurface = s;
  Param1 = 0;
  Param2 = 0x00FFFFFF;
  EXPECT_EQ(vek_RectFill_F(), DD_OK);
  EXPECT_EQ(tally(s, 4, 4, RECT{0, 0, 4, 4}, index).inside_matching, 16);

  // Only the reading back of the index is meant to fail; the fill still succeeds, and an 8-bit
  // pixel keeps 0xFF of the all-ones value.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(vek_RectFill_F(), DD_OK);
  EXPECT_EQ(tally(s, 4, 4, RECT{0, 0, 4, 4}, 0xFF).inside_matching, 16);
}

// A rectangle reaching outside the surface is refused by the Blt, whose result comes back;
// nothing is drawn, inside or outside.
TEST_F(Rectangles, FillsRefuseRectanglesOutsideTheSurfaceAndPassTheBltResultOn) {
  IDirectDrawSurface* s = make_surface(8, 8, kRgb565, [](int, int) { return 0x1111u; });
  DescSurface = s;
  // The first three cross the left, right and bottom edges. The last lies within the surface but
  // has zero width, and is refused as well.
  const RECT outside[] = {{-1, 0, 4, 4}, {4, 4, 9, 8}, {0, 6, 8, 12}, {5, 5, 5, 6}};
  for (const RECT& r : outside) {
    Param1 = reinterpret_cast<INT_PTR>(&r);
    Param2 = 0xFFFFFF;
    EXPECT_EQ(vek_CleanRect_F(), DDERR_INVALIDRECT);
    EXPECT_EQ(vek_RectFill_F(), DDERR_INVALIDRECT);
  }
  EXPECT_EQ(tally(s, 8, 8, RECT{0, 0, 8, 8}, 0x1111).inside_matching, 64);

  // With the whole surface selected no rectangle can be at fault, so the error must come from the
  // two armed Blt failures, one for each call.
  Param1 = 0;
  zp_fail_next(ZP_OP_BLT, 0, 2);
  EXPECT_EQ(vek_CleanRect_F(), DDERR_GENERIC);
  EXPECT_EQ(vek_RectFill_F(), DDERR_GENERIC);

  DescSurface = nullptr;
  EXPECT_EQ(vek_CleanRect_F(), DDERR_INVALIDPARAMS);
  EXPECT_EQ(vek_RectFill_F(), DDERR_INVALIDPARAMS);
}

}  // namespace
}  // namespace zoruvu_test
