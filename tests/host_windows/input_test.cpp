// Input from a real window in the game's coordinates: pointer positions mapped back through
// the scale and the borders, buttons and the wheel, keys with their Win32 key data and
// repeat counts, typed text, and the state calls answering from the window.
#include <gtest/gtest.h>

#include <cstring>

#include "host_windows/host_window_fixture.h"

namespace zoruvu_test {
namespace {

// One row: a position in output pixels, and the game pixel it must come back as after scaling and
// borders are undone.
struct PointerCase {
  int x, y;          // in the window
  int game_x, game_y;
};

// LOWORD and HIWORD are unsigned, so the casts to SHORT bring back the sign: a low word of 0xFFFF
// reads as -1, not 65535.
POINT point_of(LPARAM lparam) {
  return POINT{static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
}

// 640 x 480 doubled on the 1920 x 1080 screen, at (320, 60): the borders and corners land
// on the nearest edge pixel. The window, made elsewhere, covers the screen while exclusive,
// so client and screen coordinates agree.
TEST_F(HostWindowTest, PointerOnAFullScreenDisplay) {
  HWND window = make_real_window(64, 48, 640, 480);
  ASSERT_EQ(vek_ModeExclusive(window, 640, 480, 0, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, 1920, 1080));
  const PointerCase cases[] = {
      {0, 0, 0, 0},           {1919, 1079, 639, 479}, {1919, 0, 639, 0},
      {0, 1079, 0, 479},      {320, 60, 0, 0},        {321, 61, 0, 0},
      {322, 62, 1, 1},        {1599, 1019, 639, 479}, {1600, 500, 639, 220},
      {319, 59, 0, 0},        {960, 540, 320, 240},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    push_mouse_motion(window, c.x, c.y);
    POINT cursor{-1, -1};
    const MSG moved = take_first(WM_MOUSEMOVE);
    ASSERT_EQ(moved.hwnd, window);
    EXPECT_EQ(point_of(moved.lParam).x, c.game_x);
    EXPECT_EQ(point_of(moved.lParam).y, c.game_y);
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, c.game_x);
    EXPECT_EQ(cursor.y, c.game_y);
  }
}

// Windowed at three times: the client area's pixels, and the screen position of the window.
TEST_F(HostWindowTest, PointerInAScaledWindow) {
  HWND window = show_windowed_pattern(100, 50, 160, 120, 3);
  const PointerCase cases[] = {{0, 0, 0, 0}, {479, 359, 159, 119}, {31, 62, 10, 20}, {2, 3, 0, 1}};
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    push_mouse_motion(window, c.x, c.y);
    const MSG moved = take_first(WM_MOUSEMOVE);
    EXPECT_EQ(point_of(moved.lParam).x, c.game_x);
    EXPECT_EQ(point_of(moved.lParam).y, c.game_y);
    EXPECT_EQ(moved.pt.x, 100 + c.game_x);
    EXPECT_EQ(moved.pt.y, 50 + c.game_y);
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 100 + c.game_x);
    EXPECT_EQ(cursor.y, 50 + c.game_y);
  }
}

// SetCursorPos in a window shown three times its size: the X server's pointer goes to the
// middle of the game pixel, and the window's WM_MOUSEMOVE names that pixel.
TEST_F(HostWindowTest, SetCursorPosMovesThePointerOnTheScreen) {
  HWND window = show_windowed_pattern(100, 50, 160, 120, 3);
  const ScreenPlace place = place_on_screen(sdl_window_of(window));
  ASSERT_TRUE(place.viewable);
  const POINT game_pixels[] = {{0, 0}, {10, 20}, {159, 119}};
  for (const POINT& pixel : game_pixels) {
    SCOPED_TRACE(testing::Message() << pixel.x << ", " << pixel.y);
    take_messages();
    ASSERT_TRUE(SetCursorPos(100 + pixel.x, 50 + pixel.y));
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, 100 + pixel.x) << "at once";
    EXPECT_EQ(cursor.y, 50 + pixel.y);
    // The desktop's pointer moves there, and the window hears of it from the desktop.
    int x = -1, y = -1;
    MSG moved{};
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 2000) {
      for (const MSG& message : take_messages())
        if (message.message == WM_MOUSEMOVE) moved = message;
      const bool there = pointer_on_screen(&x, &y) && x == place.x + 3 * pixel.x + 1 &&
                         y == place.y + 3 * pixel.y + 1;
      if (there && moved.message) break;
      Sleep(5);
    }
    EXPECT_EQ(x, place.x + 3 * pixel.x + 1) << "the middle of the game pixel on the screen";
    EXPECT_EQ(y, place.y + 3 * pixel.y + 1);
    EXPECT_EQ(moved.hwnd, window);
    EXPECT_EQ(point_of(moved.lParam).x, pixel.x);
    EXPECT_EQ(point_of(moved.lParam).y, pixel.y);
  }
}

// The position is in window pixels, before any scaling. The button state is derived from the type
// so that the two agree.
SDL_Event button_event(HWND window, Uint32 type, Uint8 button, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.windowID = sdl_window_id_of(window);
  event.button.button = button;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

TEST_F(HostWindowTest, ButtonsAndWheel) {
  set_scaling(ZP_SCALE_AUTO, 2);
  HWND window = make_real_window(0, 0, 100, 80);
  ASSERT_EQ(vek_ModeNormal(window, 100, 80, FALSE), 0);
  ASSERT_TRUE(settle_screen(window, 200, 160));

  push_event(button_event(window, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 41, 20));
  take_messages();  // pumps SDL2 into the queue ...
  push_event(button_event(window, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 41, 20));
  MSG message{};
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
  // The state as the input arrived, before the program took the message.
  EXPECT_LT(GetAsyncKeyState(VK_RBUTTON), 0);
  EXPECT_GE(GetKeyState(VK_RBUTTON), 0);
  ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(message.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON));
  EXPECT_EQ(point_of(message.lParam).x, 20);
  EXPECT_EQ(point_of(message.lParam).y, 10);
  EXPECT_LT(GetKeyState(VK_RBUTTON), 0);

  push_event(button_event(window, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 41, 20));
  push_event(button_event(window, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 41, 20));
  EXPECT_EQ(take_first(WM_LBUTTONUP).wParam, static_cast<WPARAM>(MK_RBUTTON));
  EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.windowID = sdl_window_id_of(window);
  wheel.wheel.y = -2;  // towards the user
  push_event(wheel);
  const MSG turned = take_first(WM_MOUSEWHEEL);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(turned.wParam)), -2 * WHEEL_DELTA);
}

// An SDL2 key as pushed, followed by the Win32 values expected for it. A state_key of 0 means that
// there is no left or right variant to check.
struct KeyCase {
  SDL_Scancode scancode;
  SDL_Keycode sym;
  Uint16 mod;
  WPARAM virtual_key;
  int scan_code;
  bool extended;
  int state_key;  // what GetKeyState tells apart, besides the virtual key
};

// Keypad 8 is listed twice with the same scan code, so only KMOD_NUM decides between VK_NUMPAD8
// and VK_UP. The shifts differ by scan code, while right control needs the extended bit. Other
// tests use entry 0 as the letter A, so it has to stay first.
const KeyCase kKeys[] = {
    {SDL_SCANCODE_A, SDLK_a, 0, 'A', 0x1E, false, 0},
    {SDL_SCANCODE_7, SDLK_7, 0, '7', 0x08, false, 0},
    {SDL_SCANCODE_F1, SDLK_F1, 0, VK_F1, 0x3B, false, 0},
    {SDL_SCANCODE_F12, SDLK_F12, 0, VK_F12, 0x58, false, 0},
    {SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, VK_NUMPAD8, 0x48, false, 0},
    {SDL_SCANCODE_KP_8, SDLK_KP_8, 0, VK_UP, 0x48, false, 0},
    {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 0, VK_DIVIDE, 0x35, true, 0},
    {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 0, VK_OEM_1, 0x27, false, 0},
    {SDL_SCANCODE_COMMA, SDLK_COMMA, 0, VK_OEM_COMMA, 0x33, false, 0},
    {SDL_SCANCODE_LEFT, SDLK_LEFT, 0, VK_LEFT, 0x4B, true, 0},
    {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, VK_SPACE, 0x39, false, 0},
    {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0, VK_SHIFT, 0x2A, false, VK_LSHIFT},
    {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, 0, VK_SHIFT, 0x36, false, VK_RSHIFT},
    {SDL_SCANCODE_RCTRL, SDLK_RCTRL, 0, VK_CONTROL, 0x1D, true, VK_RCONTROL},
};

SDL_Event key_event(HWND window, const KeyCase& key, bool down, bool repeat = false) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = sdl_window_id_of(window);
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = key.scancode;
  event.key.keysym.sym = key.sym;
  event.key.keysym.mod = key.mod;
  return event;
}

TEST_F(HostWindowTest, KeysCarryTheirVirtualKeysAndKeyData) {
  HWND window = make_real_window(0, 0, 64, 48);
  for (const KeyCase& key : kKeys) {
    SCOPED_TRACE(SDL_GetScancodeName(key.scancode));
    push_event(key_event(window, key, true));
    const MSG down = take_first(WM_KEYDOWN);
    ASSERT_EQ(down.hwnd, window);
    EXPECT_EQ(down.wParam, key.virtual_key);
    // The key data is packed: repeat count in bits 0 to 15, scan code in 16 to 23, extended flag
    // in 24, previous state in 30 and transition in 31. A first press of A has 0x001E0001 in these
    // fields, right control 0x011D0001.
    EXPECT_EQ(down.lParam & 0xFFFF, 1);
    EXPECT_EQ((down.lParam >> 16) & 0xFF, key.scan_code);
    EXPECT_EQ(((down.lParam >> 24) & 1) != 0, key.extended);
    EXPECT_EQ((down.lParam >> 30) & 3, 0);
    EXPECT_LT(GetKeyState(static_cast<int>(key.virtual_key)), 0);
    EXPECT_LT(GetAsyncKeyState(static_cast<int>(key.virtual_key)), 0);
    if (key.state_key) EXPECT_LT(GetKeyState(key.state_key), 0);
    // Each key goes up before the next row, since neighbouring rows can share a virtual key, as
    // both shifts do, and a key still down would spoil the next row's state checks.
    push_event(key_event(window, key, false));
    const MSG up = take_first(WM_KEYUP);
    EXPECT_EQ(up.wParam, key.virtual_key);
    EXPECT_EQ((static_cast<DWORD>(up.lParam) >> 30) & 3, 3u);  // was down, going up
    EXPECT_GE(GetKeyState(static_cast<int>(key.virtual_key)), 0);
    // Exactly zero also requires the low bit, pressed since the last call, to be clear. The call
    // made while the key was down has already reported that press.
    EXPECT_EQ(GetAsyncKeyState(static_cast<int>(key.virtual_key)), 0);
  }
}

// Repeats the program has not taken yet come as one message with their count.
TEST_F(HostWindowTest, KeyRepeatsAreCounted) {
  HWND window = make_real_window(0, 0, 64, 48);
  const KeyCase& a = kKeys[0];
  push_event(key_event(window, a, true));
  // Nothing is taken between these pushes; a message taken in between would split the count.
  for (int i = 0; i < 3; ++i) push_event(key_event(window, a, true, true));
  std::vector<MSG> downs;
  for (const MSG& message : take_messages())
    if (message.message == WM_KEYDOWN) downs.push_back(message);
  // The first press stays a message of its own, because its previous-state bit is 0 while the
  // repeats carry 1. Four events therefore give two messages, with counts 1 and 3.
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);
  EXPECT_EQ(downs[1].lParam & 0xFFFF, 3);
  EXPECT_EQ((downs[1].lParam >> 30) & 1, 1);  // the key was down already
  push_event(key_event(window, a, false));
  take_messages();
}

TEST_F(HostWindowTest, AltMakesSystemKeys) {
  HWND window = make_real_window(0, 0, 64, 48);
  const KeyCase alt{SDL_SCANCODE_LALT, SDLK_LALT, 0, VK_MENU, 0x38, false, VK_LMENU};
  push_event(key_event(window, alt, true));
  // Neither event carries a modifier in its mod field, so the context bit checked below has to
  // come from the alt press before it.
  push_event(key_event(window, kKeys[0], true));
  const std::vector<MSG> taken = take_messages();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
  EXPECT_EQ(taken[1].wParam, static_cast<WPARAM>('A'));
  EXPECT_EQ((taken[1].lParam >> 29) & 1, 1);  // context code: alt held
  EXPECT_LT(GetKeyState(VK_LMENU), 0);
  // A is released while alt is still held, then alt itself, so that no key stays down after the
  // test.
  push_event(key_event(window, kKeys[0], false));
  push_event(key_event(window, alt, false));
  take_messages();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

// Typed text comes as WM_CHAR in the ANSI code page (1252 by default).
TEST_F(HostWindowTest, TextBecomesAnsiCharacters) {
  HWND window = make_real_window(0, 0, 64, 48);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = sdl_window_id_of(window);
  // SDL2 text is UTF-8. These nine bytes are four characters and must give four messages, not one
  // for each byte; the last character has no place in code page 1252 and becomes a question mark.
  std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xE4\xB8\x80");  // a, é, €, and 一
  push_event(text);
  std::vector<WPARAM> chars;
  for (const MSG& message : take_messages())
    if (message.message == WM_CHAR) chars.push_back(message.wParam);
  EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xE9, 0x80, '?'}));
}

TEST_F(HostWindowTest, ShowCursorHidesThePointerOverTheWindow) {
  make_real_window(0, 0, 64, 48);
  // ShowCursor keeps a count that starts at 0, and the pointer is visible only while it is not
  // negative. Two hides therefore need two shows: at -1 it is still hidden. The calls balance,
  // leaving the count at 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace zoruvu_test
