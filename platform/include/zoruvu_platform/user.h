// USER declarations of the platform's Win32 subset: host windows, activation and focus,
// the message queue, waits that include window input, and the message box.
//
// Windows are headless by default: a window is a record with a position, a size, a style
// and a visibility; nothing is drawn. The headless desktop draws no frames or captions, so
// a window's client area is the whole window whatever its style: CreateWindowExA's width
// and height are the client size, GetWindowRect equals the client rectangle in screen
// coordinates, and AdjustWindowRect(Ex) leave the rectangle as it is. A program that sizes
// its window the Win32 way (AdjustWindowRect, then CreateWindowExA) therefore gets the
// client size it asked for, and so does one that passes the client size directly.
//
// There is one message queue for the process. Machine control (control.h, zp_post_input)
// queues input in it; PostMessageA posts to it; PeekMessageA and GetMessageA take from it
// in Win32's order: messages the desktop sends (activation, closing) are handed to their
// window procedures first; then posted messages, then input, then WM_QUIT (PostQuitMessage
// sets a flag), then WM_PAINT for a window whose update region is not empty, then WM_TIMER
// for a due timer. WM_PAINT and WM_TIMER are made when taken, so they never pile up.
//
// Messages that Win32 sends while a call runs (WM_ACTIVATE from ShowWindow, WM_SETFOCUS
// from SetFocus, WM_ERASEBKGND from BeginPaint, ...) are sent here too, to the window
// procedure, before the call returns.
#pragma once

#ifndef RC_INVOKED
#include <stdarg.h>
#endif

#include "wintypes.h"
#include "kernel.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Message box -------------------------------------------------------------------------

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONMASK 0x000000F0u
#define MB_DEFMASK 0x00000F00u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Decodes caption and text from the ANSI code page (GetACP), writes them to standard error
// as UTF-8 and records them (control.h, zp_message_box). Nobody answers a headless box: it
// returns the default button of its button set (MB_DEFBUTTONn), so IDOK for MB_OK. A NULL
// caption shows as "Error". An owner that is not a window fails with 0 and
// ERROR_INVALID_WINDOW_HANDLE.
ZP_API int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
#ifndef UNICODE
#define MessageBox MessageBoxA
#endif

// ---- Messages ----------------------------------------------------------------------------

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
// WM_MOVE's lparam: MAKELPARAM(x, y) of the client area's top-left corner, in screen
// coordinates (a child window's in its parent's client coordinates).
#define WM_MOVE 0x0003
// WM_SIZE's wparam is one of the SIZE_ values, its lparam MAKELPARAM(width, height) of the
// client area (0, 0 while minimised).
#define WM_SIZE 0x0005
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define SIZE_MAXSHOW 3
#define SIZE_MAXHIDE 4
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_NCACTIVATE 0x0086
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0109
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSEWHEEL 0x020A
#define WM_XBUTTONDOWN 0x020B
#define WM_XBUTTONUP 0x020C
#define WM_XBUTTONDBLCLK 0x020D
#define WM_MOUSEHWHEEL 0x020E
#define WM_MOUSELAST 0x020E
#define WM_CAPTURECHANGED 0x0215
#define WM_USER 0x0400
#define WM_APP 0x8000

// Messages the platform never sends (it has no frames, menus, palettes of GDI, sessions or
// power events): defined so that window procedures written for Windows, and windowsx.h's
// crackers for them, compile as they stand.
#define WM_ENABLE 0x000A
#define WM_QUERYENDSESSION 0x0011
#define WM_ENDSESSION 0x0016
#define WM_GETMINMAXINFO 0x0024
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_CONTEXTMENU 0x007B
#define WM_DISPLAYCHANGE 0x007E
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_COMMAND 0x0111
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_POWERBROADCAST 0x0218
#define WM_ENTERSIZEMOVE 0x0231
#define WM_EXITSIZEMOVE 0x0232
#define WM_QUERYNEWPALETTE 0x030F
#define WM_PALETTECHANGED 0x0311

// WM_GETMINMAXINFO's record.
typedef struct tagMINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
} MINMAXINFO, *PMINMAXINFO, *LPMINMAXINFO;

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define MK_XBUTTON1 0x0020
#define MK_XBUTTON2 0x0040

#define XBUTTON1 0x0001
#define XBUTTON2 0x0002
#define WHEEL_DELTA 120

#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
#define GET_X_LPARAM(lp) ((int)(SHORT)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(SHORT)HIWORD(lp))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((SHORT)HIWORD(wp))
#define GET_XBUTTON_WPARAM(wp) (HIWORD(wp))

// WM_ACTIVATE's low word of wparam.
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// WM_SYSCOMMAND's wparam; its four low bits are the system's own, so compare
// (wparam & 0xFFF0).
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130
#define SC_SCREENSAVE 0xF140
#define SC_MONITORPOWER 0xF170

// Virtual keys. Letters and digits are their upper-case ASCII codes ('A'..'Z', '0'..'9').
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_XBUTTON1 0x05
#define VK_XBUTTON2 0x06
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_LWIN 0x5B
#define VK_RWIN 0x5C
#define VK_APPS 0x5D
#define VK_SLEEP 0x5F
#define VK_NUMPAD0 0x60
#define VK_NUMPAD1 0x61
#define VK_NUMPAD2 0x62
#define VK_NUMPAD3 0x63
#define VK_NUMPAD4 0x64
#define VK_NUMPAD5 0x65
#define VK_NUMPAD6 0x66
#define VK_NUMPAD7 0x67
#define VK_NUMPAD8 0x68
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_F13 0x7C
#define VK_F14 0x7D
#define VK_F15 0x7E
#define VK_F16 0x7F
#define VK_F17 0x80
#define VK_F18 0x81
#define VK_F19 0x82
#define VK_F20 0x83
#define VK_F21 0x84
#define VK_F22 0x85
#define VK_F23 0x86
#define VK_F24 0x87
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_VOLUME_MUTE 0xAD
#define VK_VOLUME_DOWN 0xAE
#define VK_VOLUME_UP 0xAF
#define VK_MEDIA_NEXT_TRACK 0xB0
#define VK_MEDIA_PREV_TRACK 0xB1
#define VK_MEDIA_STOP 0xB2
#define VK_MEDIA_PLAY_PAUSE 0xB3
#define VK_OEM_1 0xBA       // ';:' on a US keyboard
#define VK_OEM_PLUS 0xBB    // '=+'
#define VK_OEM_COMMA 0xBC   // ',<'
#define VK_OEM_MINUS 0xBD   // '-_'
#define VK_OEM_PERIOD 0xBE  // '.>'
#define VK_OEM_2 0xBF       // '/?'
#define VK_OEM_3 0xC0       // '`~'
#define VK_OEM_4 0xDB       // '[{'
#define VK_OEM_5 0xDC       // '\|'
#define VK_OEM_6 0xDD       // ']}'
#define VK_OEM_7 0xDE       // quote
#define VK_OEM_102 0xE2     // the extra key beside the left shift of 102-key keyboards

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

typedef struct tagMSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
} MSG, *PMSG, *LPMSG;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// hwnd NULL takes messages of any window and of the thread; (HWND)-1 only those posted
// without a window. first = last = 0 takes every message. PM_REMOVE takes the message out;
// WM_PAINT stays until the window's update region is validated (BeginPaint, ValidateRect),
// and a taken WM_TIMER starts its timer's next period.
ZP_API BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT first, UINT last,
                                UINT remove);
#ifndef UNICODE
#define PeekMessage PeekMessageA
#endif
// Waits for a message; 0 for WM_QUIT, -1 when `window` is not a window.
ZP_API BOOL WINAPI GetMessageA(LPMSG message, HWND window, UINT first, UINT last);
#ifndef UNICODE
#define GetMessage GetMessageA
#endif
// Waits until a message is waiting (of any kind, a due timer and a needed paint included);
// messages already waiting end it at once. TRUE.
ZP_API BOOL WINAPI WaitMessage(void);
// Posts WM_CHAR after WM_KEYDOWN of a key that types a character (WM_SYSCHAR after
// WM_SYSKEYDOWN); TRUE for key messages.
ZP_API BOOL WINAPI TranslateMessage(const MSG* message);
// Calls the window procedure of the message's window and returns its result; 0 for a
// message without a window. A WM_TIMER whose lparam is the TIMERPROC of a live timer calls
// that procedure instead (with the message's window, which may be NULL); a WM_TIMER naming
// any other procedure is dropped, so a posted message cannot make the program call an
// address of its choosing.
ZP_API LRESULT WINAPI DispatchMessageA(const MSG* message);
#ifndef UNICODE
#define DispatchMessage DispatchMessageA
#endif
ZP_API BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
#ifndef UNICODE
#define PostMessage PostMessageA
#endif
ZP_API LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
#ifndef UNICODE
#define SendMessage SendMessageA
#endif
// Sets the queue's quit flag: WM_QUIT (wparam `exit_code`) is taken once no posted message
// or input is waiting before it.
ZP_API void WINAPI PostQuitMessage(int exit_code);
// What Win32's default window procedure does:
//   WM_CLOSE        destroys the window (DestroyWindow)
//   WM_SYSCOMMAND   SC_CLOSE sends WM_CLOSE; SC_MINIMIZE, SC_MAXIMIZE and SC_RESTORE show
//                   the window so; SC_SCREENSAVE starts the desktop's screen saver (so a
//                   program that answers 0 itself keeps it off); SC_KEYMENU (Alt or F10
//                   alone, Alt with a key) does nothing, as for a window without a menu
//   WM_SYSKEYDOWN   Alt+F4 sends WM_SYSCOMMAND SC_CLOSE
//   WM_SYSKEYUP     Alt or F10 let go with no other key between sends SC_KEYMENU, lparam 0
//   WM_SYSCHAR      sends SC_KEYMENU with the character in lparam
//   WM_ACTIVATE     activated and not minimised: sets the focus to the window
//   WM_NCACTIVATE   TRUE
//   WM_PAINT        BeginPaint and EndPaint: the update region is validated
//   WM_ERASEBKGND   fills the area being painted with the class brush (hbrBackground, a
//                   brush or COLOR_* + 1); nonzero when it did, 0 without a brush
//   WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH   the window's title
// Every other message gives 0.
ZP_API LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
#ifndef UNICODE
#define DefWindowProc DefWindowProcA
#endif

// ---- Timers ------------------------------------------------------------------------------

#define USER_TIMER_MINIMUM 0x0000000Au
#define USER_TIMER_MAXIMUM 0x7FFFFFFFu

typedef VOID(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

/// Starts a timer: every `elapse` milliseconds (USER_TIMER_MINIMUM to USER_TIMER_MAXIMUM;
/// values outside are brought inside) it is due, and a due timer makes one WM_TIMER
/// (wparam the id, lparam the procedure) when the queue has nothing else for the taker.
/// Periods that pass before the message is taken are not counted again: one WM_TIMER
/// stands for them all, and the next is due at the next whole period. A timer with a
/// procedure calls it from DispatchMessageA(window, WM_TIMER, id, GetTickCount()).
/// @param window the window whose messages carry the timer, or NULL for a timer of the
///        thread (messages without a window).
/// @param id with a window, the timer's id: the same id replaces that timer. Without a
///        window, an id of an existing thread timer replaces it; any other is ignored.
/// @return with a window, nonzero (the id, or 1 for id 0); without one, the new timer's id;
///         0 with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
/// Stops the timer `id` of `window` (NULL: a thread timer).
/// @return FALSE when there is no such timer.
ZP_API BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// ---- Keyboard and mouse state ------------------------------------------------------------
//
// Windows shown through the SDL2 backend (control.h) deliver real input: WM_MOUSEMOVE,
// button, wheel, key and WM_CHAR messages in the game's coordinates, whatever the window's
// scale. Keyboard messages carry the Win32 key data in lparam: the repeat count in bits
// 0-15, the keyboard scan code in bits 16-23, bit 24 for extended keys, bit 29 while Alt
// is down, bit 30 when the key was already down and bit 31 on release. Keys pressed with
// Alt (and without Ctrl), Alt itself and F10 come as WM_SYSKEYDOWN/WM_SYSKEYUP.

/// The key's state now, from the input the host windows received.
/// @param key a virtual key (VK_*, 'A'..'Z', '0'..'9'); VK_SHIFT, VK_CONTROL and VK_MENU
///        stand for either side, VK_LSHIFT ... VK_RMENU for one.
/// @return 0x8000 set while the key or mouse button is down; 0 for anything else,
///         including keys out of range.
ZP_API SHORT WINAPI GetAsyncKeyState(int key);
/// The key's state as of the last keyboard or mouse message taken from the queue
/// (PeekMessageA with PM_REMOVE, GetMessageA), so that a window procedure sees the state
/// that goes with the message it handles. Only real input changes it, not posted messages.
/// @param key a virtual key, as for GetAsyncKeyState.
/// @return the high bit (the result is negative) while down; bit 0 toggles at every press
///         (caps lock, num lock and scroll lock read it as their light); 0 for keys out of
///         range.
ZP_API SHORT WINAPI GetKeyState(int key);
/// Writes the cursor's position in screen coordinates: where the pointer last was over a
/// host window, mapped into the game's coordinates and kept inside the shown area
/// (pointers over black borders land on the nearest edge pixel). (0, 0) before any
/// pointer input.
/// @param point receives the position.
/// @return TRUE; FALSE with ERROR_NOACCESS for a null pointer.
ZP_API BOOL WINAPI GetCursorPos(LPPOINT point);
/// Copies the state of the 256 virtual keys as GetKeyState gives them (as of the last
/// keyboard or mouse message taken from the queue): the high bit of a byte while the key is
/// down, bit 0 toggling at every press.
/// @param keys 256 bytes.
/// @return TRUE; FALSE with ERROR_NOACCESS for a null pointer.
ZP_API BOOL WINAPI GetKeyboardState(PBYTE keys);

/// Moves the cursor to (x, y) in screen coordinates, kept on the screen and inside
/// ClipCursor's rectangle, as the user moving the mouse there would: GetCursorPos gives the
/// new place at once, the window under it (or the one with the capture) gets WM_MOUSEMOVE in
/// its client coordinates, and an SDL2 window moves the desktop's pointer onto that pixel
/// (its WM_MOUSEMOVE then comes from there).
/// @return TRUE.
ZP_API BOOL WINAPI SetCursorPos(int x, int y);

#define MAPVK_VK_TO_VSC 0
#define MAPVK_VSC_TO_VK 1
#define MAPVK_VK_TO_CHAR 2
#define MAPVK_VSC_TO_VK_EX 3
#define MAPVK_VK_TO_VSC_EX 4
/// Translates between virtual keys, scan codes and characters on the platform's keyboard
/// layout (US), as key messages report them:
///   MAPVK_VK_TO_VSC     the key's set-1 scan code; VK_SHIFT, VK_CONTROL and VK_MENU give
///                       the left key's, an extended key its code without the 0xE0 prefix
///   MAPVK_VK_TO_VSC_EX  the same, with 0xE0 in the high byte for extended keys
///   MAPVK_VSC_TO_VK     the virtual key of a scan code (VK_SHIFT for either shift); the
///                       keypad's keys are the navigation keys they are labelled with
///                       (0x47 is VK_HOME), as before num lock
///   MAPVK_VSC_TO_VK_EX  the same, the sides told apart (VK_LSHIFT, VK_RSHIFT, ...), an
///                       extended key named with the 0xE0 prefix (0xE01D is VK_RCONTROL)
///   MAPVK_VK_TO_CHAR    the character the key types without shift, in the low word:
///                       letters in upper case ('A' for 'A'), '0' for VK_NUMPAD0, ';' for
///                       VK_OEM_1, '\r' for VK_RETURN; there are no dead keys
/// @return 0 where there is no translation, and for another map type.
ZP_API UINT WINAPI MapVirtualKeyA(UINT code, UINT map_type);
#ifndef UNICODE
#define MapVirtualKey MapVirtualKeyA
#endif

/// Sends the mouse to `window` whatever is under the pointer: mouse messages of the host
/// windows go to it, in its client coordinates, until ReleaseCapture or another SetCapture.
/// The window losing the capture gets WM_CAPTURECHANGED (lparam: the window taking it).
/// @return the window that had the capture, or NULL.
ZP_API HWND WINAPI SetCapture(HWND window);
/// The window that has the mouse captured, or NULL.
ZP_API HWND WINAPI GetCapture(void);
/// Gives the capture back (WM_CAPTURECHANGED with lparam NULL to the window that had it).
/// @return TRUE, also when nothing had the capture.
ZP_API BOOL WINAPI ReleaseCapture(void);
/// Keeps the cursor inside `rect` (screen coordinates, cut to the screen); NULL frees it.
/// Cursor positions (GetCursorPos, mouse messages) stay inside it, and an SDL2 window keeps
/// the pointer within the part of it that shows the rectangle.
/// @return TRUE.
ZP_API BOOL WINAPI ClipCursor(const RECT* rect);
/// The rectangle the cursor is kept in: the whole screen while it is free.
/// @return TRUE; FALSE with ERROR_NOACCESS for a null pointer.
ZP_API BOOL WINAPI GetClipCursor(LPRECT rect);

// ---- Waits with window input -------------------------------------------------------------

#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_ALLPOSTMESSAGE 0x0100
#define QS_RAWINPUT 0x0400
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY | QS_RAWINPUT)
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

// Waits for one of the objects (wait_all FALSE) or all of them (TRUE), or for a queued
// message of a kind in wake_mask. Objects are looked at first, in order: WAIT_OBJECT_0 + i,
// or WAIT_ABANDONED_0 + i for a mutex whose owner ended; then queued messages:
// WAIT_OBJECT_0 + count. A message stays reported until it is removed (PeekMessageA with
// PM_REMOVE, GetMessageA). WAIT_TIMEOUT after `milliseconds` (0 polls, INFINITE never ends);
// WAIT_FAILED for a handle that cannot be waited on (ERROR_INVALID_HANDLE) or more than
// MAXIMUM_WAIT_OBJECTS - 1 handles (ERROR_INVALID_PARAMETER).
ZP_API DWORD WINAPI MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles,
                                              BOOL wait_all, DWORD milliseconds,
                                              DWORD wake_mask);

// ---- Window classes ----------------------------------------------------------------------

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040

typedef struct tagWNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASSA, *PWNDCLASSA, *LPWNDCLASSA;
#ifndef UNICODE
typedef WNDCLASSA WNDCLASS;
typedef PWNDCLASSA PWNDCLASS;
typedef LPWNDCLASSA LPWNDCLASS;
#endif

typedef struct tagWNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
} WNDCLASSEXA, *PWNDCLASSEXA, *LPWNDCLASSEXA;
#ifndef UNICODE
typedef WNDCLASSEXA WNDCLASSEX;
typedef PWNDCLASSEXA PWNDCLASSEX;
typedef LPWNDCLASSEXA LPWNDCLASSEX;
#endif

#define MAKEINTATOM(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEA(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
#ifndef UNICODE
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#endif
// Whether a resource name or type is a number made by MAKEINTRESOURCE rather than a string.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

// Class names compare without regard to case. A class name that was never registered is
// accepted by CreateWindowExA too; such a window uses DefWindowProcA.
ZP_API ATOM WINAPI RegisterClassA(const WNDCLASSA* window_class);
#ifndef UNICODE
#define RegisterClass RegisterClassA
#endif
ZP_API ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* window_class);
#ifndef UNICODE
#define RegisterClassEx RegisterClassExA
#endif
ZP_API BOOL WINAPI UnregisterClassA(LPCSTR class_name, HINSTANCE instance);
#ifndef UNICODE
#define UnregisterClass UnregisterClassA
#endif
// With a NULL instance, the system's cursors and icons (IDC_*, IDI_*): shared placeholder
// handles, since the headless host shows none; other names fail with
// ERROR_RESOURCE_NAME_NOT_FOUND. With a module, its RT_GROUP_CURSOR or RT_GROUP_ICON
// resource at the standard size (SM_CXCURSOR, SM_CXICON), as LoadImageA with
// LR_DEFAULTSIZE | LR_SHARED loads it.
ZP_API HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name);
#ifndef UNICODE
#define LoadCursor LoadCursorA
#endif
ZP_API HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name);
#ifndef UNICODE
#define LoadIcon LoadIconA
#endif
ZP_API HCURSOR WINAPI SetCursor(HCURSOR cursor);
/// Raises (show TRUE) or lowers the cursor's display count; the pointer is shown over host
/// windows while the count is 0 or more.
/// @return the new display count, as Win32 does.
ZP_API int WINAPI ShowCursor(BOOL show);

// ---- Windows -----------------------------------------------------------------------------

#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u
#define WS_OVERLAPPEDWINDOW \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_TOPMOST 0x00000008u
#define WS_EX_TOOLWINDOW 0x00000080u
#define WS_EX_WINDOWEDGE 0x00000100u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_APPWINDOW 0x00040000u

#define CW_USEDEFAULT ((int)0x80000000)

typedef struct tagCREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCTA, *LPCREATESTRUCTA;
#ifndef UNICODE
typedef CREATESTRUCTA CREATESTRUCT;
typedef LPCREATESTRUCTA LPCREATESTRUCT;
#endif

// The window procedure gets WM_CREATE (lparam: CREATESTRUCTA*; -1 refuses the window), then
// WM_SIZE (SIZE_RESTORED, the client size) and WM_MOVE (the client area's position); a
// window with WS_VISIBLE is then shown as ShowWindow(SW_SHOW) shows it (WM_SHOWWINDOW and,
// for a top-level window, activation). x, y are screen coordinates, or relative to the
// parent's client area for WS_CHILD. CW_USEDEFAULT places the window at 0, 0 and sizes it
// to the desktop. A negative width or height counts as 0.
ZP_API HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name,
                                   DWORD style, int x, int y, int width, int height,
                                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
#ifndef UNICODE
#define CreateWindowEx CreateWindowExA
#endif
#define CreateWindowA(class_name, window_name, style, x, y, width, height, parent, menu, \
                      instance, param)                                                 \
  CreateWindowExA(0, class_name, window_name, style, x, y, width, height, parent, menu, \
                  instance, param)
#ifndef UNICODE
#define CreateWindow CreateWindowA
#endif
// Destroys the window and its children: an active window first hands activation on (as
// hiding it would), gives up the mouse capture, then gets WM_DESTROY before its children
// do; its timers stop, its DCs are released and its queued messages dropped.
ZP_API BOOL WINAPI DestroyWindow(HWND window);
// The top-level window (hidden ones included, no child windows) of the class (a name, or an
// atom from RegisterClassA; NULL: any) whose title (GetWindowTextA; NULL: any) match, both
// without regard to case; the newest first when several do. NULL when none does; the last
// error is left as it was. The process's own windows are all the desktop has.
ZP_API HWND WINAPI FindWindowA(LPCSTR class_name, LPCSTR window_name);
#ifndef UNICODE
#define FindWindow FindWindowA
#endif
ZP_API BOOL WINAPI IsWindow(HWND window);
ZP_API BOOL WINAPI IsWindowVisible(HWND window);
ZP_API BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
ZP_API BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
ZP_API BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
ZP_API BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
ZP_API BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
ZP_API BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style);
ZP_API BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
// Moves, sizes, shows or hides the window; without SWP_NOACTIVATE a shown top-level window
// is also activated. A new size invalidates the client area by the class style (see
// Painting). A window that moved gets WM_MOVE, one that changed size WM_SIZE, as Windows
// sends them after the change.
ZP_API BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int width,
                                int height, UINT flags);

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#define SW_FORCEMINIMIZE 11
// Returns whether the window was visible before. Sizes do not change (no minimised or
// maximised layout). SW_HIDE hides; every other command shows, and all but SW_MINIMIZE,
// SW_SHOWMINNOACTIVE, SW_SHOWNA and SW_SHOWNOACTIVATE also activate a top-level window.
// A change of visibility sends WM_SHOWWINDOW (wparam TRUE or FALSE) first. SW_MINIMIZE,
// SW_SHOWMINIMIZED and SW_SHOWMINNOACTIVE minimise (IsIconic); SW_MINIMIZE and hiding
// deactivate the window when it was active, activating the next shown top-level window of
// the program or, with none, leaving the program inactive. SW_RESTORE, SW_SHOWNORMAL,
// SW_SHOWNOACTIVATE, SW_SHOWDEFAULT and SW_SHOWMAXIMIZED restore a minimised window; SW_SHOW
// and SW_SHOWNA keep it as it is. Minimising sends WM_SIZE with SIZE_MINIMIZED, restoring
// WM_SIZE with SIZE_RESTORED and the client size. A window shown gets its whole client area invalidated
// (to be erased): WM_PAINT follows.
ZP_API BOOL WINAPI ShowWindow(HWND window, int command);
// Whether the window is minimised (ShowWindow with SW_MINIMIZE, SW_SHOWMINIMIZED or
// SW_SHOWMINNOACTIVE, or the user minimising its SDL2 window).
ZP_API BOOL WINAPI IsIconic(HWND window);

/// Sets the window's title (WM_SETTEXT); an SDL2 window shows it as its caption.
/// @param text NUL-terminated ANSI text; NULL sets an empty title.
/// @return what the window procedure answered WM_SETTEXT (DefWindowProcA: TRUE); FALSE
///         with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text);
/// Copies the title (WM_GETTEXT) into `buffer`, cut to `size` - 1 characters and always
/// NUL-terminated.
/// @return the characters copied, without the NUL; 0 for an empty title, a buffer of no
///         room (size 0 or less) or a window that is not one (ERROR_INVALID_WINDOW_HANDLE).
ZP_API int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size);
/// The title's length in characters (WM_GETTEXTLENGTH); 0 for a window that is not one.
ZP_API int WINAPI GetWindowTextLengthA(HWND window);
#ifndef UNICODE
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#endif

// ---- Painting ----------------------------------------------------------------------------
//
// Each window has an update region (client coordinates, within the client area): the part
// that needs painting. Showing a window puts its whole client area in it, to be erased;
// so does a change of size for a class with CS_HREDRAW (width) or CS_VREDRAW (height), and
// the newly uncovered part otherwise. While a shown window's region is not empty (or it was
// asked for an internal paint), GetMessageA and PeekMessageA make WM_PAINT for it once the
// queue has nothing else.
//
// Window DCs (GetDC, GetWindowDC, BeginPaint) draw on the screen where the window is, as
// GDI does on Windows: the DC's coordinates are the client area's and drawing is clipped to
// the part of the client area that is on the screen. The screen is the primary surface of
// the software DirectDraw (for a flipping chain, the buffer GDI draws on,
// IDirectDraw::FlipToGDISurface's), so what a program draws on its window is in the
// primary's pixels and what it blits to the primary is under the window's DC; without a
// primary surface (or while it is lost), a desktop-sized screen of the desktop's format.
// What a window DC drew is shown in the window (an SDL2 window's pixels) when the DC is
// released (ReleaseDC, EndPaint) and, for a DC still held, when the program next takes a
// message. The DC of BeginPaint covers the whole client area: it is not clipped to the
// update region. A client area that starts above or left of the screen cannot be drawn on:
// its DC draws nowhere.

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;       // the background still needs erasing: WM_ERASEBKGND answered 0
  RECT rcPaint;      // the update region's bounding rectangle, client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

#define RDW_INVALIDATE 0x0001
#define RDW_INTERNALPAINT 0x0002
#define RDW_ERASE 0x0004
#define RDW_VALIDATE 0x0008
#define RDW_NOINTERNALPAINT 0x0010
#define RDW_NOERASE 0x0020
#define RDW_NOCHILDREN 0x0040
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100
#define RDW_ERASENOW 0x0200
#define RDW_FRAME 0x0400
#define RDW_NOFRAME 0x0800

/// Readies the window for painting: takes its update region (validating it), sends
/// WM_ERASEBKGND (wparam the DC) first when the region was to be erased, and fills `paint`.
/// @return the window DC (released by EndPaint); NULL for a window that is not one or a
///         null PAINTSTRUCT.
ZP_API HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
/// Ends painting: releases BeginPaint's DC, which shows what it drew. TRUE.
ZP_API BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);
/// Adds `rect` (client coordinates; NULL: the whole client area) to the update region, to
/// be erased first when `erase` is TRUE. A NULL window invalidates every window (and sends
/// WM_ERASEBKGND to them before returning).
/// @return what the window procedure answered WM_SETTEXT (DefWindowProcA: TRUE); FALSE
///         with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
/// As InvalidateRect, with a region (client coordinates; NULL: the whole client area).
ZP_API BOOL WINAPI InvalidateRgn(HWND window, HRGN region, BOOL erase);
/// Takes `rect` (NULL: everything) out of the update region.
/// @return what the window procedure answered WM_SETTEXT (DefWindowProcA: TRUE); FALSE
///         with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
/// As ValidateRect, with a region.
ZP_API BOOL WINAPI ValidateRgn(HWND window, HRGN region);
/// The update region's bounding rectangle (client coordinates; all zero when empty).
/// @param rect receives it; may be NULL to ask only whether there is one.
/// @param erase TRUE: WM_ERASEBKGND is sent first when the region is not empty and was to
///        be erased.
/// @return whether the update region is not empty.
ZP_API BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
/// Copies the update region into `region` (which must exist).
/// @return NULLREGION, SIMPLEREGION or COMPLEXREGION; ERROR for a window that is not one.
ZP_API int WINAPI GetUpdateRgn(HWND window, HRGN region, BOOL erase);
/// Sends WM_PAINT to the window procedure at once when the update region is not empty (or
/// an internal paint was asked for); nothing otherwise.
/// @return what the window procedure answered WM_SETTEXT (DefWindowProcA: TRUE); FALSE
///         with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API BOOL WINAPI UpdateWindow(HWND window);
/// Invalidates or validates a rectangle or region (`region` wins over `rect`; neither: the
/// whole client area) by the RDW_* flags: RDW_INVALIDATE (with RDW_ERASE to erase),
/// RDW_VALIDATE (with RDW_NOERASE to drop a pending erase), RDW_INTERNALPAINT and
/// RDW_NOINTERNALPAINT, RDW_ERASENOW (WM_ERASEBKGND now) and RDW_UPDATENOW (WM_ERASEBKGND
/// and WM_PAINT now). Child windows take part with RDW_ALLCHILDREN, never with
/// RDW_NOCHILDREN. A NULL window stands for every top-level window. RDW_FRAME and
/// RDW_NOFRAME change nothing: the desktop draws no frames.
/// @return what the window procedure answered WM_SETTEXT (DefWindowProcA: TRUE); FALSE
///         with ERROR_INVALID_WINDOW_HANDLE for a window that is not one.
ZP_API BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
/// A DC that draws on the window's client area (see above); NULL window: the whole screen.
/// @return the DC, released by ReleaseDC; NULL for a window that is not one.
ZP_API HDC WINAPI GetDC(HWND window);
/// The same as GetDC: the desktop draws no frames, so the window is its client area.
ZP_API HDC WINAPI GetWindowDC(HWND window);
/// Gives back a DC of GetDC or GetWindowDC, showing what it drew.
/// @return 1 when released; 0 for a DC that is not a window DC.
ZP_API int WINAPI ReleaseDC(HWND window, HDC dc);

// ---- System colours ------------------------------------------------------------------------

#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24

/// The desktop's colour for a display element, from the classic grey scheme of the
/// systems of the era (COLOR_WINDOW white, COLOR_BTNFACE 0xC0C0C0, COLOR_BACKGROUND
/// 0x808000 teal, ...). 0 for an index out of range.
ZP_API DWORD WINAPI GetSysColor(int index);
/// A solid brush of GetSysColor(index), owned by the desktop (DeleteObject need not be
/// called). NULL for an index out of range. A class's hbrBackground may also be the
/// index + 1 itself, cast to HBRUSH, as Win32 allows.
ZP_API HBRUSH WINAPI GetSysColorBrush(int index);

#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_USERDATA (-21)
ZP_API LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index);
#ifndef UNICODE
#define GetWindowLongPtr GetWindowLongPtrA
#endif
ZP_API LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
#ifndef UNICODE
#define SetWindowLongPtr SetWindowLongPtrA
#endif
ZP_API LONG WINAPI GetWindowLongA(HWND window, int index);
#ifndef UNICODE
#define GetWindowLong GetWindowLongA
#endif
ZP_API LONG WINAPI SetWindowLongA(HWND window, int index, LONG value);
#ifndef UNICODE
#define SetWindowLong SetWindowLongA
#endif

// ---- Activation and focus ----------------------------------------------------------------

// The platform records one foreground, one active and one focus window for the process; the
// desktop's other programs are not windows here. Activation sends what Win32 sends, in its
// order, to the window procedures before the call returns:
//
//   the program becomes active (its first window is shown, or the user switches to it):
//     WM_ACTIVATEAPP (TRUE, lparam 0) to each top-level window, WM_NCACTIVATE (TRUE),
//     WM_ACTIVATE (WA_ACTIVE, or WA_CLICKACTIVE when a click in an SDL2 window did it;
//     lparam the window deactivated, here NULL), then WM_SETFOCUS (wparam the window that
//     had the focus) from DefWindowProcA's handling of WM_ACTIVATE
//   another of its windows becomes active: WM_NCACTIVATE (FALSE) and WM_ACTIVATE
//     (WA_INACTIVE, lparam the new window) to the old one, WM_NCACTIVATE (TRUE) and
//     WM_ACTIVATE (WA_ACTIVE, lparam the old window) to the new one, then WM_KILLFOCUS and
//     WM_SETFOCUS
//   the program stops being active (the user switches away, its active window is
//     minimised, or hidden or destroyed with no other shown window to take over):
//     WM_NCACTIVATE (FALSE), WM_ACTIVATE (WA_INACTIVE, lparam NULL), WM_ACTIVATEAPP (FALSE,
//     lparam 0) to each top-level window, WM_KILLFOCUS (wparam NULL)
//
// WM_ACTIVATE's high word of wparam is nonzero while the window is minimised. Switches the
// user makes in SDL2 windows (another program takes the keyboard focus, the window is
// minimised or restored, a click brings it back) are sent when the program next takes a
// message (PeekMessageA, GetMessageA), as Win32 delivers messages sent from elsewhere. A
// program in exclusive mode gives the display back when it stops being active and gets it
// again before its WM_ACTIVATEAPP (TRUE) (ddraw.h).
//
// SetForegroundWindow and SetActiveWindow activate the window (its top-level window);
// SetFocus focuses it, activating its top-level window first (NULL clears the focus).
// SetActiveWindow and SetFocus return the previous window. A handle that is not a window
// fails with ERROR_INVALID_WINDOW_HANDLE and changes nothing. Activating the active window,
// or focusing the focus, sends nothing.
ZP_API BOOL WINAPI SetForegroundWindow(HWND window);
ZP_API HWND WINAPI SetActiveWindow(HWND window);
ZP_API HWND WINAPI SetFocus(HWND window);
ZP_API HWND WINAPI GetForegroundWindow(void);
ZP_API HWND WINAPI GetActiveWindow(void);
ZP_API HWND WINAPI GetFocus(void);

// ---- Screen ------------------------------------------------------------------------------

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CXSMICON 49
#define SM_CYSMICON 50
// SM_CXSCREEN and SM_CYSCREEN give the screen's size: the display mode an exclusive-mode
// program set, else the desktop of the simulated machine (control.h); icons and cursors are
// 32 x 32, small icons 16 x 16; every other metric is 0.
ZP_API int WINAPI GetSystemMetrics(int index);

// ---- Resources: types, strings, bitmaps, icons and cursors -------------------------------

#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_FONTDIR MAKEINTRESOURCEA(7)
#define RT_FONT MAKEINTRESOURCEA(8)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_MESSAGETABLE MAKEINTRESOURCEA(11)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
#define RT_ANICURSOR MAKEINTRESOURCEA(21)
#define RT_ANIICON MAKEINTRESOURCEA(22)
#define RT_HTML MAKEINTRESOURCEA(23)
#define RT_MANIFEST MAKEINTRESOURCEA(24)

// String `id` of the module's string table, converted to the ANSI code page, copied into
// `buffer` and terminated: at most `buffer_size` - 1 characters, a longer string being cut.
// Returns the characters copied, not counting the terminator; 0 when there is no such
// string (ERROR_RESOURCE_NAME_NOT_FOUND) or for a null buffer or a size below 1
// (ERROR_INVALID_PARAMETER; the buffer is then left as it is).
ZP_API int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int buffer_size);
#ifndef UNICODE
#define LoadString LoadStringA
#endif

// The module's RT_BITMAP resource as a bitmap compatible with the display (the desktop's
// depth, or the exclusive mode's while one is set). NULL for a NULL instance (the system's
// bitmaps are not provided) and when the resource is missing or not a bitmap.
ZP_API HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name);
#ifndef UNICODE
#define LoadBitmap LoadBitmapA
#endif

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2

#define LR_DEFAULTCOLOR 0x00000000u
#define LR_MONOCHROME 0x00000001u
#define LR_COLOR 0x00000002u
#define LR_LOADFROMFILE 0x00000010u
#define LR_LOADTRANSPARENT 0x00000020u
#define LR_DEFAULTSIZE 0x00000040u
#define LR_VGACOLOR 0x00000080u
#define LR_LOADMAP3DCOLORS 0x00001000u
#define LR_CREATEDIBSECTION 0x00002000u
#define LR_SHARED 0x00008000u

// A bitmap, icon or cursor from the module's resources, or with LR_LOADFROMFILE from the
// file `name` (a .bmp, .ico or .cur file; the instance is not used). Sizes: cx and cy give
// the size to load at, the image being stretched with nearest sampling when it has
// another; 0 takes the image's own size, or with LR_DEFAULTSIZE the system's icon or
// cursor size (SM_CXICON, SM_CXCURSOR; bitmaps keep their own). Icons and cursors take the
// image of their group nearest that size, the deepest of those.
//   IMAGE_BITMAP   a bitmap compatible with the display, or with LR_CREATEDIBSECTION a DIB
//                  section of the image's own depth and colour table (bitfield images are
//                  kept as 16 or 32-bit DIB sections); LR_MONOCHROME gives a 1-bit bitmap.
//   IMAGE_ICON, IMAGE_CURSOR   an HICON or HCURSOR (DestroyIcon, DestroyCursor).
// LR_SHARED hands out one handle per resource and size, never destroyed (loading from a
// file is never shared). LR_LOADTRANSPARENT, LR_LOADMAP3DCOLORS and LR_VGACOLOR are
// accepted and change nothing. Failures: NULL with ERROR_RESOURCE_*_NOT_FOUND, the file
// calls' errors (ERROR_FILE_NOT_FOUND, ...), ERROR_INVALID_DATA for a file or resource that
// is not a readable image of the kind, ERROR_INVALID_PARAMETER for another type, and
// ERROR_NOT_ENOUGH_MEMORY.
ZP_API HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy,
                                UINT flags);
#ifndef UNICODE
#define LoadImage LoadImageA
#endif

// Frees an icon or cursor from LoadImageA; shared ones (LR_SHARED, LoadIconA, LoadCursorA)
// stay and the call still succeeds.
ZP_API BOOL WINAPI DestroyIcon(HICON icon);
ZP_API BOOL WINAPI DestroyCursor(HCURSOR cursor);

// ---- Rectangles ----------------------------------------------------------------------------
//
// A rectangle holds the points left <= x < right, top <= y < bottom: it is empty when
// right <= left or bottom <= top. The coordinates are 32-bit and wrap as Win32's do. Every
// call answers FALSE for a NULL rectangle and changes nothing then; none sets the last error.

ZP_API BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
// All four coordinates 0.
ZP_API BOOL WINAPI SetRectEmpty(LPRECT rect);
ZP_API BOOL WINAPI CopyRect(LPRECT destination, const RECT* source);
// Moves the rectangle by dx across and dy down.
ZP_API BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
// Widens it by dx on the left and on the right, by dy at the top and at the bottom
// (negative values narrow it).
ZP_API BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
// The rectangle both cover. When they share no point (an empty one shares none), the
// destination is made empty (all 0) and the result is FALSE.
ZP_API BOOL WINAPI IntersectRect(LPRECT destination, const RECT* first, const RECT* second);
// The smallest rectangle that holds both; an empty one adds nothing. Both empty: the
// destination is made empty (all 0) and the result is FALSE.
ZP_API BOOL WINAPI UnionRect(LPRECT destination, const RECT* first, const RECT* second);
// The bounding rectangle of `first` without `second`: `first` itself, except where
// `second` covers the whole of its width (or height) from one edge, which cuts that part
// away. FALSE when nothing is left, the destination then all 0: (10, 10, 100, 100) less
// (50, 10, 150, 150) is (10, 10, 50, 100), less (50, 50, 150, 150) stays whole.
ZP_API BOOL WINAPI SubtractRect(LPRECT destination, const RECT* first, const RECT* second);
// Whether all four coordinates are the same (FALSE when either is NULL).
ZP_API BOOL WINAPI EqualRect(const RECT* first, const RECT* second);
// TRUE for an empty rectangle, and for NULL.
ZP_API BOOL WINAPI IsRectEmpty(const RECT* rect);
ZP_API BOOL WINAPI PtInRect(const RECT* rect, POINT point);

// ---- Filling -------------------------------------------------------------------------------

// Fills the rectangle (its right and bottom edges left out) with the brush, without the
// DC's pen; a NULL_BRUSH fills nothing. The brush may be a system colour's COLOR_* index + 1
// ((HBRUSH)(COLOR_WINDOW + 1)), as Win32 allows. FALSE for a DC or brush that is not one.
ZP_API int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);

// ---- Text: case and layout -----------------------------------------------------------------

// Upper or lower case in the machine's ANSI code page (GetACP): a letter changes where the
// code page has its other case as one byte (1252's "é" and "É", "ÿ" and "Ÿ"; "ß" stays),
// and the two bytes of a double-byte character (Shift-JIS, GBK, Big5, ...) stay as they are.
// A `text` whose high-order bits are zero is one character in its low byte, and the
// result is that character changed (CharUpperA((LPSTR)'a') is (LPSTR)'A'); otherwise the
// NUL-terminated string is changed in place and returned.
ZP_API LPSTR WINAPI CharUpperA(LPSTR text);
ZP_API LPSTR WINAPI CharLowerA(LPSTR text);
// The same for `length` bytes (NULs among them included); returns how many were looked at.
ZP_API DWORD WINAPI CharUpperBuffA(LPSTR text, DWORD length);
ZP_API DWORD WINAPI CharLowerBuffA(LPSTR text, DWORD length);
#ifndef UNICODE
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define CharUpperBuff CharUpperBuffA
#define CharLowerBuff CharLowerBuffA
#endif

#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000

// Draws text in `rect` with the DC's font, text colour, background mode and background
// colour (each line as ExtTextOutA draws it, from its top-left corner whatever the DC's text
// alignment), clipped to the rectangle unless DT_NOCLIP.
//   lines       "\r\n", "\r" and "\n" start a new line, except with DT_SINGLELINE; with
//               DT_WORDBREAK a line that would pass the right edge breaks at the last blank
//               that lets it fit (the blanks there are dropped) or between double-byte
//               characters; a word wider than the rectangle keeps a line of its own. Lines
//               are tmHeight apart (with tmExternalLeading for DT_EXTERNALLEADING).
//   across      DT_LEFT, DT_CENTER (half the room left over on each side, rounded toward
//               the left edge) or DT_RIGHT, for each line
//   down        from the top; with DT_SINGLELINE also DT_VCENTER or DT_BOTTOM
//   prefixes    '&' is not drawn and underlines the character after it ("&&" draws one
//               '&'), unless DT_NOPREFIX
//   DT_CALCRECT draws nothing: `rect` keeps its top-left corner and gets the size of the
//               text as it would be drawn (its widest line, every line), lines broken at
//               the rectangle's width with DT_WORDBREAK
// `length` -1 takes the text up to its NUL. Every text has one line at least, so "" is one
// empty line. DT_EXPANDTABS, DT_TABSTOP and DT_INTERNAL change nothing: a tab is drawn as
// the font draws it.
// @return the height of the text; with DT_SINGLELINE and DT_VCENTER or DT_BOTTOM, from the
//         rectangle's top to the bottom of the text. 0 for a DC that is not one, a NULL
//         rectangle or text, or a length below -1.
ZP_API int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format);
#ifndef UNICODE
#define DrawText DrawTextA
#endif

// ---- Formatted text ----------------------------------------------------------------------

// Win32's own small printf: %[-][#][0][width][.precision]type with the types c, C, d, i, u,
// x, X, s, S and p, the prefixes h (hd, hu, hc, hs: narrow), l (ld, li, lu, lx, lX, lc, ls:
// long, or wide text converted to the ANSI code page) and I (Ix, IX: pointer-sized hex).
// '#' puts 0x or 0X before hexadecimal numbers; '-' justifies left, padding with blanks
// (whatever '0' asks); a number's precision is its least count of
// digits, a string's its largest count of characters; a NULL string prints "(null)" and a
// character argument of 0 prints nothing. There is no floating point: a type the function
// does not know (%f, %e, ...) prints its letter and takes no argument. The output is
// bounded as Win32 bounds it, at 1024 bytes: at most 1023 characters and the NUL; the
// result is the count of characters stored, without the NUL.
ZP_API int WINAPI wvsprintfA(LPSTR output, LPCSTR format, va_list arguments);
ZP_API int WINAPIV wsprintfA(LPSTR output, LPCSTR format, ...);
#ifndef UNICODE
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA
#endif

#ifdef __cplusplus
}
#endif
