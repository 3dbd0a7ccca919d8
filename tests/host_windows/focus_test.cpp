// Activation in a real window, with and without a window manager: a window shown is the
// active one and has the X server's keyboard focus; another program taking the focus, and
// the user coming back, send what Win32 sends, in its order; a full-screen game loses its
// video memory while away and restores it on return; closing the window and a termination
// signal reach the program as Win32's requests to end.
#include <gtest/gtest.h>

#include <signal.h>

#include "host_windows/host_window_fixture.h"

namespace zoruvu_test {
namespace {

bool has(UINT kind, WPARAM wparam) {
  for (const Sent& sent : MessageRecorder::log())
    if (sent.message == kind && sent.wparam == wparam) return true;
  return false;
}

std::vector<Sent> of_window(const std::vector<Sent>& sent, HWND window) {
  std::vector<Sent> picked;
  for (const Sent& each : sent)
    if (each.window == window) picked.push_back(each);
  return picked;
}

// What the program's only window gets when the user switches away, and back.
std::vector<Sent> switched_away(HWND window) {
  return {{window, WM_NCACTIVATE, FALSE, 0},
          {window, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0},
          {window, WM_ACTIVATEAPP, FALSE, 0},
          {window, WM_KILLFOCUS, 0, 0}};
}

std::vector<Sent> switched_back(HWND window) {
  return {{window, WM_ACTIVATEAPP, TRUE, 0},
          {window, WM_NCACTIVATE, TRUE, 0},
          {window, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0},
          {window, WM_SETFOCUS, 0, 0}};
}

// The minimised state is the desktop's to report (a manager minimises a full-screen game
// that loses the focus); it is compared apart.
std::vector<Sent> without_minimised_state(std::vector<Sent> sent) {
  for (Sent& each : sent)
    if (each.message == WM_ACTIVATE) each.wparam = LOWORD(each.wparam);
  return sent;
}

TEST_F(HostWindowTest, AShownWindowIsActiveAndHasTheKeyboard) {
  MessageRecorder::clear();
  HWND window = MessageRecorder::make(WS_POPUP | WS_VISIBLE, 40, 30, 160, 120);
  window_ = window;
  EXPECT_EQ(activation_messages(), switched_back(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }))
      << "the X server never gave the window the keyboard";
}

TEST_F(HostWindowTest, AnotherProgramTakingTheFocusAndTheUserComingBack) {
  HWND window = make_recorded_window(40, 30, 160, 120);
  ASSERT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }));
  OtherProgramWindow other(400, 300, 100, 100);
  other.take_focus();
  ASSERT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, FALSE); })) << "never deactivated";
  EXPECT_EQ(of_window(activation_messages(), window), switched_away(window));
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);

  MessageRecorder::clear();
  give_focus_to(sdl_window_of(window));
  ASSERT_TRUE(serve_until([&] { return has(WM_SETFOCUS, 0); })) << "never activated again";
  EXPECT_EQ(without_minimised_state(activation_messages()), switched_back(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  EXPECT_EQ(GetFocus(), window);
}

TEST_F(HostWindowTest, ExclusiveModeLosesVideoMemoryWhileAwayAndRestoresOnReturn) {
  HWND window = make_recorded_window(0, 0, 640, 480);
  ASSERT_EQ(vek_ModeExclusive(window, 640, 480, 1, TRUE), 0);
  ASSERT_TRUE(settle_screen(window, 1920, 1080));
  ASSERT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }));
  MessageRecorder::clear();

  OtherProgramWindow other(0, 0, 100, 100);
  other.take_focus();
  ASSERT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, FALSE); })) << "never deactivated";
  EXPECT_EQ(without_minimised_state(of_window(activation_messages(), window)),
            switched_away(window));
  EXPECT_NE(GetForegroundWindow(), window);
  EXPECT_EQ(PrimarySurface->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(BackSurface->IsLost(), DDERR_SURFACELOST);
  // While away the surfaces cannot come back: every present tries and fails.
  EXPECT_NE(vek_Flip(), DD_OK);
  EXPECT_NE(vek_Flip(), DD_OK);
  EXPECT_EQ(PrimarySurface->IsLost(), DDERR_SURFACELOST);

  MessageRecorder::clear();
  give_focus_to(sdl_window_of(window));
  ASSERT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, TRUE); })) << "never activated again";
  EXPECT_EQ(without_minimised_state(activation_messages()), switched_back(window));
  EXPECT_EQ(GetForegroundWindow(), window);
  // The first present restores and drops its frame; the game draws the next one.
  EXPECT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(BackSurface->IsLost(), DD_OK);
  ASSERT_TRUE(settle_screen(window, 1920, 1080));
  paint_pattern(BackSurface);
  ASSERT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(pattern_differences_once_settled(nullptr, 640, 480, {320, 60, 1280, 960}), 0);
}

TEST_F(HostWindowTest, AWindowedGameKeepsItsSurfaces) {
  HWND window = make_recorded_window(0, 0, 160, 120);
  ASSERT_EQ(vek_ModeNormal(window, 160, 120, TRUE), 0);
  ASSERT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }));
  OtherProgramWindow other(400, 300, 100, 100);
  other.take_focus();
  ASSERT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, FALSE); }));
  EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(vek_Flip(), DD_OK);
  give_focus_to(sdl_window_of(window));
  EXPECT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, TRUE); }));
}

// Keys held when the user switches away are let go: their releases go to another program.
TEST_F(HostWindowTest, SwitchingAwayLetsGoOfHeldKeys) {
  HWND window = make_recorded_window(0, 0, 64, 48);
  ASSERT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }));
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = sdl_window_id_of(window);
  key.key.keysym.scancode = SDL_SCANCODE_LEFT;
  key.key.keysym.sym = SDLK_LEFT;
  push_event(key);
  serve_messages();
  ASSERT_LT(GetAsyncKeyState(VK_LEFT), 0);
  OtherProgramWindow other(400, 300, 100, 100);
  other.take_focus();
  ASSERT_TRUE(serve_until([&] { return has(WM_ACTIVATEAPP, FALSE); }));
  EXPECT_EQ(GetAsyncKeyState(VK_LEFT), 0);
}

// A window manager minimising the window (its button, a key) deactivates the program with
// the window minimised; coming back restores it.
TEST_F(HostWindowTest, TheUserMinimisingTheWindow) {
  if (!window_manager_running()) GTEST_SKIP() << "nothing minimises windows on a bare server";
  HWND window = make_recorded_window(40, 30, 160, 120);
  ASSERT_TRUE(serve_until([&] { return has_keyboard_focus(sdl_window_of(window)); }));
  minimise_as_user(sdl_window_of(window));
  ASSERT_TRUE(serve_until([&] { return IsIconic(window) && GetForegroundWindow() == nullptr; }));
  EXPECT_EQ(without_minimised_state(of_window(activation_messages(), window)),
            switched_away(window));
  give_focus_to(sdl_window_of(window));
  EXPECT_TRUE(serve_until([&] { return !IsIconic(window) && GetForegroundWindow() == window; }));
}

// The close button sends WM_SYSCOMMAND SC_CLOSE; DefWindowProcA makes it WM_CLOSE, which
// destroys the window, whose procedure posts the quit.
TEST_F(HostWindowTest, TheCloseButtonAsksTheProgramToClose) {
  HWND window = make_recorded_window(0, 0, 64, 48);
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) PostQuitMessage(3);
    return std::nullopt;
  };
  press_close_button(sdl_window_of(window));
  MSG message{};
  for (int tries = 0; tries < 200 && GetMessageA(&message, nullptr, 0, 0); ++tries)
    DispatchMessageA(&message);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(MessageRecorder::of_kinds({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<Sent>{{window, WM_SYSCOMMAND, SC_CLOSE, 0},
                               {window, WM_CLOSE, 0, 0},
                               {window, WM_DESTROY, 0, 0}}));
  window_ = nullptr;
}

// SIGTERM: the program with a window is asked to close it, as a session manager asks.
TEST_F(HostWindowTest, ATerminationSignalClosesTheWindow) {
  HWND window = make_recorded_window(0, 0, 64, 48);
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return std::nullopt;
  };
  raise(SIGTERM);
  MSG message{};
  while (GetMessageA(&message, nullptr, 0, 0)) DispatchMessageA(&message);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(MessageRecorder::of_kinds({WM_CLOSE}).size(), 1u);
  window_ = nullptr;
}

TEST_F(HostWindowTest, TheTitleIsTheWindowsCaption) {
  HWND window = make_recorded_window(0, 0, 64, 48);
  ASSERT_TRUE(SetWindowTextA(window, "Scores: 1200"));
  EXPECT_EQ(title_on_screen(sdl_window_of(window)), "Scores: 1200");
  char back[32];
  EXPECT_EQ(GetWindowTextA(window, back, sizeof back), 12);
  EXPECT_STREQ(back, "Scores: 1200");
}

}  // namespace
}  // namespace zoruvu_test

namespace zoruvu_test {
namespace {

// The desktop idle for its screen saver's time asks the foreground window first
// (WM_SYSCOMMAND SC_SCREENSAVE); the X server's saver is started only when the request
// reaches DefWindowProcA. A game that answers it itself keeps the screen on. (A virtual X
// server keeps its pixels while its saver runs, so the start is what can be seen here.)
TEST_F(HostWindowTest, TheScreenSaverAsksTheForegroundWindow) {
  struct Case {
    const char* name;
    bool game_blocks;
  };
  for (const Case& c : {Case{"a game that keeps it off", true}, Case{"a program that lets it", false}}) {
    SCOPED_TRACE(c.name);
    HWND window = make_recorded_window(0, 0, 64, 48);
    ASSERT_EQ(vek_ModeNormal(window, 64, 48, FALSE), 0);
    ASSERT_TRUE(settle_screen(window, 64, 48));
    paint_pattern(BackSurface);
    ASSERT_EQ(vek_Flip(), DD_OK);
    MessageRecorder::answer() = [&](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
      if (c.game_blocks && message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_SCREENSAVE) return 0;
      return std::nullopt;
    };
    const long started = zp_screen_saver_starts();
    set_screen_saver_timeout(1);
    const bool asked = serve_until(
        [] { return !MessageRecorder::of_kinds({WM_SYSCOMMAND}).empty(); }, 4000);
    EXPECT_TRUE(asked) << "the window was never asked";
    EXPECT_EQ(MessageRecorder::of_kinds({WM_SYSCOMMAND}),
              (std::vector<Sent>{{window, WM_SYSCOMMAND, SC_SCREENSAVE, 0}}));
    EXPECT_EQ(zp_screen_saver_starts() - started, c.game_blocks ? 0 : 1);
    stop_screen_saver();
    MessageRecorder::answer() = nullptr;
    vek_DxDrawCleanup();
    DestroyWindow(window);
    window_ = nullptr;
  }
}

}  // namespace
}  // namespace zoruvu_test
