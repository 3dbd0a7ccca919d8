// The names a Win32 program writes: each plain name is its ANSI form (the same function,
// the same type), TEXT and _T leave literals as they are, and windowsx.h's crackers hand a
// message's parts to a handler as Win32 documents them.
#include <gtest/gtest.h>

#include <type_traits>

#include "zoruvu_platform/ddraw.h"
#include "zoruvu_platform/tchar.h"
#include "zoruvu_platform/windows.h"
#include "zoruvu_platform/windowsx.h"

namespace {

// The # operator takes the name as it is spelled, before any macro expansion, so a failure reads
// "CreateFile" even where CreateFile is itself a macro for CreateFileA. &plain is expanded, so it
// takes the address of whatever the plain name stands for. That needs a name usable without an
// argument list: a macro that takes arguments, as CreateWindow is in Win32's headers, would not
// expand here.
#define SAME_FUNCTION(plain, ansi) {#plain, reinterpret_cast<const void*>(&plain), reinterpret_cast<const void*>(&ansi)}

// The addresses are held as const void* so that functions of different signatures fit in one
// table; they are compared and never called through.
struct NameCase {
  const char* name;
  const void* plain;
  const void* ansi;
};

// A plain name that leads to a wrapper or to another function has a different address and fails
// when the test runs; a name that isn't declared stops the build. To cover another function, add a
// row to the table.
TEST(PlainNames, EachFunctionIsItsAnsiForm) {
  const NameCase cases[] = {
      SAME_FUNCTION(CreateFile, CreateFileA),
      SAME_FUNCTION(DeleteFile, DeleteFileA),
      SAME_FUNCTION(CreateEvent, CreateEventA),
      SAME_FUNCTION(CreateMutex, CreateMutexA),
      SAME_FUNCTION(GetModuleHandle, GetModuleHandleA),
      SAME_FUNCTION(GetCommandLine, GetCommandLineA),
      SAME_FUNCTION(GetModuleFileName, GetModuleFileNameA),
      SAME_FUNCTION(GetCurrentDirectory, GetCurrentDirectoryA),
      SAME_FUNCTION(SetCurrentDirectory, SetCurrentDirectoryA),
      SAME_FUNCTION(GetTempPath, GetTempPathA),
      SAME_FUNCTION(GetFileAttributes, GetFileAttributesA),
      SAME_FUNCTION(CreateDirectory, CreateDirectoryA),
      SAME_FUNCTION(RemoveDirectory, RemoveDirectoryA),
      SAME_FUNCTION(FindFirstFile, FindFirstFileA),
      SAME_FUNCTION(FindNextFile, FindNextFileA),
      SAME_FUNCTION(GetVersionEx, GetVersionExA),
      SAME_FUNCTION(FindResource, FindResourceA),
      SAME_FUNCTION(FindResourceEx, FindResourceExA),
      SAME_FUNCTION(MessageBox, MessageBoxA),
      SAME_FUNCTION(PeekMessage, PeekMessageA),
      SAME_FUNCTION(GetMessage, GetMessageA),
      SAME_FUNCTION(DispatchMessage, DispatchMessageA),
      SAME_FUNCTION(PostMessage, PostMessageA),
      SAME_FUNCTION(SendMessage, SendMessageA),
      SAME_FUNCTION(DefWindowProc, DefWindowProcA),
      SAME_FUNCTION(RegisterClass, RegisterClassA),
      SAME_FUNCTION(RegisterClassEx, RegisterClassExA),
      SAME_FUNCTION(UnregisterClass, UnregisterClassA),
      SAME_FUNCTION(LoadCursor, LoadCursorA),
      SAME_FUNCTION(LoadIcon, LoadIconA),
      SAME_FUNCTION(LoadString, LoadStringA),
      SAME_FUNCTION(LoadBitmap, LoadBitmapA),
      SAME_FUNCTION(LoadImage, LoadImageA),
      SAME_FUNCTION(CreateWindowEx, CreateWindowExA),
      SAME_FUNCTION(GetWindowLong, GetWindowLongA),
      SAME_FUNCTION(SetWindowLong, SetWindowLongA),
      SAME_FUNCTION(GetWindowLongPtr, GetWindowLongPtrA),
      SAME_FUNCTION(SetWindowLongPtr, SetWindowLongPtrA),
      SAME_FUNCTION(CreateDC, CreateDCA),
      SAME_FUNCTION(CreateIC, CreateICA),
      SAME_FUNCTION(GetObject, GetObjectA),
      SAME_FUNCTION(CreateFont, CreateFontA),
      SAME_FUNCTION(CreateFontIndirect, CreateFontIndirectA),
      SAME_FUNCTION(TextOut, TextOutA),
      SAME_FUNCTION(ExtTextOut, ExtTextOutA),
      SAME_FUNCTION(GetTextExtentPoint32, GetTextExtentPoint32A),
      SAME_FUNCTION(GetTextExtentPoint, GetTextExtentPointA),
      SAME_FUNCTION(GetTextMetrics, GetTextMetricsA),
      SAME_FUNCTION(CharUpper, CharUpperA),
      SAME_FUNCTION(CharLower, CharLowerA),
      SAME_FUNCTION(CharUpperBuff, CharUpperBuffA),
      SAME_FUNCTION(CharLowerBuff, CharLowerBuffA),
      SAME_FUNCTION(DrawText, DrawTextA),
      SAME_FUNCTION(FindWindow, FindWindowA),
      SAME_FUNCTION(MapVirtualKey, MapVirtualKeyA),
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run names each wrong
  // pair.
  for (const NameCase& c : cases) EXPECT_EQ(c.plain, c.ansi) << c.name;
}

// The checks are made by the compiler, so a mismatch breaks the build instead of failing a run.
// is_same_v asks for the very same type: a separate struct with an equal layout would not pass,
// and pointers to the two could not be exchanged.
TEST(PlainNames, EachRecordIsItsAnsiForm) {
  static_assert(std::is_same_v<WNDCLASS, WNDCLASSA>);
  static_assert(std::is_same_v<LPWNDCLASS, LPWNDCLASSA>);
  static_assert(std::is_same_v<WNDCLASSEX, WNDCLASSEXA>);
  static_assert(std::is_same_v<CREATESTRUCT, CREATESTRUCTA>);
  static_assert(std::is_same_v<LPCREATESTRUCT, LPCREATESTRUCTA>);
  static_assert(std::is_same_v<LOGFONT, LOGFONTA>);
  static_assert(std::is_same_v<LPLOGFONT, LPLOGFONTA>);
  static_assert(std::is_same_v<TEXTMETRIC, TEXTMETRICA>);
  static_assert(std::is_same_v<WIN32_FIND_DATA, WIN32_FIND_DATAA>);
  static_assert(std::is_same_v<LPWIN32_FIND_DATA, LPWIN32_FIND_DATAA>);
  static_assert(std::is_same_v<OSVERSIONINFO, OSVERSIONINFOA>);
  // Eight WORD fields of 2 bytes each make 16.
  static_assert(sizeof(SYSTEMTIME) == 16);
  // Programs embed this record in their own, so its size matters. With 8-byte pointers it is one
  // pointer, two 4-byte LONGs, two handles and a pointer-sized count: 8 + 4 + 4 + 8 + 8 + 8 = 40.
  // With 4-byte pointers the six fields take 4 bytes each, 24 in all.
  static_assert(sizeof(CRITICAL_SECTION) == (sizeof(void*) == 8 ? 40 : 24));
  static_assert(std::is_same_v<OSVERSIONINFOEX, OSVERSIONINFOEXA>);
  static_assert(std::is_same_v<TCHAR, char>);
  static_assert(std::is_same_v<LPTSTR, char*>);
  static_assert(std::is_same_v<LPCTSTR, const char*>);
  static_assert(std::is_same_v<_TCHAR, char>);
  // The macro carries the number 7 in a pointer's type, so that an id can go where a resource name
  // is expected. decltype looks at the type only; such a pointer must not be read through.
  static_assert(std::is_same_v<decltype(MAKEINTRESOURCE(7)), LPSTR>);
  SUCCEED();
}

// The plain form takes no extended style, so its arguments begin with the class name. It is tested
// by a call because an address can't be taken if it is a macro with arguments.
TEST(PlainNames, CreateWindowMakesAWindow) {
  HWND window = CreateWindow("plain_names", TEXT("window"), WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                             GetModuleHandle(NULL), NULL);
  // ASSERT ends the test here on failure, so DestroyWindow isn't called with a null handle.
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(DestroyWindow(window));
}

TEST(PlainNames, TextAndTcharLeaveLiteralsAsTheyAre) {
  EXPECT_STREQ(TEXT("game"), "game");
  EXPECT_STREQ(_T("game"), "game");
  // The length counts TCHARs without the terminating zero.
  EXPECT_EQ(_tcslen(_T("four")), 4u);
  EXPECT_EQ(_tcsicmp(_T("ABC"), _T("abc")), 0);
  TCHAR buffer[16];
  // _stprintf is given no buffer size here, so the buffer must be large enough by itself: "7-x"
  // and its terminator take 4 of the 16 places.
  _stprintf(buffer, _T("%d-%s"), 7, _T("x"));
  EXPECT_STREQ(buffer, "7-x");
  EXPECT_EQ(_ttoi(_T("42")), 42);
}

// Handlers for the crackers: each records what it was given.
struct Seen {
  // The handlers fill this record by position, so the order of the fields is part of their code: a
  // field added or moved in the middle shifts the values after it. Fields a handler leaves out
  // take the defaults given here.
  HWND window = nullptr;
  // The virtual key, or the state from WM_ACTIVATE, or the id from WM_COMMAND.
  UINT key = 0;
  BOOL down = FALSE;
  int repeat = 0, x = 0, y = 0;
  // A key message's high word, a mouse message's wParam, or a command's notification code.
  UINT flags = 0;
  // Double click, active or minimised, depending on the message.
  BOOL flag = FALSE;
  // The other window of WM_ACTIVATE, the control of WM_COMMAND, or the window that changed the
  // palette.
  HWND other = nullptr;
} seen;

// One handler serves both WM_KEYDOWN and WM_KEYUP; the cracker tells them apart through down.
// Assigning a whole new Seen clears what an earlier message left behind.
void on_key(HWND hwnd, UINT vk, BOOL down, int repeat, UINT flags) {
  seen = Seen{hwnd, vk, down, repeat, 0, 0, flags};
}
void on_mouse_move(HWND hwnd, int x, int y, UINT keys) { seen = Seen{hwnd, 0, FALSE, 0, x, y, keys}; }
void on_button_down(HWND hwnd, BOOL double_click, int x, int y, UINT keys) {
  seen = Seen{hwnd, 0, FALSE, 0, x, y, keys, double_click};
}
void on_activate_app(HWND hwnd, BOOL active, DWORD) { seen = Seen{hwnd, 0, FALSE, 0, 0, 0, 0, active}; }
void on_activate(HWND hwnd, UINT state, HWND other, BOOL minimised) {
  seen = Seen{hwnd, state, FALSE, 0, 0, 0, 0, minimised, other};
}
// The answer depends on the pointer alone, so the test chooses success or refusal by what it
// passes as lParam. This handler leaves seen as it was.
BOOL on_create(HWND, LPCREATESTRUCT create) { return create != nullptr; }
void on_destroy(HWND hwnd) { seen = Seen{hwnd}; }
void on_command(HWND hwnd, int id, HWND control, UINT notify) {
  // The cast is needed because braces don't allow an int variable to narrow to UINT.
  seen = Seen{hwnd, static_cast<UINT>(id), FALSE, 0, 0, 0, notify, 0, control};
}
BOOL on_query_new_palette(HWND hwnd) {
  seen = Seen{hwnd};
  return TRUE;
}
void on_palette_changed(HWND hwnd, HWND changer) { seen = Seen{hwnd, 0, FALSE, 0, 0, 0, 0, 0, changer}; }
void on_get_min_max_info(HWND hwnd, LPMINMAXINFO info) {
  seen = Seen{hwnd};
  // The result goes back through the caller's own record, which is how a window answers this
  // message.
  info->ptMinTrackSize = POINT{320, 240};
}

// HANDLE_MSG expands to a case label that returns the cracker's result, so the cases need no break
// and DefWindowProc gets only the messages not listed. The macro uses the names wParam and lParam
// directly, so these parameters must keep them. For handlers that return void the result is 0.
LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    HANDLE_MSG(hwnd, WM_KEYDOWN, on_key);
    HANDLE_MSG(hwnd, WM_KEYUP, on_key);
    HANDLE_MSG(hwnd, WM_MOUSEMOVE, on_mouse_move);
    HANDLE_MSG(hwnd, WM_LBUTTONDBLCLK, on_button_down);
    HANDLE_MSG(hwnd, WM_ACTIVATEAPP, on_activate_app);
    HANDLE_MSG(hwnd, WM_ACTIVATE, on_activate);
    // The cracker turns the handler's TRUE into 0 and FALSE into -1, the results WM_CREATE uses to
    // go on or to refuse.
    HANDLE_MSG(hwnd, WM_CREATE, on_create);
    HANDLE_MSG(hwnd, WM_DESTROY, on_destroy);
    HANDLE_MSG(hwnd, WM_COMMAND, on_command);
    HANDLE_MSG(hwnd, WM_QUERYNEWPALETTE, on_query_new_palette);
    HANDLE_MSG(hwnd, WM_PALETTECHANGED, on_palette_changed);
    HANDLE_MSG(hwnd, WM_GETMINMAXINFO, on_get_min_max_info);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(MessageCrackers, UnpackAsWin32Documents) {
  // The procedure is called directly, with no window made and no message queued, so these handles
  // are just distinct values to compare.
  HWND me = reinterpret_cast<HWND>(0x10), other = reinterpret_cast<HWND>(0x20);
  // The low word holds the repeat count and the high word the flags, so lParam is 0x014B0003.
  EXPECT_EQ(procedure(me, WM_KEYDOWN, VK_LEFT, MAKELPARAM(3, 0x14B)), 0);
  EXPECT_EQ(seen.key, static_cast<UINT>(VK_LEFT));
  EXPECT_TRUE(seen.down);
  EXPECT_EQ(seen.repeat, 3);
  EXPECT_EQ(seen.flags, 0x14Bu) << "the high word: scan code and key flags";
  // The flags have their top bit set, so they must be widened as unsigned: 0xC01E, not 0xFFFFC01E.
  procedure(me, WM_KEYUP, 'A', MAKELPARAM(1, 0xC01E));
  EXPECT_FALSE(seen.down);
  EXPECT_EQ(seen.flags, 0xC01Eu);
  // As a 16-bit word -5 is 0xFFFB; read as unsigned it would come back as 65531.
  procedure(me, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-5, 300));
  EXPECT_EQ(seen.x, -5) << "coordinates are signed";
  EXPECT_EQ(seen.y, 300);
  EXPECT_EQ(seen.flags, static_cast<UINT>(MK_LBUTTON));
  procedure(me, WM_LBUTTONDBLCLK, 0, MAKELPARAM(7, 8));
  EXPECT_TRUE(seen.flag) << "a double click";
  procedure(me, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(seen.flag);
  // The low word is the state and the high word is nonzero for a minimised window; the other
  // window comes in lParam.
  procedure(me, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), reinterpret_cast<LPARAM>(other));
  EXPECT_EQ(seen.key, static_cast<UINT>(WA_CLICKACTIVE));
  EXPECT_EQ(seen.other, other);
  EXPECT_TRUE(seen.flag) << "minimised";
  CREATESTRUCT create{};
  EXPECT_EQ(procedure(me, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)), 0);
  EXPECT_EQ(procedure(me, WM_CREATE, 0, 0), -1) << "FALSE from the handler refuses the window";
  procedure(me, WM_DESTROY, 0, 0);
  EXPECT_EQ(seen.window, me);
  // The id is above 32767 on purpose to the check: 40001 is 0x9C41, which read as a signed word
  // would be -25535 and not match.
  procedure(me, WM_COMMAND, MAKEWPARAM(40001, 1), reinterpret_cast<LPARAM>(other));
  EXPECT_EQ(seen.key, 40001u) << "the command's id";
  EXPECT_EQ(seen.flags, 1u) << "the notification code";
  EXPECT_EQ(seen.other, other) << "the control";
  // The message goes to the other handle, so the check of seen.window below can't pass on a value
  // left by an earlier call.
  EXPECT_EQ(procedure(other, WM_QUERYNEWPALETTE, 0, 0), TRUE) << "the handler's answer";
  EXPECT_EQ(seen.window, other);
  procedure(me, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(other), 0);
  EXPECT_EQ(seen.other, other) << "the window that changed the palette";
  MINMAXINFO limits{};
  procedure(me, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, 320);
  // The packed value is 0xFFFDFFFE; each macro must take its own word and extend its sign.
  EXPECT_EQ(GET_X_LPARAM(MAKELPARAM(-2, -3)), -2);
  EXPECT_EQ(GET_Y_LPARAM(MAKELPARAM(-2, -3)), -3);
}

// Constants a Win32 program names, with the values Win32's headers give them: code written for
// Windows compiles as it stands, and numbers it stored or wrote out mean the same.
TEST(Win32Constants, HaveWin32Values) {
  // Both sides are long long, so an unsigned 0xFFFFFFFF stays 4294967295 and doesn't equal a
  // signed -1.
  struct Case {
    const char* name;
    long long value;
    long long win32;
  };
// The label keeps the constant's name, not its value. An argument such as PALETTERGB(1, 2, 3)
// stays whole because its commas are inside parentheses.
#define WIN32_VALUE(name, win32) {#name, static_cast<long long>(name), win32}
  // Some rows check macros that pack values: MAKELRESULT(1, 2) is 2 * 65536 + 1, or 0x00020001.
  // LOGPALETTE is two WORDs and one 4-byte entry, 8 bytes.
  const Case cases[] = {
      WIN32_VALUE(MAX_PATH, 260),
      WIN32_VALUE(ERROR_MOD_NOT_FOUND, 126),
      WIN32_VALUE(ERROR_DISCARDED, 157),
      WIN32_VALUE(ERROR_NO_MORE_FILES, 18),
      WIN32_VALUE(ERROR_DIR_NOT_EMPTY, 145),
      WIN32_VALUE(ERROR_DIRECTORY, 267),
      WIN32_VALUE(INVALID_FILE_ATTRIBUTES, 0xFFFFFFFF),
      WIN32_VALUE(VER_PLATFORM_WIN32_NT, 2),
      WIN32_VALUE(STILL_ACTIVE, 259),
      WIN32_VALUE(MAPVK_VK_TO_VSC, 0),
      WIN32_VALUE(MAPVK_VSC_TO_VK, 1),
      WIN32_VALUE(MAPVK_VK_TO_CHAR, 2),
      WIN32_VALUE(MAPVK_VSC_TO_VK_EX, 3),
      WIN32_VALUE(CREATE_SUSPENDED, 0x4),
      WIN32_VALUE(TIME_PERIODIC, 0x0001),
      WIN32_VALUE(TIME_CALLBACK_EVENT_SET, 0x0010),
      WIN32_VALUE(TIME_KILL_SYNCHRONOUS, 0x0100),
      WIN32_VALUE(SRCPAINT, 0x00EE0086),
      WIN32_VALUE(SRCAND, 0x008800C6),
      WIN32_VALUE(SRCINVERT, 0x00660046),
      WIN32_VALUE(SRCERASE, 0x00440328),
      WIN32_VALUE(NOTSRCCOPY, 0x00330008),
      WIN32_VALUE(MERGECOPY, 0x00C000CA),
      WIN32_VALUE(MERGEPAINT, 0x00BB0226),
      WIN32_VALUE(PATCOPY, 0x00F00021),
      WIN32_VALUE(PATINVERT, 0x005A0049),
      WIN32_VALUE(DSTINVERT, 0x00550009),
      WIN32_VALUE(DT_CENTER, 0x01),
      WIN32_VALUE(DT_VCENTER, 0x04),
      WIN32_VALUE(DT_WORDBREAK, 0x10),
      WIN32_VALUE(DT_SINGLELINE, 0x20),
      WIN32_VALUE(DT_NOCLIP, 0x100),
      WIN32_VALUE(DT_CALCRECT, 0x400),
      WIN32_VALUE(DT_NOPREFIX, 0x800),
      WIN32_VALUE(ERROR_RESOURCE_NAME_NOT_FOUND, 1814),
      WIN32_VALUE(SIZE_RESTORED, 0),
      WIN32_VALUE(SIZE_MINIMIZED, 1),
      WIN32_VALUE(SIZE_MAXIMIZED, 2),
      WIN32_VALUE(SIZE_MAXSHOW, 3),
      WIN32_VALUE(SIZE_MAXHIDE, 4),
      WIN32_VALUE(WM_ENABLE, 0x000A),
      WIN32_VALUE(WM_QUERYENDSESSION, 0x0011),
      WIN32_VALUE(WM_ENDSESSION, 0x0016),
      WIN32_VALUE(WM_GETMINMAXINFO, 0x0024),
      WIN32_VALUE(WM_WINDOWPOSCHANGING, 0x0046),
      WIN32_VALUE(WM_WINDOWPOSCHANGED, 0x0047),
      WIN32_VALUE(WM_CONTEXTMENU, 0x007B),
      WIN32_VALUE(WM_DISPLAYCHANGE, 0x007E),
      WIN32_VALUE(WM_NCCREATE, 0x0081),
      WIN32_VALUE(WM_NCDESTROY, 0x0082),
      WIN32_VALUE(WM_NCHITTEST, 0x0084),
      WIN32_VALUE(WM_NCPAINT, 0x0085),
      WIN32_VALUE(WM_COMMAND, 0x0111),
      WIN32_VALUE(WM_INITMENU, 0x0116),
      WIN32_VALUE(WM_INITMENUPOPUP, 0x0117),
      WIN32_VALUE(WM_MENUSELECT, 0x011F),
      WIN32_VALUE(WM_MENUCHAR, 0x0120),
      WIN32_VALUE(WM_ENTERMENULOOP, 0x0211),
      WIN32_VALUE(WM_EXITMENULOOP, 0x0212),
      WIN32_VALUE(WM_POWERBROADCAST, 0x0218),
      WIN32_VALUE(WM_ENTERSIZEMOVE, 0x0231),
      WIN32_VALUE(WM_EXITSIZEMOVE, 0x0232),
      WIN32_VALUE(WM_QUERYNEWPALETTE, 0x030F),
      WIN32_VALUE(WM_PALETTECHANGED, 0x0311),
      WIN32_VALUE(MAKELRESULT(1, 2), 0x00020001),
      WIN32_VALUE(PC_RESERVED, 0x01),
      WIN32_VALUE(PC_EXPLICIT, 0x02),
      WIN32_VALUE(PC_NOCOLLAPSE, 0x04),
      WIN32_VALUE(DEFAULT_PALETTE, 15),
      WIN32_VALUE(OBJ_PAL, 5),
      WIN32_VALUE(PALETTEINDEX(0x1234), 0x01001234),
      WIN32_VALUE(PALETTERGB(1, 2, 3), 0x02030201),
      WIN32_VALUE(sizeof(LOGPALETTE), 8),
      WIN32_VALUE(DDWAITVB_BLOCKBEGIN, 0x01),
      WIN32_VALUE(DDWAITVB_BLOCKBEGINEVENT, 0x02),
      WIN32_VALUE(DDWAITVB_BLOCKEND, 0x04),
  };
#undef WIN32_VALUE
  for (const Case& c : cases) EXPECT_EQ(c.value, c.win32) << c.name;
  static_assert(sizeof(MINMAXINFO) == 5 * sizeof(POINT));
}

TEST(WindowsxMacros, TypedGdiCalls) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  ASSERT_NE(font, nullptr);
  // Selecting returns the font the DC held before, already typed as HFONT. It is kept so that it
  // can be put back.
  HFONT old = SelectFont(dc, font);
  EXPECT_NE(old, nullptr);
  // Putting the old font back returns the new one and frees it from the DC; Win32 wants an object
  // out of any DC before it is deleted, so this comes before DeleteFont.
  EXPECT_EQ(SelectFont(dc, old), font);
  EXPECT_TRUE(DeleteFont(font));
  HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  // A new memory DC already holds a small stock bitmap, which is what comes back here and is
  // selected again before the deletion.
  HBITMAP stock = SelectBitmap(dc, bitmap);
  EXPECT_EQ(SelectBitmap(dc, stock), bitmap);
  EXPECT_TRUE(DeleteBitmap(bitmap));
  DeleteDC(dc);
}

}  // namespace
