// The turned panel's geometry, which the viewer uses to tell the picture pixel under the
// pointer, is the rotation's own: for every destination pixel the library's
// vek_RotateAnyAngle draws, turned_source names the picture pixel it drew, and the box holds
// every pixel it drew.
#include <gtest/gtest.h>
#include <zoruvu/zoruvu.h>

#include <cstring>

#include "view/display_session.h"
#include "view/pixel_layout.h"
#include "view/sheet_layout.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

constexpr uint32_t kUntouched = 0x00ABCDEF;

// A value of its own at every picture pixel (none is the untouched value).
uint32_t picture_value(int x, int y) { return 0x010000u * (x + 1) + 0x000100u * (y + 1) + 7; }

// How many pixels of `target` differ from what turned_source says the rotation drew at
// `at`; the first is reported.
int mismatches_of(IDirectDrawSurface* target, int side, POINT at, const view::Turn& turn,
                  const RECT& box) {
  view::SurfaceLock lock(target);
  int mismatches = 0;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int i = x - at.x, j = y - at.y;
      POINT p;
      const bool inside = i >= box.left && i < box.right && j >= box.top && j < box.bottom;
      const uint32_t expected =
          inside && view::turned_source(turn, i, j, &p) ? picture_value(p.x, p.y) : kUntouched;
      if ((lock.pixel(x, y) & 0xFFFFFF) != expected && mismatches++ == 0) {
        ADD_FAILURE() << turn.width << "x" << turn.height << " at " << turn.degrees << " degrees: ("
                      << i << ", " << j << ")";
      }
    }
  }
  return mismatches;
}

TEST_F(ViewTest, TurnedSourceIsWhatTheRotationDraws) {
  view::DisplaySession display;
  std::string error;
  ASSERT_TRUE(display.open(view::DisplayDepth::k32, &error)) << error;
  struct Case {
    int width, height;
    unsigned degrees;
  };
  for (const Case& c : {Case{9, 6, 0}, Case{9, 6, 30}, Case{9, 6, 45}, Case{8, 8, 90},
                        Case{7, 5, 180}, Case{10, 3, 270}, Case{6, 11, 333}, Case{1, 1, 60}}) {
    IDirectDrawSurface* source = nullptr;
    ASSERT_EQ(vek_CreateSurface(&source, c.width, c.height, DDSCAPS_SYSTEMMEMORY), DD_OK);
    {
      view::SurfaceLock lock(source);
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) lock.set_pixel(x, y, picture_value(x, y));
      }
    }
    tag_vek_Picture picture;
    picture.Surface = source;  // the picture's destructor releases it
    picture.Rect = {0, 0, c.width, c.height};
    const view::Turn turn{c.width, c.height, c.width / 2, c.height / 2, c.degrees};
    const RECT box = view::turned_box(turn);
    const int margin = 4, side = 2 * (c.width + c.height) + 2 * margin;
    IDirectDrawSurface* target = nullptr;
    ASSERT_EQ(vek_CreateSurface(&target, side, side, DDSCAPS_SYSTEMMEMORY), DD_OK);
    {
      view::SurfaceLock lock(target);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) lock.set_pixel(x, y, kUntouched);
      }
    }
    const POINT at = {margin - box.left, margin - box.top};
    DescSurface = target;
    Picture = &picture;
    DX = at.x;
    DY = at.y;
    Param1 = turn.pivot_x;
    Param2 = turn.pivot_y;
    Param3 = 0;  // every pixel, so that each mapped one shows
    Param4 = c.degrees;
    vek_RotateAnyAngle();
    const int mismatches = mismatches_of(target, side, at, turn, box);
    EXPECT_EQ(mismatches, 0);
    target->Release();
  }
}

// The mirrored panel shows column width - 1 - i at offset i; straight panels show (i, j).
TEST(SheetLayout, PicturePointOfEachPanel) {
  const view::SheetLayout layout = view::lay_out_sheet(10, 6, view::SheetStyle{});
  for (const view::Panel& panel : layout.panels) {
    POINT p;
    const int x = panel.at.x + 2, y = panel.at.y + 3;
    ASSERT_EQ(layout.panel_at(x, y), &panel) << panel.label;
    if (panel.kind == view::PanelKind::kTurned) continue;  // by the rotation, tested above
    ASSERT_TRUE(view::picture_point(layout, panel, x, y, &p)) << panel.label;
    EXPECT_EQ(p.x, panel.kind == view::PanelKind::kMirrored ? 7 : 2) << panel.label;
    EXPECT_EQ(p.y, 3) << panel.label;
    EXPECT_FALSE(view::picture_point(layout, panel, panel.at.x - 1, y, &p)) << panel.label;
    EXPECT_FALSE(view::picture_point(layout, panel, panel.at.x + 10, y, &p)) << panel.label;
  }
  EXPECT_EQ(layout.panel_at(0, 0), nullptr);  // the gap around the sheet
}

// Six panels a row, fewer for wide pictures, more when two rows would be taller than a
// surface can be; every panel holds its picture and its turned box with room around.
TEST(SheetLayout, GridFitsThePicture) {
  struct Case {
    int width, height;
    int columns;
  };
  for (const Case& c : {Case{1, 1, 6}, Case{96, 96, 6}, Case{400, 30, 3}, Case{2000, 10, 1},
                        Case{1, 9000, 12}, Case{5, 12000, 12}}) {
    const view::SheetLayout layout = view::lay_out_sheet(c.width, c.height, view::SheetStyle{});
    int columns = 0;
    for (const view::Panel& panel : layout.panels)
      columns += panel.area.top == layout.panels[0].area.top;
    EXPECT_EQ(columns, c.columns) << c.width << "x" << c.height;
    EXPECT_LE(layout.height, view::SheetLook::kLargestSide) << c.width << "x" << c.height;
    const RECT box = view::turned_box(layout.turn);
    for (const view::Panel& panel : layout.panels) {
      const bool turned = panel.kind == view::PanelKind::kTurned;
      const RECT drawn =
          turned ? RECT{panel.at.x + box.left, panel.at.y + box.top, panel.at.x + box.right,
                        panel.at.y + box.bottom}
                 : RECT{panel.at.x, panel.at.y, panel.at.x + c.width, panel.at.y + c.height};
      EXPECT_GE(drawn.left, panel.area.left + view::SheetLook::kPadding - 1) << panel.label;
      EXPECT_GE(drawn.top, panel.area.top + view::SheetLook::kPadding - 1) << panel.label;
      EXPECT_LE(drawn.right, panel.area.right - view::SheetLook::kPadding + 1) << panel.label;
      EXPECT_LE(drawn.bottom, panel.area.bottom - view::SheetLook::kPadding + 1) << panel.label;
    }
  }
}

}  // namespace
}  // namespace view_test
