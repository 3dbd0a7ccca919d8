// A sheet written by zoruvu-view holds, panel by panel, exactly what the library's own calls
// draw: the test makes each call itself, with the documented parameters, on a surface of
// its own at every depth, and compares with the PNG the tool wrote (and the PNG with the
// bitmap file the library's snapshot writes of the same sheet).
#include <gtest/gtest.h>
#include <zoruvu/zoruvu.h>
#include <zoruvu_platform/control.h>

#include <algorithm>
#include <cstring>

#include "support/locked_pixels.h"
#include "support/surface_pixels.h"
#include "view/formatted.h"
#include "view/sheet_layout.h"
#include "view/view_fixture.h"

namespace view_test {
namespace {

// These two values are also spelled out as "#204060" and "45" in the tool's arguments in
// PanelsAreTheLibrarysOwnCalls. Change them together, or the test's panels and the tool's will
// differ.
constexpr COLORREF kColour = RGB(0x20, 0x40, 0x60);
constexpr unsigned kAngle = 45;

// The picture of a sheet case, loaded and edged by the test as a game would.
struct SheetCase {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool lantern;  // the showcase's lantern with its mask file, else a made sprite with a hole
};
// GoogleTest finds this by argument type and prints the case's name where it would otherwise dump
// the struct's bytes.
void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

// A disc with a key-coloured pixel in its middle (a hole) and a dark ring.
Art disc_with_hole() {
  Art art{{}, standard_colours()};
  for (int y = 0; y < 21; ++y) {
    std::string row;
    for (int x = 0; x < 25; ++x) {
      // d is the squared distance from the centre (12, 10), so no square root is needed. Above 81
      // is key colour, 50 to 81 the dark ring, 1 to 49 the patterned inside, and 0 the hole. For
      // example (20, 10) has d = 64 and is 'k'; (12, 3) has d = 49 and, as 15 divides by 3, is
      // 'w'.
      const int dx = x - 12, dy = y - 10, d = dx * dx + dy * dy;
      row += d > 81 ? '.' : d > 49 ? 'k' : d > 0 ? (x + y) % 3 ? '#' : 'w' : '.';
    }
    art.rows.push_back(row);
  }
  return art;
}
// Must stay the point where d is 0 in disc_with_hole; draw_own_panel puts the hole marker there.
constexpr POINT kDiscHole = {12, 10};

// The sheet's conversion of a pixel to 0x00RRGGBB, as the bitmap snapshot converts.
uint32_t rgb_of(uint32_t p, const zoruvu_test::Format& format) {
  // Each channel is scaled by a division that rounds down: a 5-bit 16 becomes 16 * 255 / 31 = 131,
  // and 31 becomes 255. Repeating the high bits would give 132 for 16, and the exact comparison
  // would fail.
  if (format.bits == 16 && !format.is_16bit_555()) {
    return ((p >> 11) & 0x1F) * 255 / 31 << 16 | ((p >> 5) & 0x3F) * 255 / 63 << 8 |
           (p & 0x1F) * 255 / 31;
  }
  if (format.bits == 16) {
    return ((p >> 10) & 0x1F) * 255 / 31 << 16 | ((p >> 5) & 0x1F) * 255 / 31 << 8 |
           (p & 0x1F) * 255 / 31;
  }
  // At 24 and 32 bits the channels already stand in this order; only the byte above them is
  // dropped.
  return p & 0xFFFFFF;
}

class SheetTest : public ViewTest,
                  public ::testing::WithParamInterface<std::tuple<Depth, SheetCase>> {
 protected:
  Depth depth() const { return std::get<0>(GetParam()); }
  const SheetCase& sheet_case() const { return std::get<1>(GetParam()); }

  void SetUp() override {
    ViewTest::SetUp();
    if (sheet_case().lantern) {
      picture_path_ = std::string(ZORUVU_SOURCE_DIR) + "/examples/assets/lantern.gif";
      mask_path_ = std::string(ZORUVU_SOURCE_DIR) + "/examples/assets/lantern_mask.gif";
    } else {
      // The disc is written as a file so that the tool and the test load the same picture from the
      // same path.
      picture_path_ = folder_.write("disc.bmp", bitmap_file(disc_with_hole()));
    }
  }
  void TearDown() override {
    // The picture goes before the window and the base fixture. window_ is still null when a test
    // stopped before creating it.
    vek_FreePicture(&picture_);
    if (window_) DestroyWindow(window_);
    ViewTest::TearDown();
  }

  // Must match the edging in open_own_display_and_picture: --mask stands for EdgingAlpha, --edges
  // amend for EdgingAmend.
  std::vector<std::string> edge_options() const {
    return sheet_case().lantern ? std::vector<std::string>{"--mask", mask_path_}
                                : std::vector<std::string>{"--edges", "amend"};
  }

  // The display at the depth, the picture loaded and edged, as a game would do it.
  void open_own_display_and_picture() {
    // Reads the current configuration first, so that only the depth and the 5-5-5 flag change, and
    // sets it before the display is opened.
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = depth().format.bits;
    config.rgb555 = depth().depth == view::DisplayDepth::k16Rgb555;
    zp_set_display_config(&config);
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = DefWindowProcA;
    window_class.lpszClassName = "sheet-test";
    RegisterClassA(&window_class);
    window_ = CreateWindowExA(0, "sheet-test", "sheet test", WS_POPUP, 0, 0, 32, 32, nullptr,
                              nullptr, nullptr, nullptr);
    ASSERT_EQ(vek_ModeNormal(window_, 32, 32, FALSE), 0);
    if (sheet_case().lantern) {
      picture_ = vek_LoadGif(picture_path_.c_str(), DDSCAPS_SYSTEMMEMORY);
      ASSERT_TRUE(picture_ && picture_->Surface);
      // EdgingAlpha gets a writable, null-terminated copy, so mask_path_ keeps its value whatever
      // the call does with the buffer.
      std::vector<char> mask(mask_path_.begin(), mask_path_.end());
      mask.push_back('\0');
      ASSERT_EQ(picture_->EdgingAlpha(mask.data()), 1);
    } else {
      picture_ = vek_LoadBitmap(picture_path_.c_str(), DDSCAPS_SYSTEMMEMORY);
      ASSERT_TRUE(picture_ && picture_->Surface);
      picture_->EdgingAmend();
    }
    // rgb_of and coverage_panel both choose by the depth's format, so a surface in another format
    // would be misread rather than merely look different.
    ASSERT_TRUE(zoruvu_test::in_format(picture_->Surface, depth().format));
    ASSERT_GT(picture_->EdgeCount, 0u);
    // Fills the runs that coverage_panel reads. It comes after the edging, so the runs describe
    // the edged picture.
    picture_->LineScan();
  }

  // The caller owns the surface; the test releases it once the panel is compared.
  IDirectDrawSurface* new_surface(int width, int height) {
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(
        vek_CreateSurface(&surface, width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY),
        DD_OK);
    return surface;
  }

  void fill(IDirectDrawSurface* surface, RECT rect, COLORREF colour) {
    DDBLTFX fx;
    // The structure is cleared and its size set because DirectDraw reads dwSize to know which
    // layout it was given.
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = vek_GetColor(surface, colour);
    ASSERT_EQ(surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  }

  // 8-pixel squares from the area's corner, light first.
  void checkerboard(IDirectDrawSurface* surface, int width, int height) {
    for (int y = 0; y < height; y += 8) {
      for (int x = 0; x < width; x += 8) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 1;
        // The last square in a row or column is cut at the surface's border: at width 25 the
        // fourth one covers only x = 24.
        fill(surface, RECT{x, y, std::min(x + 8, width), std::min(y + 8, height)},
             dark ? RGB(0x99, 0x99, 0x99) : RGB(0xCC, 0xCC, 0xCC));
      }
    }
  }

  void set_pixel(IDirectDrawSurface* surface, int x, int y, COLORREF colour) {
    zoruvu_test::set_pixel(surface, x, y, vek_GetColor(surface, colour));
  }

  // The coverage panel: opaque pixels (the runs of the library's scan) white, each edge
  // point grey by its coverage, the rest black.
  void coverage_panel(IDirectDrawSurface* surface, POINT at) {
    // The runs are drawn first and the edge points after them, so where both name a pixel the grey
    // replaces the white.
    const auto* runs = picture_->Lines;
    for (uint32_t r = 0; r < picture_->LineCount; ++r) {
      for (int i = 0; i < runs[r].Length; ++i) {
        set_pixel(surface, at.x + runs[r].X + i, at.y + runs[r].Y, RGB(255, 255, 255));
      }
    }
    // Edges is an untyped array whose element type follows the depth: EdgePoint16 at 16 bits,
    // EdgePoint32 at 24 and 32. The wrong type would step through it wrongly.
    const bool narrow = depth().format.bits == 16;
    for (uint32_t e = 0; e < picture_->EdgeCount; ++e) {
      int x, y;
      unsigned alpha;
      if (narrow) {
        const EdgePoint16& point = static_cast<const EdgePoint16*>(picture_->Edges)[e];
        x = point.X, y = point.Y, alpha = point.Alpha;
      } else {
        const EdgePoint32& point = static_cast<const EdgePoint32*>(picture_->Edges)[e];
        x = point.X, y = point.Y, alpha = point.Alpha;
      }
      // Alpha counts the background's share out of 256, so coverage is the rest: Alpha 64 gives
      // 192, then grey 192 * 255 / 256 = 191. From 256 up the result is held at 0, since the
      // unsigned subtraction would wrap.
      const unsigned coverage = alpha >= 256 ? 0 : 256 - alpha;
      const BYTE grey = static_cast<BYTE>(std::min(255u, coverage * 255 / 256));
      set_pixel(surface, at.x + x, at.y + y, RGB(grey, grey, grey));
    }
  }

  // One panel drawn by the test on a surface of the panel's size.
  IDirectDrawSurface* draw_own_panel(const view::Panel& panel) {
    const int width = panel.area.right - panel.area.left;
    const int height = panel.area.bottom - panel.area.top;
    IDirectDrawSurface* surface = new_surface(width, height);
    // The layout gives positions on the whole sheet. Taking off the area's corner makes them
    // relative to this surface, whose (0, 0) is the panel's top-left pixel.
    const POINT at = {panel.at.x - panel.area.left, panel.at.y - panel.area.top};
    using Kind = view::PanelKind;
    switch (panel.backdrop) {
      case view::Backdrop::kChecks:
        checkerboard(surface, width, height);
        break;
      case view::Backdrop::kColour:
        fill(surface, {0, 0, width, height}, kColour);
        break;
      case view::Backdrop::kKeyMarker:
        fill(surface, {0, 0, width, height}, RGB(255, 0, 255));
        break;
      case view::Backdrop::kBlack:
        fill(surface, {0, 0, width, height}, RGB(0, 0, 0));
        break;
    }
    // The vek_ drawing calls below take no arguments: target, picture, position and parameters are
    // shared variables that must be set before each call. They keep their values from panel to
    // panel, so each case sets the ones it relies on.
    DescSurface = surface;
    Picture = picture_;
    DX = at.x;
    DY = at.y;
    switch (panel.kind) {
      case Kind::kKeyedOverChecks:
      case Kind::kKeyedOverColour:
        Param1 = 1;
        vek_BltFast();
        break;
      case Kind::kMirrored:
        Param1 = 1;
        vek_ReflexBlt();
        break;
      case Kind::kTranslucent25:
        // The translucent panels give their share out of 256: 64, 128 and 192 for 25, 50 and 75
        // percent.
        Param1 = 64;
        vek_Transparent();
        break;
      case Kind::kTranslucent50:
        Param1 = 128;
        vek_Transparent();
        break;
      case Kind::kTranslucent75:
        Param1 = 192;
        vek_Transparent();
        break;
      case Kind::kCrystal:
        vek_Crystal();
        break;
      case Kind::kBlackScale:
        vek_BlackScale();
        break;
      case Kind::kMultiply:
        vek_Multiply();
        break;
      case Kind::kTurned:
        // Half the picture's size, rounded down: the 25 x 21 disc gives 12 and 10.
        Param1 = picture_->Rect.right / 2;
        Param2 = picture_->Rect.bottom / 2;
        Param3 = 1;
        Param4 = kAngle;
        vek_RotateAnyAngle();
        break;
      case Kind::kKeyAndEdges:
        Param1 = 1;
        vek_BltFast();
        // The marker goes between the blit and DisplayAlpha, so the edge points are drawn last.
        // The lantern gets none, so a marker in the tool's lantern panel would count as a
        // difference.
        if (!sheet_case().lantern) {
          set_pixel(surface, at.x + kDiscHole.x, at.y + kDiscHole.y, RGB(255, 255, 0));
        }
        picture_->DisplayAlpha(surface, at.x, at.y, RGB(0, 255, 0));
        break;
      case Kind::kCoverage:
        coverage_panel(surface, at);
        break;
    }
    return surface;
  }

  TempFolder folder_;
  std::string picture_path_;
  std::string mask_path_;
  HWND window_ = nullptr;
  tag_vek_Picture* picture_ = nullptr;
};

TEST_P(SheetTest, PanelsAreTheLibrarysOwnCalls) {
  const std::string png = folder_.file("sheet.png");
  const std::string bmp = folder_.file("sheet.bmp");
  std::vector<std::string> arguments = {
      picture_path_, "--bits", depth().name, "--colour", "#204060", "--angle", "45", "--out", png};
  const std::vector<std::string> edges = edge_options();
  arguments.insert(arguments.end(), edges.begin(), edges.end());
  ASSERT_EQ(run_tool(arguments).status, 0);
  // Index 8 is the value after --out. The edge options are appended behind it, so it stays in
  // place; an argument added earlier in the list would shift it.
  arguments[8] = bmp;
  ASSERT_EQ(run_tool(arguments).status, 0);
  const RgbImage sheet = read_png(png);
  const RgbImage snapshot = read_bitmap24(bmp);
  ASSERT_GT(sheet.width, 0);
  EXPECT_EQ(sheet.width, snapshot.width);
  EXPECT_EQ(sheet.height, snapshot.height);
  EXPECT_TRUE(sheet.pixels == snapshot.pixels) << "the PNG and the bitmap snapshot differ";

  open_own_display_and_picture();
  // An ASSERT inside the helper returns only from the helper, so the test has to stop itself
  // before it uses a picture that may be missing.
  if (HasFatalFailure()) return;
  const view::SheetLayout layout = view::lay_out_sheet(picture_->Rect.right, picture_->Rect.bottom,
                                                       view::SheetStyle{kColour, kAngle});
  ASSERT_EQ(sheet.width, layout.width);
  ASSERT_EQ(sheet.height, layout.height);
  // One panel for each of the twelve kinds draw_own_panel handles. A new kind needs a case there
  // and a new count here.
  ASSERT_EQ(layout.panels.size(), 12u);
  for (const view::Panel& panel : layout.panels) {
    IDirectDrawSurface* own = draw_own_panel(panel);
    ASSERT_NE(own, nullptr);
    ASSERT_TRUE(zoruvu_test::in_format(own, depth().format)) << panel.label;
    int differences = 0;
    std::string first;
    {
      // The inner block ends the lock's lifetime before the surface is released below.
      const zoruvu_test::LockedPixels pixels(own);
      ASSERT_TRUE(pixels.ok()) << panel.label;
      for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
          const uint32_t expected = rgb_of(pixels.get(x, y), depth().format);
          const uint32_t shown = sheet.at(panel.area.left + x, panel.area.top + y);
          // The count rises only when the pixels differ, and the first difference also records its
          // position, relative to the panel and not to the sheet.
          if (expected != shown && differences++ == 0) {
            first = view::formatted("(%d, %d)", x, y);
          }
        }
      }
    }
    own->Release();
    EXPECT_EQ(differences, 0) << panel.label << ": first at " << first;
  }
}

// Runs each depth with both pictures.
INSTANTIATE_TEST_SUITE_P(
    Sheets, SheetTest,
    ::testing::Combine(::testing::ValuesIn(kDepths),
                       ::testing::Values(SheetCase{"lantern", true}, SheetCase{"disc", false})),
    [](const auto& info) {
      // DepthName expects the info of a plain Depth parameter, so one is built from the pair's
      // first half. The case's name is added because GoogleTest needs unique names, and two cases
      // share each depth.
      return DepthName()(::testing::TestParamInfo<Depth>(std::get<0>(info.param), 0)) + "_" +
             std::get<1>(info.param).name;
    });

}  // namespace
}  // namespace view_test
