// FindWindowA, SetCursorPos and MapVirtualKeyA as Win32 documents them: windows found by
// class and title without regard to case, the cursor moved as the mouse would move it, and
// keys translated on a US layout.
#include <gtest/gtest.h>

#include <vector>

#include "support/message_recorder.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

// Checks three groups of calls with tables of cases: finding windows, moving the cursor and
// translating keys. The fixture adds nothing to its base, which supplies the make, serve_messages
// and made_ that the two window tests use. In the cursor test each row sets the clip and the
// capture first, then clears the recorder, moves the cursor, serves the messages and reads back
// what the windows got; in another order, messages of the set-up would count as moves. Key
// translation needs no window, so its table runs as a plain TEST.
class InputCallsTest : public RecordedWindowsTest {};

TEST_F(InputCallsTest, FindWindowByClassAndTitle) {
  WNDCLASSA own{};
  own.lpfnWndProc = DefWindowProcA;
  own.lpszClassName = "zp find window class";
  const ATOM atom = RegisterClassA(&own);
  // The atom must not be 0: MAKEINTATOM(0) is a null pointer, and the row that searches by atom
  // would then ask for any class.
  ASSERT_NE(atom, 0);
  // The order of creation decides the expected results: first is the oldest and hidden, second is
  // newer, so a search by class alone has to give second.
  HWND first = CreateWindowExA(0, "zp find window class", "Space Game", WS_POPUP, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
  HWND second = CreateWindowExA(0, "zp find window class", "Options", WS_POPUP | WS_VISIBLE, 0,
                                0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Newer than second and of the same class, yet the rows by class still expect second, because
  // only top-level windows are searched.
  HWND child = CreateWindowExA(0, "zp find window class", "Child", WS_CHILD | WS_VISIBLE, 0, 0,
                               5, 5, second, nullptr, nullptr, nullptr);
  // Created last, so it is the newest top-level window and the answer when neither class nor title
  // is given.
  HWND recorded = make(WS_POPUP, 0, 0, 10, 10);  // titled "recorded"
  made_.insert(made_.end(), {child, second, first});
  struct Case {
    const char* what;
    LPCSTR class_name;
    LPCSTR title;
    HWND found;
  };
  const Case cases[] = {
      {"the class: the newest of it", "zp find window class", nullptr, second},
      {"the class without regard to case", "ZP FIND WINDOW CLASS", nullptr, second},
      {"the class by its atom", MAKEINTATOM(atom), nullptr, second},
      {"class and title; a hidden window too", "zp find window class", "space game", first},
      {"the title alone", nullptr, "RECORDED", recorded},
      {"no window of that title", "zp find window class", "recorded", nullptr},
      {"child windows are not searched", nullptr, "Child", nullptr},
      {"a class nobody has", "zp no such class", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // A value the call has no reason to set: if it is still there afterwards, neither a hit nor a
    // miss touched the last error.
    SetLastError(1234);
    EXPECT_EQ(FindWindowA(c.class_name, c.title), c.found) << c.what;
    EXPECT_EQ(GetLastError(), 1234u) << c.what << ": the last error is left as it was";
  }
  EXPECT_EQ(FindWindow(nullptr, nullptr), recorded) << "any window: the newest";
  // Its child goes with it, which leaves first as the only window of the class, found although it
  // is hidden.
  DestroyWindow(second);
  EXPECT_EQ(FindWindowA("zp find window class", nullptr), first) << "a destroyed one is gone";
  DestroyWindow(first);
  // A class can be unregistered only when no window of it is left, so this comes after both are
  // destroyed.
  UnregisterClassA("zp find window class", nullptr);
}

// The cursor lands where it is asked, kept on the screen and in ClipCursor's rectangle; the
// window under it (or the one with the capture) gets WM_MOUSEMOVE at once, in its client
// coordinates.
TEST_F(InputCallsTest, SetCursorPosMovesTheCursorAsTheMouseWould) {
  // The popups have no border, so a client position is the screen position less the window's
  // origin: (150, 120) over the game at (100, 100) becomes (50, 20).
  HWND game = make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 100);
  HWND other = make(WS_POPUP | WS_VISIBLE, 400, 100, 50, 50);
  serve_messages();
  // Read at run time because the rows that leave the screen expect its last pixel: y 99999 ends at
  // screen_h - 1, and x -5 at 0.
  const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* what;
    POINT asked;
    const RECT* clip;
    HWND capture;
    // What GetCursorPos must report afterwards, which differs from the asked point where the
    // screen or the clip rectangle holds the cursor back.
    POINT cursor;
    HWND moved;      // the window that gets WM_MOUSEMOVE, or null
    POINT client;    // where in it
  };
  // The right and bottom edges are outside the rectangle, so a move to (500, 500) stops at (159,
  // 149), which is (59, 49) in the game.
  const RECT clip{120, 110, 160, 150};
  const Case cases[] = {
      {"over the game", {150, 120}, nullptr, nullptr, {150, 120}, game, {50, 20}},
      {"over the other window", {410, 149}, nullptr, nullptr, {410, 149}, other, {10, 49}},
      {"over no window", {10, 10}, nullptr, nullptr, {10, 10}, nullptr, {}},
      {"off the screen", {-5, 99999}, nullptr, nullptr, {0, screen_h - 1}, nullptr, {}},
      {"past the right edge", {screen_w + 9, 120}, nullptr, nullptr, {screen_w - 1, 120}, nullptr, {}},
      {"kept in the clip rectangle", {500, 500}, &clip, nullptr, {159, 149}, game, {59, 49}},
      {"to the capture wherever it is", {420, 120}, nullptr, game, {420, 120}, game, {320, 20}},
  };
  for (const Case& c : cases) {
    // A null clip frees the cursor again, so a row never inherits the rectangle of the row before.
    ClipCursor(c.clip);
    if (c.capture) SetCapture(c.capture);
    else ReleaseCapture();
    serve_messages();
    MessageRecorder::clear();
    EXPECT_TRUE(SetCursorPos(c.asked.x, c.asked.y)) << c.what;
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at.x, c.cursor.x) << c.what;
    EXPECT_EQ(at.y, c.cursor.y) << c.what;
    serve_messages();
    const std::vector<Sent> moves = MessageRecorder::of_kinds({WM_MOUSEMOVE});
    if (!c.moved) {
      EXPECT_TRUE(moves.empty()) << c.what;
      continue;
    }
    // Exactly one, so a move reported twice fails as well.
    ASSERT_EQ(moves.size(), 1u) << c.what;
    EXPECT_EQ(moves[0].window, c.moved) << c.what;
    // With the capture the position may lie outside the client area: x 420 less the origin 100
    // gives 320 in a window 200 wide.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lparam), c.client.x) << c.what;
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lparam), c.client.y) << c.what;
  }
  // The last row leaves the capture with the game; it is given up here and the cursor is set free.
  ReleaseCapture();
  ClipCursor(nullptr);
}

TEST(MapVirtualKey, TranslatesOnTheUsLayout) {
  struct Case {
    // A virtual key or a scan code, depending on the map type; a result of 0 means there is no
    // translation.
    UINT code;
    UINT type;
    UINT result;
  };
  const Case cases[] = {
      // Virtual key to scan code: the left key for either side, no prefix for extended keys.
      {'A', MAPVK_VK_TO_VSC, 0x1E},
      {'1', MAPVK_VK_TO_VSC, 0x02},
      {VK_ESCAPE, MAPVK_VK_TO_VSC, 0x01},
      {VK_SPACE, MAPVK_VK_TO_VSC, 0x39},
      {VK_SHIFT, MAPVK_VK_TO_VSC, 0x2A},
      {VK_RSHIFT, MAPVK_VK_TO_VSC, 0x36},
      {VK_CONTROL, MAPVK_VK_TO_VSC, 0x1D},
      {VK_MENU, MAPVK_VK_TO_VSC, 0x38},
      {VK_LEFT, MAPVK_VK_TO_VSC, 0x4B},
      {VK_NUMPAD4, MAPVK_VK_TO_VSC, 0x4B},
      {VK_F10, MAPVK_VK_TO_VSC, 0x44},
      {VK_OEM_2, MAPVK_VK_TO_VSC, 0x35},
      {VK_LEFT, MAPVK_VK_TO_VSC_EX, 0xE04B},
      {VK_RCONTROL, MAPVK_VK_TO_VSC_EX, 0xE01D},
      {'A', MAPVK_VK_TO_VSC_EX, 0x1E},
      {0xFF, MAPVK_VK_TO_VSC, 0},  // no such key
      // Scan code to virtual key.
      {0x1E, MAPVK_VSC_TO_VK, 'A'},
      {0x2A, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0x36, MAPVK_VSC_TO_VK, VK_SHIFT},
      {0x1D, MAPVK_VSC_TO_VK, VK_CONTROL},
      {0x1C, MAPVK_VSC_TO_VK, VK_RETURN},
      {0x48, MAPVK_VSC_TO_VK, VK_UP},  // the keypad's 8, before num lock
      {0x47, MAPVK_VSC_TO_VK, VK_HOME},
      {0x4A, MAPVK_VSC_TO_VK, VK_SUBTRACT},
      {0x3B, MAPVK_VSC_TO_VK, VK_F1},
      {0x2A, MAPVK_VSC_TO_VK_EX, VK_LSHIFT},
      {0x36, MAPVK_VSC_TO_VK_EX, VK_RSHIFT},
      {0x1D, MAPVK_VSC_TO_VK_EX, VK_LCONTROL},
      {0xE01D, MAPVK_VSC_TO_VK_EX, VK_RCONTROL},
      {0xE038, MAPVK_VSC_TO_VK_EX, VK_RMENU},
      {0xE048, MAPVK_VSC_TO_VK_EX, VK_UP},
      {0x7F, MAPVK_VSC_TO_VK, 0},
      // Virtual key to the character it types unshifted.
      {'A', MAPVK_VK_TO_CHAR, 'A'},
      {'7', MAPVK_VK_TO_CHAR, '7'},
      {VK_NUMPAD7, MAPVK_VK_TO_CHAR, '7'},
      {VK_OEM_1, MAPVK_VK_TO_CHAR, ';'},
      {VK_OEM_PLUS, MAPVK_VK_TO_CHAR, '='},
      {VK_OEM_COMMA, MAPVK_VK_TO_CHAR, ','},
      {VK_OEM_7, MAPVK_VK_TO_CHAR, '\''},
      {VK_MULTIPLY, MAPVK_VK_TO_CHAR, '*'},
      {VK_SPACE, MAPVK_VK_TO_CHAR, ' '},
      {VK_RETURN, MAPVK_VK_TO_CHAR, '\r'},
      {VK_BACK, MAPVK_VK_TO_CHAR, '\b'},
      {VK_LEFT, MAPVK_VK_TO_CHAR, 0},
      {VK_SHIFT, MAPVK_VK_TO_CHAR, 0},
      {'A', 9, 0},  // a map type that does not exist
  };
  for (const Case& c : cases)
    EXPECT_EQ(MapVirtualKeyA(c.code, c.type), c.result) << "0x" << std::hex << c.code << ", type " << c.type;
  // The way there and back gives the same key for Q, but not for every key: the table has
  // VK_RSHIFT giving 0x36, and 0x36 giving plain VK_SHIFT unless the extended type is asked for.
  EXPECT_EQ(MapVirtualKey(MapVirtualKey('Q', MAPVK_VK_TO_VSC), MAPVK_VSC_TO_VK), static_cast<UINT>('Q'));
}

}  // namespace
}  // namespace zoruvu_test
