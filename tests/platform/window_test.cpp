// Host windows: sizes and positions, activation and focus, classes and the message queue,
// and presentation counting.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "window/host_window.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// The tests drive the window calls through the Win32 functions and check them by querying the
// state back, by reading the message queue, or by looking at what a window procedure recorded.
// Windows come from make_window, called directly when a test needs another class or handles their
// lifetime itself, or through WindowTest::make, which remembers them for TearDown. zp_reset runs
// before and after each test, but the recording procedures write to globals of this file that it
// does not touch, so tests clear g_seen before the calls they measure.
HWND make_window(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                 LPCSTR class_name = "zp test window", LPVOID param = nullptr) {
  return CreateWindowExA(0, class_name, "title", style, x, y, width, height, parent, nullptr,
                         nullptr, param);
}

// TearDown destroys the remembered windows before the final zp_reset. A test may destroy one
// earlier, because a second DestroyWindow on the same handle just answers FALSE.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { zp_reset(); }
  void TearDown() override {
    for (HWND window : made_) DestroyWindow(window);
    zp_reset();
  }
  HWND make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr) {
    HWND window = make_window(style, x, y, width, height, parent);
    made_.push_back(window);
    return window;
  }
  // Handles from make in creation order, including any the test has already destroyed. Children
  // made with make_window are not listed, since they go with their parent.
  std::vector<HWND> made_;
};

TEST_F(WindowTest, ClientAreaIsTheGivenSizeForEveryStyle) {
  for (DWORD style : {WS_POPUP, WS_OVERLAPPEDWINDOW, WS_OVERLAPPED, WS_POPUP | WS_BORDER}) {
    HWND window = make(style, 100, 50, 320, 240);
    ASSERT_NE(window, nullptr);
    RECT client{}, outer{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 240);
    // The frame takes no room here whatever the style: the outer right is 100 + 320 = 420 and the
    // outer bottom 50 + 240 = 290, the client size exactly.
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right, 420);
    EXPECT_EQ(outer.bottom, 290);
    POINT corner{10, 20};
    // Client point (10, 20) plus the window's origin (100, 50) is (110, 70), and the way back must
    // restore it.
    ASSERT_TRUE(ClientToScreen(window, &corner));
    EXPECT_EQ(corner.x, 110);
    EXPECT_EQ(corner.y, 70);
    ASSERT_TRUE(ScreenToClient(window, &corner));
    EXPECT_EQ(corner.x, 10);
    EXPECT_EQ(corner.y, 20);
    RECT wanted{0, 0, 320, 240};
    ASSERT_TRUE(AdjustWindowRect(&wanted, style, FALSE));
    EXPECT_EQ(wanted.right - wanted.left, 320);  // nothing to add on this desktop
  }
}

TEST_F(WindowTest, DefaultPlacementFillsTheDesktopAndBadSizesAreEmpty) {
  // With CW_USEDEFAULT as the width the height argument is not used: 0 is passed, and the client
  // area still comes out 768 high.
  HWND window = make(WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0);
  RECT client;
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // Negative sizes are raised to zero rather than refused, so a window of -5 by -1 exists with a
  // client area of 0 by 0.
  HWND empty = make(WS_POPUP, 0, 0, -5, -1);
  ASSERT_TRUE(GetClientRect(empty, &client));
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
}

TEST_F(WindowTest, ChildrenArePlacedInTheirParentAndGoWithIt) {
  HWND parent = make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 300);
  HWND child = make_window(WS_CHILD | WS_VISIBLE, 10, 20, 50, 50, parent);
  ASSERT_NE(child, nullptr);
  POINT origin{0, 0};
  // The child's position counts from its parent's client origin: 100 + 10 = 110 and 100 + 20 =
  // 120.
  ClientToScreen(child, &origin);
  EXPECT_EQ(origin.x, 110);
  EXPECT_EQ(origin.y, 120);
  EXPECT_TRUE(IsWindowVisible(child));
  ShowWindow(parent, SW_HIDE);
  // The child keeps its own WS_VISIBLE style, but it counts as visible only while its parent is
  // visible as well.
  EXPECT_FALSE(IsWindowVisible(child));

  EXPECT_EQ(make_window(WS_CHILD, 0, 0, 1, 1), nullptr);  // a child needs a parent
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
  // A parent handle that names no window fails with a different error from a missing parent.
  EXPECT_EQ(make_window(WS_CHILD, 0, 0, 1, 1, reinterpret_cast<HWND>(0x99)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));

  EXPECT_TRUE(DestroyWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  RECT rect;
  EXPECT_FALSE(GetClientRect(parent, &rect));
  POINT point{};
  EXPECT_FALSE(ClientToScreen(parent, &point));
}

TEST_F(WindowTest, MovingAndShowing) {
  HWND window = make(WS_POPUP, 0, 0, 100, 100);
  EXPECT_FALSE(IsWindowVisible(window));
  // ShowWindow answers whether the window was visible before the call, not whether the call
  // worked, so FALSE is the right answer here and TRUE at the next call.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));  // was hidden
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(ShowWindow(window, SW_SHOWNORMAL));
  EXPECT_TRUE(UpdateWindow(window));
  ASSERT_TRUE(MoveWindow(window, 30, 40, 200, 150, TRUE));
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right, 230);
  EXPECT_EQ(rect.bottom, 190);
  // SWP_NOMOVE makes the call ignore the position 0, 0, so left and top stay and only the size
  // changes: right is 30 + 64 = 94 and bottom 40 + 48 = 88.
  ASSERT_TRUE(SetWindowPos(window, HWND_TOP, 0, 0, 64, 48, SWP_NOMOVE | SWP_NOZORDER));
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect.left, 30);
  EXPECT_EQ(rect.right, 94);
  EXPECT_EQ(rect.bottom, 88);
}

TEST_F(WindowTest, ActivationCallsRecordForegroundActiveAndFocus) {
  HWND first = make(WS_POPUP, 0, 0, 10, 10);
  HWND second = make(WS_POPUP, 0, 0, 10, 10);
  HWND child = make_window(WS_CHILD, 0, 0, 5, 5, second);
  EXPECT_EQ(GetForegroundWindow(), nullptr);  // hidden windows are not activated
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);

  // One call moves foreground, active window and focus together, and it does so even though first
  // is hidden.
  EXPECT_TRUE(SetForegroundWindow(first));
  EXPECT_EQ(GetForegroundWindow(), first);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), first);

  // SetActiveWindow and SetFocus return the previous holder, so each expected value here is the
  // window set by the step before.
  EXPECT_EQ(SetActiveWindow(second), first);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);

  EXPECT_EQ(SetFocus(child), second);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_EQ(GetActiveWindow(), second);  // the child's top-level window

  // Giving the focus to a window under another top-level window takes activation and foreground
  // along.
  EXPECT_EQ(SetFocus(first), child);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetForegroundWindow(), first);

  // Bad handles change nothing.
  HWND bogus = reinterpret_cast<HWND>(0x4242);
  // Cleared so that the error check below cannot pass on a value left by an earlier call.
  SetLastError(0);
  EXPECT_EQ(SetFocus(bogus), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(SetForegroundWindow(bogus));
  EXPECT_EQ(SetActiveWindow(bogus), nullptr);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(GetActiveWindow(), first);

  // A null handle is a valid request, unlike the bogus one: it returns the old holder and leaves
  // no window with the focus.
  EXPECT_EQ(SetFocus(nullptr), first);
  EXPECT_EQ(GetFocus(), nullptr);

  // A destroyed window is forgotten.
  SetForegroundWindow(second);
  SetFocus(child);
  // second is active and its child has the focus, so one destruction has to clear all three
  // records. first is hidden and does not take over.
  DestroyWindow(second);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, ShowingActivatesUnlessAskedNotTo) {
  HWND quiet = make(WS_POPUP, 0, 0, 10, 10);
  ShowWindow(quiet, SW_SHOWNOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  // quiet is already visible at this point, yet SW_SHOW still activates it.
  ShowWindow(quiet, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), quiet);
  // Creating a window with WS_VISIBLE counts as showing it, so it is activated without a
  // ShowWindow call.
  HWND visible = make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
  EXPECT_EQ(GetForegroundWindow(), visible);
  ShowWindow(visible, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), quiet);  // the other shown window takes over
  ShowWindow(quiet, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), nullptr);  // none left: the program is no longer active
}

// A window procedure that records what it is given.
struct Seen {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};
// Messages in arrival order from the windows of both procedures that record, without the window
// each was for.
std::vector<Seen> g_seen;
// Written before the refusal check in recording_procedure, so a refused window overwrites it too;
// read it before creating another window.
void* g_create_param = nullptr;
HWND g_quit_window = nullptr;  // its WM_DESTROY posts WM_QUIT

// Each message is recorded before it is acted on, so messages sent while it is being handled land
// after it. All but a refused WM_CREATE go on to DefWindowProcA, which WM_CLOSE needs in order to
// destroy the window.
LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  g_seen.push_back({message, wparam, lparam});
  if (message == WM_CREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
    g_create_param = create->lpCreateParams;
    // Answering -1 to WM_CREATE makes CreateWindowExA destroy the window and return null. The
    // width of 13 is only the marker that asks for this.
    if (create->cx == 13) return -1;  // refuse this one
  }
  // The handle is compared so that the refused window's WM_DESTROY does not put a WM_QUIT in the
  // queue.
  if (message == WM_DESTROY && window == g_quit_window) PostQuitMessage(7);
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(WindowTest, RegisteredClassProcedureGetsTheMessages) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = recording_procedure;
  window_class.lpszClassName = "ZpRecordingClass";
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  const ATOM atom = RegisterClassA(&window_class);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassA(&window_class), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  g_seen.clear();

  int param = 0;
  HWND window = make_window(WS_POPUP, 0, 0, 50, 50, nullptr, "zprecordingclass", &param);
  ASSERT_NE(window, nullptr);  // class names ignore case
  g_quit_window = window;
  ASSERT_EQ(g_seen.size(), 3u);  // WM_CREATE, then WM_SIZE and WM_MOVE
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_CREATE));
  EXPECT_EQ(g_create_param, &param);
  // The class is named by its atom this time, and the width of 13 makes the procedure refuse the
  // window.
  EXPECT_EQ(make_window(WS_POPUP, 0, 0, 13, 13, nullptr, MAKEINTATOM(atom)), nullptr);
  EXPECT_EQ(g_seen.back().message, static_cast<UINT>(WM_DESTROY));  // the refused one went

  ASSERT_TRUE(PostMessageA(window, WM_USER + 1, 11, 22));
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
  // Removing a message from the queue does not deliver it; the procedure sees it only through this
  // call, so g_seen is checked afterwards.
  DispatchMessageA(&message);
  EXPECT_EQ(g_seen.back().wparam, 11u);
  EXPECT_EQ(g_seen.back().lparam, 22);

  // Keys typed become WM_CHAR.
  PostMessageA(window, WM_KEYDOWN, 'A', 1);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  // TranslateMessage leaves the key message as it is and posts a separate WM_CHAR, which the
  // second peek picks out. The key code 'A' gives the character 'a' because Shift is not down.
  EXPECT_TRUE(TranslateMessage(&message));
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>('a'));

  // WM_CLOSE through DefWindowProcA destroys; WM_DESTROY posts the quit.
  EXPECT_EQ(SendMessageA(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
  // GetMessageA answers 0 for WM_QUIT, which is what ends a message loop, and wParam carries the 7
  // given to PostQuitMessage.
  EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 7u);
  EXPECT_TRUE(UnregisterClassA("ZpRecordingClass", nullptr));
}

// What each change of a window's place, size or minimised state sends, as Windows sends it
// after the change: windowed programs of the era keep their blit target from WM_MOVE and
// WM_SIZE, and stop drawing on SIZE_MINIMIZED.
TEST_F(WindowTest, SizeAndMoveMessagesFollowEachChange) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = recording_procedure;
  window_class.lpszClassName = "ZpPlacedClass";
  ASSERT_NE(RegisterClassA(&window_class), 0);
  // Captured by reference below, because the first row creates window and the later rows act on
  // it.
  HWND window = nullptr;
  HWND child = nullptr;
  struct Case {
    const char* change;
    std::function<void()> make;
    std::vector<Seen> sent;  // the WM_SIZE and WM_MOVE messages, in order
  };
  // The rows must run in this order, each starting from the state the one before left: the
  // restored size of 8 by 9 comes from the "moved and sized" row. Creation sends WM_SIZE before
  // WM_MOVE, while a MoveWindow that changes both sends WM_MOVE first. A position of -5 travels as
  // the low word 0xFFFB, so a receiver has to read it as a signed 16-bit value.
  const Case cases[] = {
      {"made", [&] { window = make_window(WS_OVERLAPPEDWINDOW, 10, 20, 50, 40, nullptr, "ZpPlacedClass"); },
       {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 40)}, {WM_MOVE, 0, MAKELPARAM(10, 20)}}},
      {"moved", [&] { MoveWindow(window, 30, 40, 50, 40, TRUE); }, {{WM_MOVE, 0, MAKELPARAM(30, 40)}}},
      {"sized", [&] { SetWindowPos(window, nullptr, 0, 0, 64, 48, SWP_NOMOVE | SWP_NOZORDER); },
       {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(64, 48)}}},
      {"moved and sized", [&] { MoveWindow(window, -5, 0, 8, 9, TRUE); },
       {{WM_MOVE, 0, MAKELPARAM(-5, 0)}, {WM_SIZE, SIZE_RESTORED, MAKELPARAM(8, 9)}}},
      {"placed where it is", [&] { MoveWindow(window, -5, 0, 8, 9, TRUE); }, {}},
      {"shown", [&] { ShowWindow(window, SW_SHOW); }, {}},
      {"minimised", [&] { ShowWindow(window, SW_MINIMIZE); }, {{WM_SIZE, SIZE_MINIMIZED, 0}}},
      {"minimised again", [&] { ShowWindow(window, SW_SHOWMINNOACTIVE); }, {}},
      {"restored", [&] { ShowWindow(window, SW_RESTORE); }, {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(8, 9)}}},
      {"a child, in its parent's client coordinates",
       [&] { child = make_window(WS_CHILD, 3, 4, 5, 6, window, "ZpPlacedClass"); },
       {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(5, 6)}, {WM_MOVE, 0, MAKELPARAM(3, 4)}}},
  };
  for (const Case& c : cases) {
    g_seen.clear();
    c.make();
    std::vector<Seen> sent;
    for (const Seen& seen : g_seen)
      if (seen.message == WM_SIZE || seen.message == WM_MOVE) sent.push_back(seen);
    // The count must match before the loop, which uses one index for both lists.
    ASSERT_EQ(sent.size(), c.sent.size()) << c.change;
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].message, c.sent[i].message) << c.change;
      EXPECT_EQ(sent[i].wparam, c.sent[i].wparam) << c.change;
      EXPECT_EQ(sent[i].lparam, c.sent[i].lparam) << c.change;
    }
  }
  // The child belongs to the same class and goes with its parent, so no window is left to keep the
  // class from being unregistered.
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_TRUE(UnregisterClassA("ZpPlacedClass", nullptr));
}

// The window's text goes through its procedure: what the procedure refuses is not set,
// and DefWindowProcA keeps it for WM_GETTEXT, which cuts it to the buffer.
LRESULT CALLBACK text_guarding_procedure(HWND window, UINT message, WPARAM wparam,
                                         LPARAM lparam) {
  g_seen.push_back({message, wparam, lparam});
  const char* text = reinterpret_cast<const char*>(lparam);
  // Returning here keeps the message from DefWindowProcA, so the old text stays, and FALSE becomes
  // the answer of SetWindowTextA. The pointer is tested first because a null text is a valid way
  // to clear the title.
  if (message == WM_SETTEXT && text && std::strcmp(text, "refused") == 0) return FALSE;
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(WindowTest, WindowTextGoesThroughTheProcedure) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = text_guarding_procedure;
  window_class.lpszClassName = "ZpTextClass";
  ASSERT_NE(RegisterClassA(&window_class), 0);
  HWND window = make_window(WS_POPUP, 0, 0, 40, 30, nullptr, "ZpTextClass");
  ASSERT_NE(window, nullptr);
  char text[16];
  EXPECT_EQ(GetWindowTextA(window, text, sizeof(text)), 5);
  EXPECT_STREQ(text, "title");  // the name CreateWindowExA was given

  g_seen.clear();
  EXPECT_TRUE(SetWindowTextA(window, "pixel (3, 4)"));
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, static_cast<UINT>(WM_SETTEXT));
  EXPECT_EQ(GetWindowTextLengthA(window), 12);
  struct Case {
    // The capacity includes the NUL: 13 just holds the 12 characters, 6 leaves room for "pixel",
    // and 1 holds the NUL alone.
    int capacity;
    int copied;
    const char* text;
  };
  for (const Case& c : {Case{16, 12, "pixel (3, 4)"}, Case{13, 12, "pixel (3, 4)"},
                        Case{6, 5, "pixel"}, Case{1, 0, ""}}) {
    // Overwritten each time so that text left by the previous row cannot satisfy the comparison.
    std::memset(text, 'x', sizeof(text));
    EXPECT_EQ(GetWindowTextA(window, text, c.capacity), c.copied) << c.capacity;
    EXPECT_STREQ(text, c.text) << c.capacity;
  }
  std::memset(text, 'x', sizeof(text));
  EXPECT_EQ(GetWindowTextA(window, text, 0), 0);
  EXPECT_EQ(text[0], 'x');  // no room, not even for the NUL

  // The length of 12 afterwards shows that the earlier text survived the refusal.
  EXPECT_FALSE(SetWindowTextA(window, "refused"));
  EXPECT_EQ(GetWindowTextLengthA(window), 12);
  EXPECT_TRUE(SetWindowTextA(window, nullptr));
  EXPECT_EQ(GetWindowTextLengthA(window), 0);

  EXPECT_FALSE(zp_window_shown(window));  // headless
  DestroyWindow(window);
  SetLastError(0);
  EXPECT_FALSE(SetWindowTextA(window, "gone"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetWindowTextA(window, text, sizeof(text)), 0);
  EXPECT_EQ(GetWindowTextLengthA(window), 0);
  EXPECT_TRUE(UnregisterClassA("ZpTextClass", nullptr));
}

TEST_F(WindowTest, QueueFiltersByWindowAndRange) {
  HWND first = make(WS_POPUP, 0, 0, 1, 1);
  HWND second = make(WS_POPUP, 0, 0, 1, 1);
  zp_post_input(first);
  zp_post_input(second);
  // A message posted with a null handle belongs to the thread and to no window.
  PostMessageA(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(zp_pending_input(first), 1);
  EXPECT_EQ(zp_pending_input(second), 1);
  MSG message;
  // The input for first is older, but the filter passes over it and leaves it in the queue.
  EXPECT_TRUE(PeekMessageA(&message, second, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.hwnd, second);
  EXPECT_EQ(message.message, static_cast<UINT>(WM_MOUSEMOVE));
  // The handle -1 selects only messages posted without a window, so the input still waiting for
  // first is passed over again.
  EXPECT_TRUE(PeekMessageA(&message, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  // A filter handle that names no window is an error, not just a filter that matches nothing.
  EXPECT_FALSE(PeekMessageA(&message, reinterpret_cast<HWND>(0x77), 0, 0, PM_REMOVE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DestroyWindow(first);  // its queued input goes with it
  EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, WindowLongsKeepUserData) {
  HWND window = make(WS_POPUP, 0, 0, 1, 1);
  int data = 0;
  // The return value is the previous one, 0 here, which is also what a failure returns; the last
  // error tells the two apart.
  EXPECT_EQ(SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_USERDATA), reinterpret_cast<LONG_PTR>(&data));
  // WS_POPUP is the top bit, so the signed LONG is negative and has to be cast before the
  // comparison.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_POPUP);
  // The default class name in make_window is not registered in these tests, and such a window has
  // DefWindowProcA as its procedure.
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(DefWindowProcA));
}

TEST_F(WindowTest, PresentedFramesAreCounted) {
  HWND window = make(WS_POPUP, 0, 0, 4, 4);
  DWORD pixels[16] = {};
  zp::PixelMemory screen;
  screen.bits = reinterpret_cast<BYTE*>(pixels);
  // The pitch is in bytes: 4 pixels of 4 bytes each.
  screen.pitch = 16;
  screen.width = screen.height = 4;
  screen.bits_per_pixel = 32;
  screen.red_mask = 0xFF0000;
  screen.green_mask = 0xFF00;
  screen.blue_mask = 0xFF;
  const RECT area{0, 0, 4, 4};
  EXPECT_TRUE(zp::present_to_window(window, screen, area));
  EXPECT_TRUE(zp::present_to_window(window, screen, area));
  // Frames presented with no window have a count of their own, so the window's count stays at 2.
  EXPECT_TRUE(zp::present_to_window(nullptr, screen, area));
  EXPECT_EQ(zp_presented_frames(window), 2);
  EXPECT_EQ(zp_presented_frames(nullptr), 1);
  EXPECT_FALSE(zp::present_to_window(reinterpret_cast<HWND>(0x55), screen, area));
  zp_reset();
  EXPECT_EQ(zp_presented_frames(window), 0);
  EXPECT_EQ(zp_presented_frames(nullptr), 0);
}

}  // namespace
