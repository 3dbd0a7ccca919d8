// The SDL2 window backend, run on SDL2's display-less "dummy" video driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "window/host_window.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Runs host windows on SDL2 without a display, in both directions: frames go out through
// present_to_window, and events pushed into SDL2's queue come back as window messages. The fixture
// selects the backend before a test makes its window, and the reset afterwards ends the choice.
// The input test needs SDL2's own header and finds the SDL2 window by its title.
class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    // SDL2 reads this variable when its video subsystem starts, so it is set before the backend is
    // chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!zp_set_window_backend(ZP_WINDOW_SDL2)) GTEST_SKIP() << "built without SDL2";
  }
  void TearDown() override { zp_reset(); }
};

TEST_F(SdlWindowTest, PresentsEveryPixelFormatAndStaysAWindow) {
  HWND window = CreateWindowExA(0, "sdl", "zoruvu", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  DWORD palette[256] = {};
  // Sized for the widest format, 4 bytes a pixel, so the narrower ones fit in the same buffer.
  alignas(4) BYTE pixels[8 * 8 * 4] = {};
  struct Format {
    DWORD bits, red, green, blue;
  };
  // The 8-bit format has no masks, as its colours come from the palette; the two 16-bit ones are
  // 5-6-5 and 5-5-5.
  const Format formats[] = {{8, 0, 0, 0},
                            {16, 0xF800, 0x07E0, 0x001F},
                            {16, 0x7C00, 0x03E0, 0x001F},
                            {24, 0xFF0000, 0xFF00, 0xFF},
                            {32, 0xFF0000, 0xFF00, 0xFF}};
  for (const Format& format : formats) {
    zp::PixelMemory screen;
    screen.bits = pixels;
    screen.width = screen.height = 8;
    screen.pitch = static_cast<LONG>(8 * format.bits / 8);
    screen.bits_per_pixel = format.bits;
    screen.red_mask = format.red;
    screen.green_mask = format.green;
    screen.blue_mask = format.blue;
    screen.palette = format.bits == 8 ? palette : nullptr;
    // The area reaches past the 8 x 8 screen on all four sides, and presenting must still succeed.
    EXPECT_TRUE(zp::present_to_window(window, screen, RECT{-4, -4, 100, 100}));
  }
  // One frame for each of the five formats.
  EXPECT_EQ(zp_presented_frames(window), 5);
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);  // pumps SDL2's events
  EXPECT_TRUE(DestroyWindow(window));
}

}  // namespace

#if __has_include(<SDL2/SDL.h>)
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The SDL2 window that shows the host window titled `title`.
Uint32 sdl_window_id(const char* title) {
  // SDL2 numbers windows from 1, so 0 is free to mean that none was found. Ids without a window
  // give null and are passed over.
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window && std::strcmp(SDL_GetWindowTitle(window), title) == 0) return id;
  }
  return 0;
}

// A visible 8 x 8 window titled `title`; the id of the SDL2 window that shows it, 0 for none.
Uint32 open_window(const char* title, HWND* window) {
  *window = CreateWindowExA(0, "sdl", title, WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr, nullptr,
                            nullptr, nullptr);
  return *window ? sdl_window_id(title) : 0;
}

// A window shown by SDL2 says so, and shows its text as its title.
TEST_F(SdlWindowTest, TitleFollowsTheWindowText) {
  HWND window = nullptr;
  const Uint32 id = open_window("zoruvu title", &window);
  ASSERT_NE(window, nullptr);
  if (id == 0) GTEST_SKIP() << "SDL2 opened no window here";
  EXPECT_TRUE(zp_window_shown(window));
  ASSERT_TRUE(SetWindowTextA(window, "pixel (2, 5): 0x7BEF"));
  EXPECT_STREQ(SDL_GetWindowTitle(SDL_GetWindowFromID(id)), "pixel (2, 5): 0x7BEF");
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(zp_window_shown(window));
}

// With no display at all, SDL2 would fall back to a driver that shows nothing: the window
// stays headless, as on a machine without SDL2, unless the driver was asked for.
TEST_F(SdlWindowTest, NoDisplayLeavesWindowsHeadless) {
  const char* saved[] = {"DISPLAY", "WAYLAND_DISPLAY"};
  std::string values[2];
  bool had[2];
  for (int i = 0; i < 2; ++i) {
    const char* value = std::getenv(saved[i]);
    had[i] = value != nullptr;
    if (value) values[i] = value;
    unsetenv(saved[i]);
  }
  unsetenv("SDL_VIDEODRIVER");
  HWND window = nullptr;
  open_window("zoruvu nowhere", &window);
  EXPECT_NE(window, nullptr);
  if (window && zp_window_shown(window)) {
    // A display after all (a console's KMS/DRM): never one that shows nothing.
    EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "offscreen");
    EXPECT_STRNE(SDL_GetCurrentVideoDriver(), "dummy");
  }
  if (window) DestroyWindow(window);
  for (int i = 0; i < 2; ++i) {
    if (had[i]) setenv(saved[i], values[i].c_str(), 1);
  }
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // asked for: shown, though nobody sees it
  const Uint32 id = open_window("zoruvu dummy", &window);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(zp_window_shown(window));
  EXPECT_TRUE(DestroyWindow(window));
}

TEST_F(SdlWindowTest, HostInputWakesWaitsAndBecomesMessages) {
  HWND window = nullptr;
  const Uint32 id = open_window("zoruvu input", &window);
  ASSERT_NE(window, nullptr);
  if (id == 0) GTEST_SKIP() << "SDL2 opened no window here";

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = id;
  key.key.keysym.sym = SDLK_ESCAPE;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_ALLINPUT), WAIT_OBJECT_0);
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_ESCAPE));

  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = id;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  // The close button sends WM_SYSCOMMAND SC_CLOSE as the program looks at its queue;
  // DefWindowProcA makes it WM_CLOSE, and that destroys the window.
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
#endif
