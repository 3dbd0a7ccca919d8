// Macros that Win32 programs write for window messages and GDI objects: the message
// crackers (HANDLE_MSG, HANDLE_WM_*, FORWARD_WM_*), the typed GDI object calls
// (GetStockBrush, SelectFont, DeleteBrush, ...), window and global-memory shorthands, and
// the point in a mouse message's lparam.
//
// A cracker unpacks wparam and lparam as the message documents them and calls a handler
// with typed arguments:
//
//   void game_OnKey(HWND window, UINT key, BOOL down, int repeat, UINT flags);
//   LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
//     switch (message) {
//       HANDLE_MSG(hwnd, WM_KEYDOWN, game_OnKey);
//     }
//     return DefWindowProc(hwnd, message, wParam, lParam);
//   }
//
// HANDLE_MSG names the procedure's parameters wParam and lParam, as Win32's does.
#pragma once

#include "windows.h"

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(SHORT)LOWORD(lp))
#endif
#ifndef GET_Y_LPARAM
#define GET_Y_LPARAM(lp) ((int)(SHORT)HIWORD(lp))
#endif

#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// ---- GDI objects -------------------------------------------------------------------------

#define DeletePen(hpen) DeleteObject((HGDIOBJ)(HPEN)(hpen))
#define SelectPen(hdc, hpen) ((HPEN)SelectObject((hdc), (HGDIOBJ)(HPEN)(hpen)))
#define GetStockPen(i) ((HPEN)GetStockObject(i))
#define DeleteBrush(hbr) DeleteObject((HGDIOBJ)(HBRUSH)(hbr))
#define SelectBrush(hdc, hbr) ((HBRUSH)SelectObject((hdc), (HGDIOBJ)(HBRUSH)(hbr)))
#define GetStockBrush(i) ((HBRUSH)GetStockObject(i))
#define DeleteRgn(hrgn) DeleteObject((HGDIOBJ)(HRGN)(hrgn))
#define DeletePalette(hpal) DeleteObject((HGDIOBJ)(HPALETTE)(hpal))
#define DeleteFont(hfont) DeleteObject((HGDIOBJ)(HFONT)(hfont))
#define SelectFont(hdc, hfont) ((HFONT)SelectObject((hdc), (HGDIOBJ)(HFONT)(hfont)))
#define GetStockFont(i) ((HFONT)GetStockObject(i))
#define DeleteBitmap(hbm) DeleteObject((HGDIOBJ)(HBITMAP)(hbm))
#define SelectBitmap(hdc, hbm) ((HBITMAP)SelectObject((hdc), (HGDIOBJ)(HBITMAP)(hbm)))

// ---- Windows -----------------------------------------------------------------------------

#define GetWindowInstance(hwnd) ((HMODULE)GetWindowLongPtr(hwnd, GWLP_HINSTANCE))
#define GetWindowStyle(hwnd) ((DWORD)GetWindowLong(hwnd, GWL_STYLE))
#define GetWindowExStyle(hwnd) ((DWORD)GetWindowLong(hwnd, GWL_EXSTYLE))
#define SubclassWindow(hwnd, lpfn) \
  ((WNDPROC)SetWindowLongPtr((hwnd), GWLP_WNDPROC, (LPARAM)(WNDPROC)(lpfn)))

// ---- Global memory by pointer ------------------------------------------------------------

#define GlobalPtrHandle(lp) ((HGLOBAL)GlobalHandle(lp))
#define GlobalLockPtr(lp) ((BOOL)(GlobalLock(GlobalPtrHandle(lp)) != NULL))
#define GlobalUnlockPtr(lp) GlobalUnlock(GlobalPtrHandle(lp))
#define GlobalAllocPtr(flags, cb) (GlobalLock(GlobalAlloc((flags), (cb))))
#define GlobalFreePtr(lp) (GlobalUnlockPtr(lp), (BOOL)(ULONG_PTR)GlobalFree(GlobalPtrHandle(lp)))

// ---- Message crackers --------------------------------------------------------------------

#define HANDLE_MSG(hwnd, message, fn) \
  case (message):                     \
    return HANDLE_##message((hwnd), (wParam), (lParam), (fn))

// BOOL OnCreate(HWND hwnd, LPCREATESTRUCT create): FALSE refuses the window.
#define HANDLE_WM_CREATE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (LPCREATESTRUCT)(lParam)) ? 0L : (LRESULT)-1L)
#define FORWARD_WM_CREATE(hwnd, lpCreateStruct, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_CREATE, 0L, (LPARAM)(LPCREATESTRUCT)(lpCreateStruct))
// void OnDestroy(HWND hwnd)
#define HANDLE_WM_DESTROY(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_DESTROY(hwnd, fn) (void)(fn)((hwnd), WM_DESTROY, 0L, 0L)
// void OnClose(HWND hwnd)
#define HANDLE_WM_CLOSE(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_CLOSE(hwnd, fn) (void)(fn)((hwnd), WM_CLOSE, 0L, 0L)
// void OnPaint(HWND hwnd)
#define HANDLE_WM_PAINT(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_PAINT(hwnd, fn) (void)(fn)((hwnd), WM_PAINT, 0L, 0L)
// BOOL OnEraseBkgnd(HWND hwnd, HDC hdc)
#define HANDLE_WM_ERASEBKGND(hwnd, wParam, lParam, fn) \
  (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (HDC)(wParam))
// void OnMove(HWND hwnd, int x, int y)
#define HANDLE_WM_MOVE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam)), 0L)
// void OnSize(HWND hwnd, UINT state, int cx, int cy)
#define HANDLE_WM_SIZE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam)), 0L)
// void OnActivate(HWND hwnd, UINT state, HWND other, BOOL minimized)
#define HANDLE_WM_ACTIVATE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)LOWORD(wParam), (HWND)(lParam), (BOOL)HIWORD(wParam)), 0L)
#define FORWARD_WM_ACTIVATE(hwnd, state, hwndActDeact, fMinimized, fn)       \
  (void)(fn)((hwnd), WM_ACTIVATE, MAKEWPARAM((state), (fMinimized)), \
             (LPARAM)(HWND)(hwndActDeact))
// void OnActivateApp(HWND hwnd, BOOL activate, DWORD thread_id)
#define HANDLE_WM_ACTIVATEAPP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (BOOL)(wParam), (DWORD)(lParam)), 0L)
#define FORWARD_WM_ACTIVATEAPP(hwnd, fActivate, dwThreadId, fn) \
  (void)(fn)((hwnd), WM_ACTIVATEAPP, (WPARAM)(BOOL)(fActivate), (LPARAM)(dwThreadId))
// void OnSetFocus(HWND hwnd, HWND old_focus), void OnKillFocus(HWND hwnd, HWND new_focus)
#define HANDLE_WM_SETFOCUS(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HWND)(wParam)), 0L)
#define HANDLE_WM_KILLFOCUS(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HWND)(wParam)), 0L)
// void OnKey(HWND hwnd, UINT vk, BOOL down, int repeat, UINT flags): flags is the high
// word of lparam (scan code, extended, context, previous state, transition).
#define HANDLE_WM_KEYDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), TRUE, (int)(SHORT)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define HANDLE_WM_KEYUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), FALSE, (int)(SHORT)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define HANDLE_WM_SYSKEYDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), TRUE, (int)(SHORT)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define HANDLE_WM_SYSKEYUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), FALSE, (int)(SHORT)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define FORWARD_WM_KEYDOWN(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_KEYDOWN, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
#define FORWARD_WM_KEYUP(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_KEYUP, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
#define FORWARD_WM_SYSKEYDOWN(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_SYSKEYDOWN, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
#define FORWARD_WM_SYSKEYUP(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_SYSKEYUP, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
// void OnChar(HWND hwnd, TCHAR ch, int repeat)
#define HANDLE_WM_CHAR(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (TCHAR)(wParam), (int)(SHORT)LOWORD(lParam)), 0L)
#define HANDLE_WM_SYSCHAR(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (TCHAR)(wParam), (int)(SHORT)LOWORD(lParam)), 0L)
// void OnMouseMove(HWND hwnd, int x, int y, UINT key_flags)
#define HANDLE_WM_MOUSEMOVE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
// void OnButtonDown(HWND hwnd, BOOL double_click, int x, int y, UINT key_flags)
#define HANDLE_WM_LBUTTONDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), FALSE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_LBUTTONDBLCLK(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), TRUE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_RBUTTONDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), FALSE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_RBUTTONDBLCLK(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), TRUE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_MBUTTONDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), FALSE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_MBUTTONDBLCLK(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), TRUE, (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
// void OnButtonUp(HWND hwnd, int x, int y, UINT key_flags)
#define HANDLE_WM_LBUTTONUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_RBUTTONUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
#define HANDLE_WM_MBUTTONUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam), (UINT)(wParam)), 0L)
// void OnMouseWheel(HWND hwnd, int x, int y, int delta, UINT key_flags): x, y in screen
// coordinates.
#define HANDLE_WM_MOUSEWHEEL(hwnd, wParam, lParam, fn)                                   \
  ((fn)((hwnd), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam),                 \
        (int)(SHORT)HIWORD(wParam), (UINT)(SHORT)LOWORD(wParam)), 0L)
// void OnTimer(HWND hwnd, UINT id)
#define HANDLE_WM_TIMER(hwnd, wParam, lParam, fn) ((fn)((hwnd), (UINT)(wParam)), 0L)
// void OnCommand(HWND hwnd, int id, HWND control, UINT notify_code)
#define HANDLE_WM_COMMAND(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(LOWORD(wParam)), (HWND)(lParam), (UINT)HIWORD(wParam)), 0L)
// void OnSysCommand(HWND hwnd, UINT command, int x, int y)
#define HANDLE_WM_SYSCOMMAND(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), (int)(SHORT)LOWORD(lParam), (int)(SHORT)HIWORD(lParam)), 0L)
#define FORWARD_WM_SYSCOMMAND(hwnd, cmd, x, y, fn) \
  (void)(fn)((hwnd), WM_SYSCOMMAND, (WPARAM)(UINT)(cmd), MAKELPARAM((x), (y)))
// BOOL OnSetCursor(HWND hwnd, HWND cursor_window, UINT hit_test, UINT mouse_message)
#define HANDLE_WM_SETCURSOR(hwnd, wParam, lParam, fn) \
  (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (HWND)(wParam), (UINT)LOWORD(lParam), (UINT)HIWORD(lParam))
// BOOL OnQueryNewPalette(HWND hwnd), void OnPaletteChanged(HWND hwnd, HWND changer)
#define HANDLE_WM_QUERYNEWPALETTE(hwnd, wParam, lParam, fn) MAKELRESULT((BOOL)(fn)(hwnd), 0L)
#define HANDLE_WM_PALETTECHANGED(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HWND)(wParam)), 0L)
// void OnGetMinMaxInfo(HWND hwnd, LPMINMAXINFO info)
#define HANDLE_WM_GETMINMAXINFO(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (LPMINMAXINFO)(lParam)), 0L)
