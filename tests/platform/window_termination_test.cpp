// Termination requests: SIGTERM and SIGINT reach a program with windows as Win32 asks a
// program to end (WM_CLOSE to its windows; DefWindowProcA destroys them and the program
// posts WM_QUIT), or as WM_QUIT when it has none; a second signal that finds the first not
// yet taken ends the process; a program's own handlers are kept.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

class TerminationTest : public RecordedWindowsTest {};

// Serves the queue as a game's loop does until WM_QUIT; returns its exit code.
WPARAM run_until_quit() {
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return message.wParam;
}

void post_quit_on_destroy(HWND main_window) {
  MessageRecorder::answer() = [main_window](HWND window, UINT message, WPARAM,
                                            LPARAM) -> std::optional<LRESULT> {
    if (message == WM_DESTROY && window == main_window) PostQuitMessage(5);
    return std::nullopt;
  };
}

TEST_F(TerminationTest, ASignalAsksTheWindowsToClose) {
  for (const int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal_number);
    MessageRecorder::clear();
    HWND window = MessageRecorder::make(WS_POPUP | WS_VISIBLE, 0, 0, 16, 16);
    HWND hidden = MessageRecorder::make(WS_POPUP, 0, 0, 16, 16);
    post_quit_on_destroy(window);
    ASSERT_EQ(raise(signal_number), 0);  // the process goes on
    EXPECT_EQ(run_until_quit(), 5u);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(MessageRecorder::of_kinds({WM_CLOSE}),
              (std::vector<Sent>{{window, WM_CLOSE, 0, 0}}))
        << "shown windows are asked, not hidden ones";
    DestroyWindow(hidden);
    if (IsWindow(window)) DestroyWindow(window);
  }
}

// The close button: WM_SYSCOMMAND SC_CLOSE when the program next looks at its queue, which
// DefWindowProcA makes WM_CLOSE, which destroys the window.
TEST_F(TerminationTest, TheCloseButtonGoesThroughDefWindowProc) {
  HWND window = make(WS_POPUP | WS_VISIBLE);
  post_quit_on_destroy(window);
  zp_user_closes(window);
  EXPECT_TRUE(IsWindow(window)) << "nothing happens before the program looks";
  EXPECT_EQ(run_until_quit(), 5u);
  EXPECT_EQ(MessageRecorder::of_kinds({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
            (std::vector<Sent>{{window, WM_SYSCOMMAND, SC_CLOSE, 0},
                               {window, WM_CLOSE, 0, 0},
                               {window, WM_DESTROY, 0, 0}}));
}

// A window that refuses to close stays; the program decides.
TEST_F(TerminationTest, AWindowMayRefuse) {
  HWND window = MessageRecorder::make(WS_POPUP | WS_VISIBLE, 0, 0, 16, 16);
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CLOSE) return 0;
    return std::nullopt;
  };
  raise(SIGTERM);
  MSG message;
  for (int tries = 0; tries < 500 && MessageRecorder::of_kinds({WM_CLOSE}).empty(); ++tries) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    usleep(2000);
  }
  EXPECT_EQ(MessageRecorder::of_kinds({WM_CLOSE}).size(), 1u);
  EXPECT_TRUE(IsWindow(window));
  DestroyWindow(window);
}

// A program whose windows are all gone (or that has none shown) gets WM_QUIT.
TEST_F(TerminationTest, WithoutShownWindowsTheRequestIsWmQuit) {
  HWND hidden = MessageRecorder::make(WS_POPUP, 0, 0, 16, 16);
  raise(SIGINT);
  EXPECT_EQ(run_until_quit(), 0u);
  EXPECT_TRUE(IsWindow(hidden));
  DestroyWindow(hidden);
}

// A second signal while the first is still not taken ends the process the default way, so
// a program that no longer serves its queue can still be stopped.
TEST(TerminationDeathTest, ASecondSignalBeforeTheFirstIsTakenEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        HWND window = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8,
                                      nullptr, nullptr, nullptr, nullptr);
        (void)window;
        raise(SIGTERM);
        usleep(100000);  // the platform's watcher queues the request; nobody takes it
        std::fprintf(stderr, "the first signal left the process running\n");
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGTERM), "the first signal left the process running");
}

// A program with a SIGTERM handler of its own keeps it: the platform only takes signals
// left to their default action.
void own_handler(int) { std::_Exit(42); }

TEST(TerminationDeathTest, AProgramsOwnHandlerIsKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        signal(SIGTERM, own_handler);
        HWND window = CreateWindowExA(0, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8,
                                      nullptr, nullptr, nullptr, nullptr);
        (void)window;
        raise(SIGTERM);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(42), "");
}

}  // namespace
}  // namespace zoruvu_test
