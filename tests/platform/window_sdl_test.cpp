// The SDL2 window backend, run on SDL2's display-less "dummy" video driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "window/host_window.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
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
  alignas(4) BYTE pixels[8 * 8 * 4] = {};
  struct Format {
    DWORD bits, red, green, blue;
  };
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
    EXPECT_TRUE(zp::present_to_window(window, screen, RECT{-4, -4, 100, 100}));
  }
  EXPECT_EQ(zp_presented_frames(window), 5);
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);  // pumps SDL2's events
  EXPECT_TRUE(DestroyWindow(window));
}

}  // namespace

#if __has_include(<SDL2/SDL.h>)
#include <SDL2/SDL.h>

#include <cstring>

namespace {

// The SDL2 window that shows the host window titled `title`.
Uint32 sdl_window_id(const char* title) {
  for (Uint32 id = 1; id < 1000; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    if (window && std::strcmp(SDL_GetWindowTitle(window), title) == 0) return id;
  }
  return 0;
}

TEST_F(SdlWindowTest, HostInputWakesWaitsAndBecomesMessages) {
  HWND window = CreateWindowExA(0, "sdl", "zoruvu input", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const Uint32 id = sdl_window_id("zoruvu input");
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
