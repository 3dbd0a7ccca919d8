// What a real window shows, read from the X server's screen: the primary surface scaled by
// the rule with nearest sampling, on black borders, full screen in exclusive mode (with or
// without a window manager to ask), at the chosen scale windowed, refitted when the user
// resizes the window, and in the palette's colours at 8 bits.
#include <gtest/gtest.h>

#include "host_windows/host_window_fixture.h"
#include "host_windows/x_screen.h"

namespace zoruvu_test {
namespace {

constexpr int kScreenWidth = 1920;  // the virtual X server's screen
constexpr int kScreenHeight = 1080;

struct FullScreenCase {
  const char* name;
  int width, height, depth;
  ZpScaling scaling;
  Placement expected;
};

// The display on a 1920 x 1080 screen: x2 with borders where it fits twice; otherwise, or
// when asked, the largest aspect-keeping scale; whole multiples only when asked.
const FullScreenCase kFullScreen[] = {
    {"640x480_auto_doubles", 640, 480, 16, ZP_SCALE_AUTO, {320, 60, 1280, 960}},
    {"640x480_integer_doubles", 640, 480, 16, ZP_SCALE_INTEGER, {320, 60, 1280, 960}},
    {"640x480_aspect_fills_the_height", 640, 480, 16, ZP_SCALE_ASPECT, {240, 0, 1440, 1080}},
    {"1024x768_auto_takes_the_aspect_scale", 1024, 768, 32, ZP_SCALE_AUTO, {240, 0, 1440, 1080}},
    {"1024x768_integer_stays_unscaled", 1024, 768, 32, ZP_SCALE_INTEGER, {448, 156, 1024, 768}},
    {"800x600_24_bits_aspect", 800, 600, 24, ZP_SCALE_AUTO, {240, 0, 1440, 1080}},
};

void PrintTo(const FullScreenCase& c, std::ostream* out) { *out << c.name; }

class FullScreen : public HostWindowTest,
                   public ::testing::WithParamInterface<FullScreenCase> {};

// The window starts where a windowed game would have it, so that a full screen that only
// the renderer believes in (the window left at its place and size) shows.
TEST_P(FullScreen, ExclusiveModeFillsTheScreenByTheRule) {
  const FullScreenCase& c = GetParam();
  set_scaling(c.scaling);
  HWND window = make_real_window(64, 48, c.width, c.height);
  DisplayMode_BPPOrder[0] = c.depth;
  ASSERT_EQ(vek_ModeExclusive(window, c.width, c.height, 1, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, kScreenWidth, kScreenHeight)) << "not full screen";
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(pattern_differences_once_settled(nullptr, c.width, c.height, c.expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FullScreen, ::testing::ValuesIn(kFullScreen),
                         [](const auto& info) { return std::string(info.param.name); });

// A game that starts windowed at twice its size and then goes full screen: the whole
// picture fills the screen, not a window-sized part of it.
TEST_F(HostWindowTest, FullScreenAfterADoubledWindow) {
  HWND window = show_windowed_pattern(64, 48, 640, 480, 2);
  ASSERT_EQ(vek_ModeExclusive(window, 640, 480, 1, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, kScreenWidth, kScreenHeight)) << "not full screen";
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(pattern_differences_once_settled(nullptr, 640, 480, {320, 60, 1280, 960}), 0);
}

TEST_F(HostWindowTest, LeavingExclusiveModeGivesTheWindowBack) {
  HWND window = make_real_window(30, 20, 320, 240);
  ASSERT_EQ(vek_ModeExclusive(window, 320, 240, 0, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, kScreenWidth, kScreenHeight));
  Display = {30, 20, 0, 0};
  ASSERT_EQ(vek_ModeNormal(window, 320, 240, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, 320, 240));
  // A window manager places the frame where the program asked, and the client area inside
  // it; on a bare server the client area is exactly there.
  if (!window_manager_running()) {
    const ScreenPlace place = place_on_screen(sdl_window_of(window));
    EXPECT_EQ(place.x, 30);
    EXPECT_EQ(place.y, 20);
  }
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(pattern_differences_once_settled(window, 320, 240, {0, 0, 320, 240}), 0);
}

TEST_F(HostWindowTest, WindowedAtOneAndThreeTimes) {
  for (const int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    HWND window = show_windowed_pattern(100, 50, 160, 120, scale);
    EXPECT_EQ(pattern_differences_once_settled(window, 160, 120, {0, 0, 160 * scale, 120 * scale}), 0);
    vek_DxDrawCleanup();
    DestroyWindow(window);
    window_ = nullptr;
  }
}

// The user drags the window to another size: the client area fills it by the rule, shown
// again at once and at every later present.
TEST_F(HostWindowTest, AResizedWindowRefitsTheDisplay) {
  struct Case {
    ZpScaling scaling;
    Placement expected;
  };
  const Case cases[] = {{ZP_SCALE_AUTO, {90, 30, 320, 240}},
                        {ZP_SCALE_ASPECT, {50, 0, 400, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaling);
    set_scaling(c.scaling);
    HWND window = make_real_window(0, 0, 160, 120);
    ASSERT_EQ(vek_ModeNormal(window, 160, 120, FALSE), 0);
    paint_pattern(BackSurface);
    ASSERT_EQ(vek_Flip(), DD_OK);
    SDL_SetWindowSize(sdl_window_of(window), 500, 300);
    ASSERT_TRUE(settle_screen(window, 500, 300));
    EXPECT_EQ(count_differences(read_shown(window), 160, 120, c.expected), 0);
    EXPECT_EQ(pattern_differences_once_settled(window, 160, 120, c.expected), 0);
    vek_DxDrawCleanup();
    DestroyWindow(window);
    window_ = nullptr;
  }
}

// Only what changed is uploaded; the rest of the display stays as it was shown.
TEST_F(HostWindowTest, APartialPresentKeepsTheRest) {
  HWND window = make_real_window(0, 0, 64, 48);
  ASSERT_EQ(vek_ModeNormal(window, 64, 48, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, 64, 48));
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0;
  RECT corner{0, 0, 8, 8};
  ASSERT_EQ(PrimarySurface->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  const WindowPixels shown = read_shown(window);
  ASSERT_EQ(shown.width, 64);
  int differences = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint32_t expected = x < 8 && y < 8 ? 0 : pure_colour(pattern_index(x, y));
      differences += (shown.at(x, y) & 0xFFFFFF) != expected;
    }
  EXPECT_EQ(differences, 0);
}

// 8 bits: the primary's palette gives the colours, and changing its entries while the game
// runs changes the screen without another present.
uint32_t g_palette[8];
uint32_t palette_colour(int index) { return g_palette[index]; }

TEST_F(HostWindowTest, EightBitDisplayShowsThePalette) {
  HWND window = make_real_window(0, 0, 320, 240);
  DisplayMode_BPPOrder[0] = 8;
  ASSERT_EQ(vek_ModeExclusive(window, 320, 240, 0, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, kScreenWidth, kScreenHeight));
  PALETTEENTRY entries[256] = {};
  for (int i = 0; i < 8; ++i) {
    entries[i] = PALETTEENTRY{static_cast<BYTE>(30 * i), static_cast<BYTE>(255 - 20 * i),
                              static_cast<BYTE>(7 * i + 1), 0};
  }
  const auto remember = [&] {
    for (int i = 0; i < 8; ++i)
      g_palette[i] = uint32_t{entries[i].peRed} << 16 | uint32_t{entries[i].peGreen} << 8 |
                     entries[i].peBlue;
  };
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(DxDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
  ASSERT_EQ(PrimarySurface->SetPalette(palette), DD_OK);
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  const Placement x4{320, 60, 1280, 960};
  remember();
  EXPECT_EQ(pattern_differences_once_settled(nullptr, 320, 240, x4, palette_colour), 0);

  PALETTEENTRY fade[8];
  for (int i = 0; i < 8; ++i) fade[i] = PALETTEENTRY{static_cast<BYTE>(200 - i), 0, static_cast<BYTE>(9 * i), 0};
  ASSERT_EQ(palette->SetEntries(0, 0, 8, fade), DD_OK);
  std::copy(fade, fade + 8, entries);
  remember();
  EXPECT_EQ(count_differences(read_whole_screen(), 320, 240, x4, palette_colour), 0);
  PrimarySurface->SetPalette(nullptr);
  palette->Release();
}

}  // namespace
}  // namespace zoruvu_test
