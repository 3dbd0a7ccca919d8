// zoruvu-view's sheet in a real window on the virtual X server: the screen shows the sheet
// pixel for pixel, zoomed by whole steps, and its title names the pixel under the pointer
// that SDL2 reports.
#include <SDL.h>

#include "host_windows/host_window_fixture.h"
#include "support/temp_files.h"
#include "view/display_session.h"
#include "view/picture_facts.h"
#include "view/picture_file.h"
#include "view/pointer_report.h"
#include "view/sheet_painter.h"
#include "view/sheet_viewer.h"

namespace zoruvu_test {
namespace {

using ViewerWindowTest = HostWindowTest;

TEST_F(ViewerWindowTest, ShowsTheSheetAndNamesThePixelUnderThePointer) {
  view::DisplaySession display;
  std::string error;
  ASSERT_TRUE(display.open(view::DisplayDepth::k32, &error)) << error;
  view::PictureLoad load =
      view::load_picture_file(std::string(ZORUVU_SOURCE_DIR) + "/examples/assets/rocket.bmp");
  ASSERT_TRUE(load.loaded());
  tag_vek_Picture* picture = load.picture.get();
  picture->EdgingAmend();
  const view::PictureFacts facts = view::gather_facts(picture);
  const view::SheetLayout layout = view::lay_out_sheet(facts.width, facts.height, {});
  view::SheetSurface sheet;
  ASSERT_TRUE(sheet.create(layout.width, layout.height, &error)) << error;
  view::paint_sheet(sheet.get(), picture, layout, {}, facts);
  const view::SheetPointer pointer(sheet.get(), picture, layout, facts);
  view::SheetViewer viewer(sheet.get(), layout, pointer, "rocket");
  ASSERT_TRUE(viewer.open(1, true, &error)) << error;
  ASSERT_TRUE(settle_screen(viewer.window(), layout.width, layout.height));
  ASSERT_TRUE(viewer.step());

  // Locks the sheet for one pixel at a time and unlocks it on return, so no lock is held while the
  // viewer steps. The mask drops the top byte, which the screen's 0x00RRGGBB words leave at zero.
  const auto sheet_rgb = [&](int x, int y) {
    view::SurfaceLock lock(sheet.get());
    return lock.pixel(x, y) & 0xFFFFFF;
  };
  // Compares every second pixel each way with the sheet pixel it should come from. A shown width
  // other than the layout's gives -1, so a failed read, whose width is 0, cannot pass as no
  // differences.
  const auto differences = [&](int zoom) {
    const WindowPixels shown = read_shown(viewer.window());
    int count = 0;
    for (int y = 0; y + zoom <= shown.height; y += 2) {
      for (int x = 0; x + zoom <= shown.width; x += 2) {
        if ((shown.at(x, y) & 0xFFFFFF) != sheet_rgb(x / zoom, y / zoom)) ++count;
      }
    }
    return shown.width == layout.width ? count : -1;
  };
  EXPECT_EQ(differences(1), 0);

  const view::Panel& keyed = layout.panels.front();
  // At zoom 1 the whole sheet is in the window, so the same point serves as window position for
  // the motion and as sheet position for describe().
  const POINT at = {keyed.at.x + 20, keyed.at.y + 20};
  push_mouse_motion(viewer.window(), at.x, at.y);
  ASSERT_TRUE(viewer.step());
  const std::string expected = "rocket x1 | " + pointer.describe(at.x, at.y);
  EXPECT_STREQ(SDL_GetWindowTitle(sdl_window_of(viewer.window())), expected.c_str());
  // The expected title comes from the same pointer object the viewer was given, so this checks the
  // text itself: 20 pixels into the panel must read as (20, 20).
  EXPECT_NE(expected.find("keyed: (20, 20) "), std::string::npos) << expected;

  // Two steps in, about the window's middle.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = sdl_window_id_of(viewer.window());
  key.key.keysym.sym = SDLK_KP_PLUS;
  key.key.keysym.scancode = SDL_SCANCODE_KP_PLUS;
  for (int i = 0; i < 2; ++i) {
    push_event(key);
    ASSERT_TRUE(viewer.step());
  }
  ASSERT_EQ(viewer.zoom(), 3);
  const WindowPixels zoomed = read_shown(viewer.window());
  // The sheet pixel at the window's top left corner. At zoom 3, window column 10 shows sheet
  // column origin.x + 3.
  const POINT origin = viewer.origin();
  int zoomed_differences = 0;
  // A stride of 5 against a zoom of 3 samples each part of the enlarged pixels: 0, 5 and 10 leave
  // remainders 0, 2 and 1.
  for (int y = 0; y + 3 <= zoomed.height; y += 5) {
    for (int x = 0; x + 3 <= zoomed.width; x += 5) {
      if ((zoomed.at(x, y) & 0xFFFFFF) != sheet_rgb(origin.x + x / 3, origin.y + y / 3)) {
        ++zoomed_differences;
      }
    }
  }
  EXPECT_EQ(zoomed_differences, 0);
  // Searching back from position 0 can match only at the start, so the pixel named after the zoom
  // is left open.
  EXPECT_EQ(std::string(SDL_GetWindowTitle(sdl_window_of(viewer.window()))).rfind("rocket x3", 0),
            0u);
}

}  // namespace
}  // namespace zoruvu_test
