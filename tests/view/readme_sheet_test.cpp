// The README's picture of a sheet (docs/images/view_sheet.png, made by
// scripts/make_view_sheet.sh) shows what the tool draws now: every panel's pixels equal a
// sheet drawn with the script's arguments. The labels are left out: they are the fonts'.
#include <gtest/gtest.h>

#include "view/sheet_layout.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

TEST_F(ViewTest, ReadmeSheetIsCurrent) {
  const std::string source = ZORUVU_SOURCE_DIR;
  const RgbImage readme = read_png(source + "/docs/images/view_sheet.png");
  ASSERT_GT(readme.width, 0) << "docs/images/view_sheet.png cannot be read";
  TempFolder folder;
  const std::string sheet_path = folder.file("sheet.png");
  ASSERT_EQ(
      run_tool({source + "/examples/assets/lantern.gif", "--mask",
                source + "/examples/assets/lantern_mask.gif", "--bits", "16", "--out", sheet_path})
          .status,
      0);
  const RgbImage sheet = read_png(sheet_path);
  ASSERT_EQ(readme.width, sheet.width) << "re-make it with bash scripts/make_view_sheet.sh";
  ASSERT_EQ(readme.height, sheet.height) << "re-make it with bash scripts/make_view_sheet.sh";
  for (const view::Panel& panel : view::lay_out_sheet(96, 96, view::SheetStyle{}).panels) {
    int differences = 0;
    for (int y = panel.area.top; y < panel.area.bottom; ++y) {
      for (int x = panel.area.left; x < panel.area.right; ++x) {
        differences += readme.at(x, y) != sheet.at(x, y);
      }
    }
    EXPECT_EQ(differences, 0) << panel.label << ": re-make the README's sheet with "
                              << "bash scripts/make_view_sheet.sh";
  }
}

}  // namespace
}  // namespace view_test
