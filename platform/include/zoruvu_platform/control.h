/// @file
/// Machine control for the software platform.
///
/// Tests, and hosts that want to simulate a particular machine, use these calls to choose the
/// display the software DirectDraw emulates, to make chosen Win32 operations fail, to lose
/// surfaces, to feed window input and to read what message boxes showed. Nothing here is part
/// of Win32; production code never needs it. Every setting starts at the default described
/// beside it, and zp_reset() puts all of them back.
#pragma once

#include "wintypes.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- The emulated display ----------------------------------------------------------------

// Bits for ZpDisplayConfig::accepted_depths.
#define ZP_DEPTH_8 0x1u    ///< ZpDisplayConfig::accepted_depths: 8 bits per pixel, palettised
#define ZP_DEPTH_16 0x2u   ///< ZpDisplayConfig::accepted_depths: 16 bits per pixel
#define ZP_DEPTH_24 0x4u   ///< ZpDisplayConfig::accepted_depths: 24 bits per pixel
#define ZP_DEPTH_32 0x8u   ///< ZpDisplayConfig::accepted_depths: 32 bits per pixel
#define ZP_DEPTH_ALL 0xFu  ///< ZpDisplayConfig::accepted_depths: every depth

/// The display the software DirectDraw emulates. Read it with zp_get_display_config, change
/// fields and apply it with zp_set_display_config.
typedef struct ZpDisplayConfig {
  DWORD accepted_depths;     ///< depths SetDisplayMode accepts (ZP_DEPTH_*); default ZP_DEPTH_ALL
  BOOL rgb555;               ///< 16-bit modes are 5-5-5 instead of 5-6-5; default FALSE
  ULONGLONG video_memory;    ///< bytes of video memory; default 64 MiB
  DWORD desktop_width;       ///< width of the desktop mode shown before and after exclusive
                             ///< mode; default 1024
  DWORD desktop_height;      ///< its height; default 768
  DWORD desktop_depth;       ///< its bits per pixel; default 32
  int logpixels_x;           ///< GetDeviceCaps(LOGPIXELSX); default 96
  int logpixels_y;           ///< GetDeviceCaps(LOGPIXELSY); default 96
  UINT ansi_code_page;       ///< code page of DEFAULT_CHARSET text and MessageBoxA; default 1252
  DWORD max_surface_width;   ///< the widest surface (and display mode) the display makes;
                             ///< default 8192, values above 16384 count as 16384. Wider
                             ///< requests fail with DDERR_TOOBIGWIDTH before any memory is
                             ///< taken.
  DWORD max_surface_height;  ///< the tallest, as max_surface_width (DDERR_TOOBIGHEIGHT)
} ZpDisplayConfig;

/// Fills *config with the current settings.
ZP_API void zp_get_display_config(ZpDisplayConfig* config);
/// Applies *config. Existing surfaces keep their formats; new devices and modes use it.
ZP_API void zp_set_display_config(const ZpDisplayConfig* config);

/// Puts every setting of this header back to its default and clears pending faults and
/// recorded message boxes and input.
ZP_API void zp_reset(void);

// ---- Faults on demand --------------------------------------------------------------------

/// The platform operations that can be made to fail (zp_fail_next) and whose calls are
/// counted (zp_call_count), each named after its Win32 call.
typedef enum ZpOperation {
  ZP_OP_DIRECTDRAW_CREATE,
  ZP_OP_SET_COOPERATIVE_LEVEL,
  ZP_OP_SET_DISPLAY_MODE,
  ZP_OP_CREATE_SURFACE,
  ZP_OP_CREATE_CLIPPER,
  ZP_OP_GET_ATTACHED_SURFACE,
  ZP_OP_LOCK,
  ZP_OP_GET_DC,
  ZP_OP_BLT,
  ZP_OP_BLT_FAST,
  ZP_OP_FLIP,
  ZP_OP_RESTORE,
  ZP_OP_SET_CLIPPER,
  ZP_OP_SET_HWND,
  ZP_OP_GET_CAPS,
  ZP_OP_HEAP_CREATE,
  ZP_OP_HEAP_ALLOC,
  ZP_OP_TLS_ALLOC,
  ZP_OP_CREATE_FILE,
  ZP_OP_READ_FILE,
  ZP_OP_WRITE_FILE,
  ZP_OP_GLOBAL_ALLOC,
  ZP_OP_CREATE_DIB_SECTION,
  ZP_OP_CREATE_FONT,
  ZP_OP_OLE_LOAD_PICTURE,
  ZP_OP_CREATE_STREAM_ON_HGLOBAL,
  ZP_OP_COUNT
} ZpOperation;

/// The next `count` calls of `op` fail, after `skip` calls that succeed normally. A failing
/// call returns the result its Win32 counterpart gives when it fails (for DirectDraw calls the
/// HRESULT documented for that call: DDERR_OUTOFVIDEOMEMORY for CreateSurface in video memory,
/// DDERR_SURFACEBUSY for Lock and GetDC, DDERR_GENERIC otherwise; NULL or FALSE for the kernel;
/// E_OUTOFMEMORY for OleLoadPicture and CreateStreamOnHGlobal).
ZP_API void zp_fail_next(ZpOperation op, int skip, int count);
/// Cancels pending faults of `op`.
ZP_API void zp_clear_faults(ZpOperation op);
/// Switches call counting on (non-zero) or off. Counting is off at start and after zp_reset,
/// so that a program that never asks pays nothing per call; zp_fail_next switches it on too.
ZP_API void zp_count_calls(int on);
/// How many times `op` has been called while counting was on since the last zp_reset
/// (failed calls included).
ZP_API long zp_call_count(ZpOperation op);

// ---- Surface loss ------------------------------------------------------------------------

/// Every surface of every device that lives in video memory (the primary and its flip chain
/// included) becomes lost, as after another program took the display.
ZP_API void zp_lose_video_surfaces(void);

// ---- Window input and time ---------------------------------------------------------------

/// Queues one input message for the window; MsgWaitForMultipleObjects with QS_ALLINPUT
/// reports it until the host takes it with PeekMessageA(PM_REMOVE).
ZP_API void zp_post_input(HWND window);
/// How many queued input messages the window has.
ZP_API int zp_pending_input(HWND window);
/// Queues a key going down or up in `window` as real keyboard input does: GetAsyncKeyState
/// follows at once, GetKeyState and GetKeyboardState as the message leaves the queue. The
/// message is WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP for F10 and for keys while
/// Alt (VK_MENU, VK_LMENU or VK_RMENU, put down this way) is held without Ctrl; its lparam
/// carries the repeat count 1, the Alt bit (29), the previous state (30) and the transition
/// (31). Nothing happens for a window that is not one or a key out of 1..254.
ZP_API void zp_post_key(HWND window, int virtual_key, BOOL down);

// ---- The user at the desktop -------------------------------------------------------------
//
// What a user does to the program's windows from outside the program, as it happens in a
// real window: each is handed to the program (its messages sent to the window procedures)
// when it next takes a message, first of anything else.

/// The user switches to another program: the program stops being active.
ZP_API void zp_user_switches_away(void);
/// The user switches to `window` (a click in it when `click`: WA_CLICKACTIVE).
ZP_API void zp_user_activates(HWND window, BOOL click);
/// The user presses the window's close button: WM_SYSCOMMAND with SC_CLOSE.
ZP_API void zp_user_closes(HWND window);
/// The desktop was idle for its screen saver's time: WM_SYSCOMMAND with SC_SCREENSAVE is sent
/// to the foreground window now, and the saver starts if that reaches DefWindowProcA.
/// @return whether the screen saver started.
ZP_API BOOL zp_screen_saver_due(void);
/// How many times the screen saver started since zp_reset.
ZP_API long zp_screen_saver_starts(void);

// ---- Host windows ------------------------------------------------------------------------

/// How host windows are shown.
typedef enum ZpWindowBackend {
  ZP_WINDOW_HEADLESS,  ///< windows are records only; the default
  ZP_WINDOW_SDL2       ///< windows created from now on are also shown as SDL2 windows
} ZpWindowBackend;

/// Chooses how windows created from now on are shown. Returns FALSE (and keeps the current
/// choice) when the backend is not built in. An SDL2 window that cannot be opened (no
/// display) stays headless. zp_reset goes back to ZP_WINDOW_HEADLESS.
///
/// A program that cannot call this (one ported without source changes) is given the choice
/// by its environment, read once as the platform is loaded:
/// @code
///   ZORUVU_WINDOW=sdl            SDL2 windows (ZORUVU_WINDOW=headless, or unset: headless)
///   ZORUVU_WINDOW_SCALE=N        ZpWindowConfig::window_scale, 1 to 16
///   ZORUVU_WINDOW_SCALING=rule   ZpWindowConfig::scaling: auto, integer or aspect
/// @endcode
/// A value that makes no sense is reported on standard error and ignored. zp_reset puts the
/// built-in defaults back, not the environment's.
ZP_API BOOL zp_set_window_backend(ZpWindowBackend backend);
/// Frames presented to the window since it was created or zp_reset; NULL counts the frames
/// presented without a window.
ZP_API long zp_presented_frames(HWND window);
/// Whether the window is shown in a real SDL2 window on the desktop: FALSE for a headless
/// window (the default backend, no display to open one on) and for a handle that is not a
/// window. A host that opened a window for the user to look at can tell it from this.
ZP_API BOOL zp_window_shown(HWND window);

/// How a game's display fills a window or the screen. Every rule samples the nearest pixel,
/// keeps the display's aspect and centres it on black borders.
typedef enum ZpScaling {
  ZP_SCALE_AUTO,     ///< ZP_SCALE_INTEGER when a whole multiple of 2 or more fits, else
                     ///< ZP_SCALE_ASPECT; the default
  ZP_SCALE_INTEGER,  ///< the largest whole multiple that fits (ZP_SCALE_ASPECT when not even
                     ///< 1 fits)
  ZP_SCALE_ASPECT    ///< the largest scale that fits, whole or not
} ZpScaling;

/// Which SDL2 renderer shows the windows.
typedef enum ZpRenderer {
  ZP_RENDERER_AUTO,     ///< the machine's GPU renderer, SDL2's software renderer without one
  ZP_RENDERER_SOFTWARE  ///< always SDL2's software renderer
} ZpRenderer;

/// How SDL2 windows show the game. Exclusive mode shows the display full screen (a window
/// covering the desktop) by `scaling`; windowed, the client area is shown `window_scale`
/// times its size in the screen's pixels (a HiDPI desktop does not scale it again), and
/// when the user resizes the window the client area fills it by `scaling`. The game's
/// coordinates never change: mouse positions are mapped back through the scale and the
/// borders.
typedef struct ZpWindowConfig {
  ZpScaling scaling;    ///< default ZP_SCALE_AUTO
  int window_scale;     ///< 1 to 16; default 1
  BOOL vsync;           ///< presents wait for the screen's refresh where the renderer can;
                        ///< default FALSE
  ZpRenderer renderer;  ///< default ZP_RENDERER_AUTO
} ZpWindowConfig;

/// Fills *config with the current window settings; does nothing for a null pointer.
ZP_API void zp_get_window_config(ZpWindowConfig* config);
/// Applies *config: `scaling` from the next presented frame on, the rest to windows created
/// from now on. Returns FALSE, and changes nothing, for a null pointer or a value out of
/// range. zp_reset puts the defaults back.
ZP_API BOOL zp_set_window_config(const ZpWindowConfig* config);

// ---- Virtual joysticks -------------------------------------------------------------------

/// @name Game controller inputs
/// A game controller's inputs, for zp_set_virtual_joystick_axis and _button (mmsystem.h says
/// how joyGetPosEx reports them). Sticks run from -32768 to 32767 (down and right positive),
/// triggers from 0 to 32767.
/// @{
#define ZP_PAD_AXIS_LEFTX 0  ///< axis: left stick, across
#define ZP_PAD_AXIS_LEFTY 1  ///< axis: left stick, down
#define ZP_PAD_AXIS_RIGHTX 2  ///< axis: right stick, across
#define ZP_PAD_AXIS_RIGHTY 3  ///< axis: right stick, down
#define ZP_PAD_AXIS_TRIGGERLEFT 4  ///< axis: left trigger
#define ZP_PAD_AXIS_TRIGGERRIGHT 5  ///< axis: right trigger
#define ZP_PAD_BUTTON_A 0  ///< button: A (bottom face)
#define ZP_PAD_BUTTON_B 1  ///< button: B (right face)
#define ZP_PAD_BUTTON_X 2  ///< button: X (left face)
#define ZP_PAD_BUTTON_Y 3  ///< button: Y (top face)
#define ZP_PAD_BUTTON_BACK 4  ///< button: back
#define ZP_PAD_BUTTON_GUIDE 5  ///< button: guide
#define ZP_PAD_BUTTON_START 6  ///< button: start
#define ZP_PAD_BUTTON_LEFTSTICK 7  ///< button: left stick pressed
#define ZP_PAD_BUTTON_RIGHTSTICK 8  ///< button: right stick pressed
#define ZP_PAD_BUTTON_LEFTSHOULDER 9  ///< button: left shoulder
#define ZP_PAD_BUTTON_RIGHTSHOULDER 10  ///< button: right shoulder
#define ZP_PAD_BUTTON_DPAD_UP 11  ///< button: d-pad up
#define ZP_PAD_BUTTON_DPAD_DOWN 12  ///< button: d-pad down
#define ZP_PAD_BUTTON_DPAD_LEFT 13  ///< button: d-pad left
#define ZP_PAD_BUTTON_DPAD_RIGHT 14  ///< button: d-pad right
/// @}

/// @name Joystick hat directions
/// A plain joystick's hat, for zp_set_virtual_joystick_hat: any combination of these.
/// @{
#define ZP_HAT_CENTERED 0x00  ///< hat: centered
#define ZP_HAT_UP 0x01  ///< hat: up
#define ZP_HAT_RIGHT 0x02  ///< hat: right
#define ZP_HAT_DOWN 0x04  ///< hat: down
#define ZP_HAT_LEFT 0x08  ///< hat: left
/// @}

/// A device to plug in without hardware: SDL2's virtual joysticks, so the joystick calls
/// take the same path as for a real device.
typedef struct ZpVirtualJoystick {
  BOOL game_controller;  ///< TRUE: a game controller with the ZP_PAD_* inputs
  int axes;              ///< a plain joystick's axes (the first 6 are reported); ignored
                         ///< for a game controller, as are buttons and hats
  int buttons;           ///< a plain joystick's buttons (the first 32 are reported)
  int hats;              ///< a plain joystick's hats (the first is reported)
  WORD vendor;           ///< USB vendor id, reported as JOYCAPS wMid
  WORD product;          ///< USB product id, reported as JOYCAPS wPid
  const char* name;      ///< reported as JOYCAPS szPname; NULL for a default
} ZpVirtualJoystick;

/// Plugs in a virtual joystick; the next joystick call finds it, as a real device plugged
/// in. Returns a handle for the calls below, or 0 when the build has no SDL2 or SDL2 has
/// no virtual joysticks. zp_reset unplugs every virtual joystick.
ZP_API int zp_attach_virtual_joystick(const ZpVirtualJoystick* joystick);
/// Moves an axis of a virtual joystick; the joystick calls see it from their next call on.
/// FALSE for a handle or an axis the device lacks.
ZP_API BOOL zp_set_virtual_joystick_axis(int joystick, int axis, SHORT value);
/// Presses (TRUE) or releases a button, as zp_set_virtual_joystick_axis moves an axis.
ZP_API BOOL zp_set_virtual_joystick_button(int joystick, int button, BOOL down);
/// Points a hat (ZP_HAT_* directions), as zp_set_virtual_joystick_axis moves an axis.
ZP_API BOOL zp_set_virtual_joystick_hat(int joystick, int hat, BYTE directions);
/// Unplugs the virtual joystick; FALSE for a handle that is not plugged in.
ZP_API BOOL zp_detach_virtual_joystick(int joystick);

// ---- Failures that say why ---------------------------------------------------------------

/// The name of an HRESULT of DirectDraw, COM or OLE ("DDERR_INVALIDRECT", "E_OUTOFMEMORY",
/// "CTL_E_INVALIDPICTURE"; DirectDraw's aliases of COM codes go by the COM name, so
/// DDERR_INVALIDPARAMS is "E_INVALIDARG"), or NULL for one the platform does not know.
/// FormatMessageA with FORMAT_MESSAGE_FROM_SYSTEM gives its text.
ZP_API const char* zp_hresult_name(HRESULT result);

/// What a result of vek_ModeExclusive or vek_ModeNormal means (0 ready, 1 to 6 the step
/// that failed, as the library documents them), or NULL for another value.
ZP_API const char* zp_mode_result_text(int code);

/// A mode call's result and its reason as one line into `text` (cut to `size` bytes, NUL
/// included): the result's meaning, then the HRESULT the library left in GetLastError, its
/// text, and the platform's note on that refusal when it made one, for example
/// "3: none of the depths of DisplayMode_BPPOrder was accepted (DDERR_INVALIDMODE: 100000 x
/// 480 is wider than the widest mode of this display, 8192 pixels)". Returns `text`.
ZP_API char* zp_describe_mode_result(int code, char* text, size_t size);

/// The platform's own words on its last refused DirectDraw call on this thread, where it
/// knows more than the HRESULT says (a size beyond what the display makes, a depth it does
/// not offer, video memory that ran out); *result, when given, receives that call's
/// HRESULT. "" and S_OK before any such refusal.
ZP_API const char* zp_last_refusal(HRESULT* result);

/// Writes every failing platform call of the traced set (the kernel's file, memory, TLS and
/// profile calls, the USER window calls, the DirectDraw objects' methods, DirectDrawCreate,
/// the OLE picture calls) to standard error with its arguments and its result, as
/// "zoruvu trace: CreateFileA("hero.bmp", ...) -> ERROR_FILE_NOT_FOUND (2)". Off by
/// default; on from the start when the environment variable ZORUVU_TRACE is set to anything
/// but "" or "0", and zp_reset goes back to that. DirectDraw objects made while the trace
/// is off stay untraced.
ZP_API void zp_set_trace(BOOL on);

// ---- Message boxes -----------------------------------------------------------------------

/// How many message boxes were recorded since the last zp_reset. MessageBoxA writes its
/// caption and text to standard error and records them here, converted to UTF-8 from the
/// ANSI code page, with the style flags it was given.
ZP_API int zp_message_box_count(void);
/// Copies the recorded caption and text of box `index` (0 = first) as NUL-terminated UTF-8;
/// returns FALSE when there is no such box.
ZP_API BOOL zp_message_box(int index, char* caption, size_t caption_size, char* text,
                           size_t text_size, UINT* style);

// ---- Modules and threads -----------------------------------------------------------------

/// Entry point of a module, as DllMain.
typedef BOOL (*ZpModuleEntry)(HINSTANCE instance, DWORD reason, LPVOID reserved);
/// Registers a module whose entry is called with DLL_THREAD_DETACH on a thread that ends
/// after it used TlsSetValue or TlsGetValue, and with DLL_THREAD_ATTACH and
/// DLL_THREAD_DETACH on each thread of CreateThread, at its start and its end. Returns FALSE
/// when too many are registered.
ZP_API BOOL zp_register_module(HINSTANCE instance, ZpModuleEntry entry);
/// Forgets the module registered with `instance`; its entry is no longer called.
ZP_API void zp_unregister_module(HINSTANCE instance);

#ifdef __cplusplus
}
#endif
