// The sheet in a window, headless: what the screen shows at each zoom and after moving the
// view, and the title that names the pixel under the pointer, driven by the messages a user
// causes.
#include <gtest/gtest.h>
#include <zoruvu/zoruvu.h>

#include "view/edge_builder.h"
#include "view/formatted.h"
#include "view/picture_facts.h"
#include "view/pointer_report.h"
#include "view/sheet_painter.h"
#include "view/sheet_viewer.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

// Where the viewer puts its window, as the host tells Display.
constexpr int kWindowLeft = 64;
constexpr int kWindowTop = 48;

class ViewerTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    std::string error;
    ASSERT_TRUE(display_.open(view::DisplayDepth::k16, &error)) << error;
    Art art{{}, standard_colours()};
    for (int y = 0; y < 15; ++y) {
      std::string row;
      for (int x = 0; x < 19; ++x) {
        const int dx = x - 9, dy = y - 7;
        // A disc of radius 6 about (9, 7), '#' left of the centre column and 'w' from it on. (3,
        // 7) is inside, as 36 is not above 36; (2, 7) gives 49 and is key. The centre pixel is key
        // too, which makes the enclosed hole the title test points at.
        row += dx * dx + dy * dy > 36 ? '.' : dx == 0 && dy == 0 ? '.' : x < 9 ? '#' : 'w';
      }
      art.rows.push_back(row);
    }
    load_ = view::load_picture_file(folder_.write("ball.bmp", bitmap_file(art)));
    ASSERT_TRUE(load_.loaded());
    picture_ = load_.picture.get();
    // Comes before the facts, the painting and the pointer, so that all three describe the amended
    // picture.
    picture_->EdgingAmend();
    facts_ = view::gather_facts(picture_);
    layout_ = view::lay_out_sheet(facts_.width, facts_.height, view::SheetStyle{});
    ASSERT_TRUE(sheet_.create(layout_.width, layout_.height, &error)) << error;
    view::paint_sheet(sheet_.get(), picture_, layout_, view::SheetStyle{}, facts_);
    pointer_ = std::make_unique<view::SheetPointer>(sheet_.get(), picture_, layout_, facts_);
    viewer_ = std::make_unique<view::SheetViewer>(sheet_.get(), layout_, *pointer_, "ball");
    ASSERT_TRUE(viewer_->open(1, false, &error)) << error;
  }
  void TearDown() override {
    // The viewer goes while the display and the sheet it shows still exist; the base's cleanup
    // follows.
    viewer_.reset();
    ViewTest::TearDown();
  }

  std::string title() const {
    char text[512] = {};
    GetWindowTextA(viewer_->window(), text, sizeof(text));
    return text;
  }
  void post(UINT message, WPARAM wparam, int x, int y) {
    // One message, one step. Key messages pass 0, 0 for the position. A failed ASSERT_TRUE leaves
    // only this helper, and the calling test goes on.
    PostMessageA(viewer_->window(), message, wparam, MAKELPARAM(x, y));
    ASSERT_TRUE(viewer_->step());
  }
  // The window's client pixel shown on the screen (the headless primary surface).
  uint32_t shown(int x, int y) const {
    // The primary surface is addressed in screen coordinates, so the window's corner is added.
    view::SurfaceLock lock(PrimarySurface);
    return lock.pixel(kWindowLeft + x, kWindowTop + y);
  }
  uint32_t sheet_pixel(int x, int y) const {
    view::SurfaceLock lock(sheet_.get());
    return lock.pixel(x, y);
  }
  // How many client pixels differ from the sheet shown at the viewer's zoom and origin.
  int differences_from_sheet() const {
    const int zoom = viewer_->zoom();
    const POINT origin = viewer_->origin();
    int differences = 0;
    const int width = std::min(layout_.width, view::SheetViewer::kMaxWindowWidth);
    const int height = std::min(layout_.height, view::SheetViewer::kMaxWindowHeight);
    // Samples every third pixel in both directions. A window pixel shows sheet pixel origin + x /
    // zoom: at zoom 3, x = 90 shows column origin.x + 30. Positions less than a whole zoomed pixel
    // from the right or bottom edge are left out.
    for (int y = 0; y + zoom <= height; y += 3) {
      for (int x = 0; x + zoom <= width; x += 3) {
        if (shown(x, y) != sheet_pixel(origin.x + x / zoom, origin.y + y / zoom)) ++differences;
      }
    }
    return differences;
  }
  const view::Panel& panel(view::PanelKind kind) const {
    // Gives the first panel of that kind, or the sheet's first panel if there is none, so the
    // layout must not be empty.
    for (const view::Panel& p : layout_.panels) {
      if (p.kind == kind) return p;
    }
    return layout_.panels.front();
  }

  TempFolder folder_;
  view::DisplaySession display_;
  view::PictureLoad load_;
  // Borrowed from load_, which owns it. The members are destroyed in reverse order, so the viewer
  // and the pointer go before the sheet and the picture.
  tag_vek_Picture* picture_ = nullptr;
  view::PictureFacts facts_;
  view::SheetLayout layout_;
  view::SheetSurface sheet_;
  std::unique_ptr<view::SheetPointer> pointer_;
  std::unique_ptr<view::SheetViewer> viewer_;
};

TEST_F(ViewerTest, ScreenShowsTheSheetAtEachZoom) {
  EXPECT_EQ(viewer_->zoom(), 1);
  EXPECT_EQ(differences_from_sheet(), 0);
  post(WM_KEYDOWN, VK_ADD, 0, 0);
  EXPECT_EQ(viewer_->zoom(), 2);
  EXPECT_EQ(differences_from_sheet(), 0);
  post(WM_KEYDOWN, VK_OEM_PLUS, 0, 0);
  EXPECT_EQ(viewer_->zoom(), 3);
  EXPECT_EQ(differences_from_sheet(), 0);
  // rfind limited to position 0 is a prefix test; the rest of the title is left open.
  EXPECT_EQ(title().rfind("ball x3", 0), 0u) << title();

  // Dragging left by 30 window pixels moves the view 10 sheet pixels right.
  const POINT before = viewer_->origin();
  post(WM_LBUTTONDOWN, MK_LBUTTON, 200, 50);
  post(WM_MOUSEMOVE, MK_LBUTTON, 170, 50);
  // Released where the last move ended, so the 10 sheet pixels come from the move alone.
  post(WM_LBUTTONUP, 0, 170, 50);
  EXPECT_EQ(viewer_->origin().x, before.x + 10);
  EXPECT_EQ(viewer_->origin().y, before.y);
  EXPECT_EQ(differences_from_sheet(), 0);

  // The wheel zooms about the pointer (its message carries screen coordinates): the sheet
  // point under it stays.
  const POINT origin = viewer_->origin();
  // At zoom 3 the pointer's offset of 90 is 30 sheet pixels from the origin, at zoom 2 it is 45,
  // so the origin has to move 15 to the left.
  const int sheet_x = origin.x + 90 / 3;
  // The rotation is a signed 16-bit value in the high word: -120 travels as 0xFF88.
  PostMessageA(viewer_->window(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
               MAKELPARAM(kWindowLeft + 90, kWindowTop + 30));
  ASSERT_TRUE(viewer_->step());
  EXPECT_EQ(viewer_->zoom(), 2);
  EXPECT_EQ(viewer_->origin().x + 90 / 2, sheet_x);
  EXPECT_EQ(differences_from_sheet(), 0);

  post(WM_KEYDOWN, VK_HOME, 0, 0);
  EXPECT_EQ(viewer_->zoom(), 1);
  EXPECT_EQ(viewer_->origin().x, 0);
  EXPECT_EQ(differences_from_sheet(), 0);
  post(WM_KEYDOWN, VK_SUBTRACT, 0, 0);
  EXPECT_EQ(viewer_->zoom(), 1);  // never below 1
}

TEST_F(ViewerTest, TitleNamesThePixelUnderThePointer) {
  const auto expect_title = [&](const view::Panel& p, POINT picture_point, const char* what) {
    // At zoom 1 with the view at the sheet's origin, window and sheet coordinates are the same, so
    // (x, y) is both the pointer's place and the sheet pixel read below.
    const int x = p.at.x + picture_point.x, y = p.at.y + picture_point.y;
    post(WM_MOUSEMOVE, 0, x, y);
    view::SurfaceLock lock(picture_->Surface);
    const std::string expected =
        view::formatted("ball x1 | %s: (%ld, %ld) 0x%04X %s, drawn 0x%04X", p.label.c_str(),
                        static_cast<long>(picture_point.x), static_cast<long>(picture_point.y),
                        static_cast<unsigned>(lock.pixel(picture_point.x, picture_point.y)), what,
                        static_cast<unsigned>(sheet_pixel(x, y)));
    EXPECT_EQ(title(), expected);
  };
  const view::Panel& keyed = panel(view::PanelKind::kKeyedOverChecks);
  expect_title(keyed, {5, 7}, "opaque");
  expect_title(keyed, {0, 0}, "key");
  expect_title(keyed, {9, 7}, "key, enclosed: a hole");
  const view::EdgeSample edge = facts_.edges.front();
  // The formatted text is a temporary that lives until the call returns, long enough for the
  // pointer to it.
  expect_title(keyed, {edge.x, edge.y},
               view::formatted("edge point, coverage %u/256", edge.coverage()).c_str());
  // The mirrored panel shows column 18 - x at offset x.
  const view::Panel& mirrored = panel(view::PanelKind::kMirrored);
  post(WM_MOUSEMOVE, 0, mirrored.at.x + 4, mirrored.at.y + 7);
  EXPECT_NE(title().find("mirrored: (14, 7) "), std::string::npos) << title();
  // Beside the picture, the panel alone; between the panels, the name alone.
  post(WM_MOUSEMOVE, 0, keyed.area.left + 1, keyed.area.top + 1);
  EXPECT_EQ(title(), "ball x1 | keyed");
  post(WM_MOUSEMOVE, 0, 1, 1);
  EXPECT_EQ(title(), "ball x1");
}

TEST_F(ViewerTest, ClosesOnEscapeAndWhenTheWindowGoes) {
  // Posted without post(), which demands that step() goes on; here it must return false.
  PostMessageA(viewer_->window(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(viewer_->step());
  EXPECT_FALSE(IsWindow(viewer_->window()));
}

TEST_F(ViewerTest, ClosesWhenTheUserClosesTheWindow) {
  PostMessageA(viewer_->window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(viewer_->step());
}

}  // namespace
}  // namespace view_test
