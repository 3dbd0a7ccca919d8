// The process-and-window calls a ported game makes, as Win32 documents them: window titles
// (SetWindowTextA, GetWindowTextA, GetWindowTextLengthA, through WM_SETTEXT and WM_GETTEXT),
// the mouse capture with WM_CAPTURECHANGED, the cursor's clip rectangle, the keyboard state,
// and WM_SYSCOMMAND through DefWindowProcA: closing, minimising, the screen saver a program
// may keep off, and the menu keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

class ProcessTest : public RecordedWindowsTest {
 protected:
  void SetUp() override {
    RecordedWindowsTest::SetUp();
    window_ = make(WS_POPUP | WS_VISIBLE, 10, 20, 64, 48);
    ASSERT_NE(window_, nullptr);
    serve_messages();
    MessageRecorder::clear();
  }
  HWND window_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(ProcessTest, WindowTitles) {
  struct Case {
    const char* name;
    const char* set;      // null: SetWindowTextA(window, NULL)
    int buffer;           // GetWindowTextA's size
    const char* got;
    int returned;
  };
  const Case cases[] = {
      {"the whole title", "Hello", 32, "Hello", 5},
      {"cut to the buffer, NUL-terminated", "Hello", 4, "Hel", 3},
      {"a buffer of one holds the NUL only", "Hello", 1, "", 0},
      {"a null title is empty", nullptr, 32, "", 0},
      {"ANSI bytes stay as they are", "\xC4pfel", 32, "\xC4pfel", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(SetWindowTextA(window_, c.set));
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(window_, buffer, c.buffer), c.returned);
    EXPECT_STREQ(buffer, c.got);
    EXPECT_EQ(GetWindowTextLengthA(window_), c.set ? static_cast<int>(std::strlen(c.set)) : 0);
  }
  // The calls go through the window procedure, as on Win32.
  EXPECT_FALSE(MessageRecorder::of_kinds({WM_SETTEXT}).empty());
  char buffer[8] = "zzz";
  EXPECT_EQ(GetWindowTextA(window_, buffer, 0), 0);
  EXPECT_STREQ(buffer, "zzz") << "no room: nothing written";
  HWND bogus = reinterpret_cast<HWND>(0x4242);
  EXPECT_FALSE(SetWindowTextA(bogus, "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(GetWindowTextA(bogus, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetWindowTextLengthA(bogus), 0);

  // A procedure that keeps WM_SETTEXT to itself keeps the old title.
  SetWindowTextA(window_, "kept");
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SETTEXT) return TRUE;
    return std::nullopt;
  };
  SetWindowTextA(window_, "refused");
  EXPECT_EQ(GetWindowTextA(window_, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "kept");
}

TEST_F(ProcessTest, TheMouseCapture) {
  other_ = make(WS_POPUP | WS_VISIBLE, 200, 20, 64, 48);
  serve_messages();
  MessageRecorder::clear();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetCapture(window_), nullptr);
  EXPECT_EQ(GetCapture(), window_);
  EXPECT_EQ(SetCapture(other_), window_);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(ReleaseCapture());  // nothing had it
  EXPECT_EQ(MessageRecorder::of_kinds({WM_CAPTURECHANGED}),
            (std::vector<Sent>{{window_, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(other_)},
                               {other_, WM_CAPTURECHANGED, 0, 0}}));
  // A window that goes gives the capture up; the program stopping being active too.
  SetCapture(other_);
  DestroyWindow(other_);
  EXPECT_EQ(GetCapture(), nullptr);
  SetCapture(window_);
  zp_user_switches_away();
  serve_messages();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x4242)), nullptr);
}

TEST_F(ProcessTest, TheCursorsClipRectangle) {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    bool free;
    RECT asked;
    RECT kept;
  };
  const Case cases[] = {
      {"free: the whole screen", true, {}, {0, 0, width, height}},
      {"inside the screen", false, {10, 20, 100, 200}, {10, 20, 100, 200}},
      {"cut to the screen", false, {-50, -50, width + 50, 30}, {0, 0, width, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(ClipCursor(c.free ? nullptr : &c.asked));
    RECT kept;
    ASSERT_TRUE(GetClipCursor(&kept));
    EXPECT_EQ(kept.left, c.kept.left);
    EXPECT_EQ(kept.top, c.kept.top);
    EXPECT_EQ(kept.right, c.kept.right);
    EXPECT_EQ(kept.bottom, c.kept.bottom);
  }
  // The cursor is kept inside: it was at (0, 0).
  const RECT box{10, 20, 100, 200};
  ClipCursor(&box);
  POINT cursor;
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 10);
  EXPECT_EQ(cursor.y, 20);
  ClipCursor(nullptr);
  EXPECT_FALSE(GetClipCursor(nullptr));
}

TEST_F(ProcessTest, TheKeyboardStateFollowsTheMessagesTaken) {
  zp_post_key(window_, VK_LEFT, TRUE);
  zp_post_key(window_, 'A', TRUE);
  zp_post_key(window_, 'A', FALSE);
  BYTE keys[256];
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_LEFT], 0) << "nothing taken yet";
  EXPECT_LT(GetAsyncKeyState(VK_LEFT), 0) << "the key itself is down";
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys[VK_LEFT] & 0x80, 0x80);
  EXPECT_EQ(keys[VK_LEFT] & 0x01, 0x01) << "toggled by the press";
  EXPECT_EQ(keys['A'], 0);
  serve_messages();
  ASSERT_TRUE(GetKeyboardState(keys));
  EXPECT_EQ(keys['A'], 0x01) << "up again, toggled once";
  for (int key = 0; key < 256; ++key)
    EXPECT_EQ(static_cast<SHORT>(keys[key] & 0x81), static_cast<SHORT>(GetKeyState(key) & 0x81))
        << key;
  EXPECT_FALSE(GetKeyboardState(nullptr));
  // Keys with Alt held are system keys.
  zp_post_key(window_, VK_MENU, TRUE);
  zp_post_key(window_, VK_RETURN, TRUE);
  std::vector<MSG> taken;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) taken.push_back(message);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(taken[1].wParam, static_cast<WPARAM>(VK_RETURN));
  EXPECT_EQ((taken[1].lParam >> 29) & 1, 1) << "the Alt bit";
}

// A key posted by its virtual key carries its place on the US layout, as the same key
// pressed does: the scan code in bits 16-23 and the extended bit 24.
TEST_F(ProcessTest, PostedKeysCarryTheirScanCodes) {
  struct Case {
    int key;
    WPARAM wparam;
    LPARAM scan_code;
    bool extended;
  };
  const Case cases[] = {{'A', 'A', 0x1E, false},          {VK_LEFT, VK_LEFT, 0x4B, true},
                        {VK_RETURN, VK_RETURN, 0x1C, false}, {VK_LSHIFT, VK_SHIFT, 0x2A, false},
                        {VK_RSHIFT, VK_SHIFT, 0x36, false},  {VK_RCONTROL, VK_CONTROL, 0x1D, true},
                        {VK_F5, VK_F5, 0x3F, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    zp_post_key(window_, c.key, TRUE);
    zp_post_key(window_, c.key, FALSE);
    MSG message;
    for (bool down : {true, false}) {
      ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
      EXPECT_EQ(message.message, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP));
      EXPECT_EQ(message.wParam, c.wparam);
      EXPECT_EQ((message.lParam >> 16) & 0xFF, c.scan_code);
      EXPECT_EQ((message.lParam >> 24) & 1, c.extended ? 1 : 0);
    }
  }
}

// WM_SYSCOMMAND through DefWindowProcA does what Win32's default procedure does.
TEST_F(ProcessTest, SystemCommandsThroughDefWindowProc) {
  SendMessageA(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(window_));
  SendMessageA(window_, WM_SYSCOMMAND, SC_RESTORE | 0x0002, 0);  // the low bits are the system's
  EXPECT_FALSE(IsIconic(window_));
  SendMessageA(window_, WM_SYSCOMMAND, SC_KEYMENU, 0);  // no menu: nothing happens
  EXPECT_TRUE(IsWindow(window_));
  SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(MessageRecorder::of_kinds({WM_CLOSE}).size(), 1u);
  EXPECT_FALSE(IsWindow(window_)) << "WM_CLOSE through DefWindowProcA destroys";
}

// The screen saver starts when the foreground window lets SC_SCREENSAVE reach
// DefWindowProcA; a game that answers 0 keeps it off.
TEST_F(ProcessTest, AProgramMayKeepTheScreenSaverOff) {
  EXPECT_TRUE(zp_screen_saver_due());
  EXPECT_EQ(zp_screen_saver_starts(), 1);
  const std::vector<Sent> asked = MessageRecorder::of_kinds({WM_SYSCOMMAND});
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], (Sent{window_, WM_SYSCOMMAND, SC_SCREENSAVE, 0}));
  MessageRecorder::answer() = [](HWND, UINT message, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_SCREENSAVE) return 0;
    return std::nullopt;
  };
  EXPECT_FALSE(zp_screen_saver_due());
  EXPECT_EQ(zp_screen_saver_starts(), 1);
}

// Alt or F10 pressed and let go alone asks for the menu (SC_KEYMENU, lparam 0); Alt with a
// character asks for it with the character; Alt+F4 closes.
TEST_F(ProcessTest, MenuKeysBecomeSystemCommands) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, BOOL>> keys;  // virtual key, down
    std::vector<Sent> expected;
  };
  const std::vector<Case> cases = {
      {"Alt alone", {{VK_MENU, TRUE}, {VK_MENU, FALSE}}, {{window_, WM_SYSCOMMAND, SC_KEYMENU, 0}}},
      {"F10 alone", {{VK_F10, TRUE}, {VK_F10, FALSE}}, {{window_, WM_SYSCOMMAND, SC_KEYMENU, 0}}},
      {"Alt with a key between is no menu",
       {{VK_MENU, TRUE}, {VK_LEFT, TRUE}, {VK_LEFT, FALSE}, {VK_MENU, FALSE}},
       {}},
      {"Alt and a letter", {{VK_MENU, TRUE}, {'F', TRUE}, {'F', FALSE}, {VK_MENU, FALSE}},
       {{window_, WM_SYSCOMMAND, SC_KEYMENU, 'f'}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageRecorder::clear();
    for (const auto& [key, down] : c.keys) zp_post_key(window_, key, down);
    serve_messages();  // TranslateMessage makes WM_SYSCHAR of Alt+F
    EXPECT_EQ(MessageRecorder::of_kinds({WM_SYSCOMMAND}), c.expected);
  }
  MessageRecorder::clear();
  zp_post_key(window_, VK_MENU, TRUE);
  zp_post_key(window_, VK_F4, TRUE);
  serve_messages();
  EXPECT_EQ(MessageRecorder::of_kinds({WM_SYSCOMMAND}),
            (std::vector<Sent>{{window_, WM_SYSCOMMAND, SC_CLOSE, 0}}));
  EXPECT_FALSE(IsWindow(window_));
}

}  // namespace
}  // namespace zoruvu_test
