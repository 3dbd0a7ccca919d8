// Switching away from a real window and back: the messages a DirectDraw game gets, its
// video memory lost in exclusive mode until it is back, and the present routine restoring
// the surfaces then; closing the window asks the host.
#include <gtest/gtest.h>

#include "host_windows/host_window_fixture.h"

namespace zoruvu_test {
namespace {

std::vector<UINT> kinds_of(const std::vector<MSG>& messages, HWND window) {
  std::vector<UINT> kinds;
  for (const MSG& message : messages) {
    if (message.hwnd != window) continue;
    if (message.message == WM_ACTIVATEAPP || message.message == WM_ACTIVATE ||
        message.message == WM_SETFOCUS || message.message == WM_KILLFOCUS)
      kinds.push_back(message.message);
  }
  return kinds;
}

WPARAM wparam_of(const std::vector<MSG>& messages, UINT kind) {
  for (const MSG& message : messages)
    if (message.message == kind) return message.wParam;
  return ~WPARAM{0};
}

TEST_F(HostWindowTest, ExclusiveModeLosesVideoMemoryWhileAwayAndRestoresOnReturn) {
  HWND window = make_real_window(0, 0, 640, 480);
  ASSERT_EQ(vek_ModeExclusive(window, 640, 480, 1, TRUE), 0);
  ASSERT_TRUE(settle_screen(window, 1920, 1080));
  take_messages();

  push_window_event(window, SDL_WINDOWEVENT_FOCUS_LOST);
  const std::vector<MSG> away = take_messages();
  EXPECT_EQ(kinds_of(away, window),
            (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(LOWORD(wparam_of(away, WM_ACTIVATE)), WA_INACTIVE);
  EXPECT_EQ(wparam_of(away, WM_ACTIVATEAPP), static_cast<WPARAM>(FALSE));
  EXPECT_NE(GetForegroundWindow(), window);
  EXPECT_EQ(PrimarySurface->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(BackSurface->IsLost(), DDERR_SURFACELOST);
  // While away the surfaces cannot come back: every present tries and fails.
  EXPECT_NE(vek_Flip(), DD_OK);
  EXPECT_NE(vek_Flip(), DD_OK);
  EXPECT_EQ(PrimarySurface->IsLost(), DDERR_SURFACELOST);

  push_window_event(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  const std::vector<MSG> back = take_messages();
  EXPECT_EQ(kinds_of(back, window),
            (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
  EXPECT_EQ(wparam_of(back, WM_ACTIVATEAPP), static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetForegroundWindow(), window);
  // The first present restores and drops its frame; the game draws the next one.
  EXPECT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(BackSurface->IsLost(), DD_OK);
  ASSERT_TRUE(settle_screen(window, 1920, 1080));
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(count_differences(read_whole_screen(), 640, 480, {320, 60, 1280, 960}), 0);
}

TEST_F(HostWindowTest, AWindowedGameKeepsItsSurfaces) {
  HWND window = make_real_window(0, 0, 160, 120);
  ASSERT_EQ(vek_ModeNormal(window, 160, 120, TRUE), 0);
  take_messages();
  push_window_event(window, SDL_WINDOWEVENT_FOCUS_LOST);
  const std::vector<MSG> away = take_messages();
  EXPECT_EQ(wparam_of(away, WM_ACTIVATEAPP), static_cast<WPARAM>(FALSE));
  EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(vek_Flip(), DD_OK);
  push_window_event(window, SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(wparam_of(take_messages(), WM_ACTIVATEAPP), static_cast<WPARAM>(TRUE));
}

// Keys held when the user switches away are let go: their releases go to another program.
TEST_F(HostWindowTest, SwitchingAwayLetsGoOfHeldKeys) {
  HWND window = make_real_window(0, 0, 64, 48);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = sdl_window_id_of(window);
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  key.key.keysym.sym = SDLK_LEFT;
  push_event(key);
  take_messages();
  ASSERT_LT(GetAsyncKeyState(VK_LEFT), 0);
  push_window_event(window, SDL_WINDOWEVENT_FOCUS_LOST);
  take_messages();
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

TEST_F(HostWindowTest, ClosingTheWindowAsksTheHost) {
  HWND window = make_real_window(0, 0, 64, 48);
  push_window_event(window, SDL_WINDOWEVENT_CLOSE);
  const MSG close = take_first(WM_CLOSE);
  EXPECT_EQ(close.hwnd, window);
  EXPECT_TRUE(IsWindow(window));  // until the host's window procedure decides
}

}  // namespace
}  // namespace zoruvu_test
