// Creating, destroying, placing and showing host windows, and their titles.
#include <algorithm>

#include "kernel/machine.h"
#include "window/activation.h"
#include "window/capture.h"
#include "window/message_sources.h"
#include "window/painting.h"
#include "window/sdl_window.h"
#include "window/window_backend.h"
#include "window/window_classes.h"
#include "window/termination.h"
#include "window/window_dc.h"
#include "window/window_screen.h"
#include "window/window_table.h"
#include "kernel/trace.h"

namespace zp {
namespace {

// Fills in CW_USEDEFAULT and negative sizes.
void settle_placement(WindowRecord& record, int x, int y, int width, int height) {
  const ZpDisplayConfig config = machine_config();
  // A default x stands for both coordinates: the y passed with it is ignored.
  if (x == CW_USEDEFAULT) x = y = 0;
  // A default width likewise replaces the height too: on a desktop of 800 by 600, CW_USEDEFAULT
  // with a height of 50 gives 800 by 600.
  if (width == CW_USEDEFAULT) {
    width = static_cast<int>(config.desktop_width);
    height = static_cast<int>(config.desktop_height);
  }
  record.x = x;
  record.y = y;
  record.width = std::max(width, 0);
  record.height = std::max(height, 0);
}

// Runs `read` on the window's record with the window mutex held and returns its result. For an
// unknown handle it sets ERROR_INVALID_WINDOW_HANDLE and returns an empty value of the same type:
// FALSE, 0, or a struct whose `found` is false. The mutex is not recursive, so `read` must not
// send a message or call anything that locks it again, such as IsWindow.
template <class Read>
auto with_window(HWND window, Read read) -> decltype(read(*static_cast<WindowRecord*>(nullptr))) {
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return {};
  }
  return read(*record);
}

// Gives the window up: it stops being active, its WM_DESTROY comes before its children's
// (which may still be used while it is handled), then everything it held goes.
void destroy_tree(HWND window) {
  window_leaving(window);
  release_capture_of(window);
  // No lock is held here, since the procedure may call back into the window functions.
  if (WNDPROC procedure = window_procedure(window)) procedure(window, WM_DESTROY, 0, 0);
  // The children are listed after WM_DESTROY, so that those the handler destroyed or added are
  // counted right. The list is a copy, because each recursive call takes the lock and removes
  // records.
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    children = child_windows(window);
  }
  for (HWND child : children) destroy_tree(child);
  kill_window_timers(window);
  forget_update_region(window);
  close_window_dcs_of(window);
  forget_activation(window);
  drop_queued_messages(window);
  std::lock_guard<std::mutex> lock(window_mutex());
  // Procedures have run since the handle was checked, so the record may be gone by now.
  WindowRecord* record = find_window(window);
  if (!record) return;
  if (record->host) close_host_window(record->host);
  remove_window(window);
}

bool minimises(int command) {
  return command == SW_MINIMIZE || command == SW_SHOWMINIMIZED ||
         command == SW_SHOWMINNOACTIVE || command == SW_FORCEMINIMIZE;
}

// The commands that end the minimised state. SW_SHOW and SW_HIDE are neither here nor in
// minimises(), so a minimised window that is hidden and shown again stays minimised.
bool restores(int command) {
  return command == SW_RESTORE || command == SW_SHOWNORMAL || command == SW_SHOWDEFAULT ||
         command == SW_SHOWMAXIMIZED || command == SW_SHOWNOACTIVATE;
}

// The commands that make a top-level window the active one.
bool activates(int command) {
  // SW_SHOWMINIMIZED counts here although it minimises; SW_MINIMIZE does not, and takes the
  // activation away instead.
  return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
         command == SW_SHOWMAXIMIZED || command == SW_SHOWDEFAULT || command == SW_SHOWMINIMIZED;
}

// The commands that make an active window give up being active.
bool deactivates(int command) {
  return command == SW_HIDE || command == SW_MINIMIZE || command == SW_FORCEMINIMIZE ||
         command == SW_SHOWMINNOACTIVE;
}

// WM_SIZE with the window's client size, or SIZE_MINIMIZED and no size while it is
// minimised, as Windows sends it after the size or the minimised state changed.
void send_size(HWND window) {
  struct Size {
    bool found = false;
    bool minimised = false;
    LONG width = 0, height = 0;
  };
  const Size size = with_window(window, [](const WindowRecord& record) {
    return Size{true, (record.style & WS_MINIMIZE) != 0, record.width, record.height};
  });
  if (!size.found) return;
  // The size travels with the width in the low word: 640 by 480 becomes 0x01E00280.
  if (size.minimised) SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
  else SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(size.width, size.height));
}

// WM_MOVE with the client area's top-left corner: on the screen for a top-level window, in
// the parent's client area for a child.
void send_move(HWND window) {
  struct Place {
    bool found = false;
    POINT origin{0, 0};
  };
  const Place place = with_window(window, [](const WindowRecord& record) {
    return Place{true, record.parent ? POINT{record.x, record.y} : client_origin(record)};
  });
  // Each coordinate keeps its low 16 bits: an x of -10 travels as 0xFFF6, so the receiver must
  // read the word as signed.
  if (place.found) SendMessageA(window, WM_MOVE, 0, MAKELPARAM(place.origin.x, place.origin.y));
}

struct Shown {
  bool found = false;
  bool was_visible = false;
  bool was_minimised = false;
  bool top_level = false;
};

// Carries out a show command in steps: it notes the old state, sends WM_SHOWWINDOW, changes the
// record, then sends WM_SIZE and moves the activation. The lock is dropped between the steps
// because the messages run the program's code. Returns whether the window was visible before, not
// whether the call worked.
BOOL show_window(HWND window, int command, ActivationCause cause) {
  const Shown before = with_window(window, [&](const WindowRecord& record) {
    return Shown{true, record.visible, (record.style & WS_MINIMIZE) != 0, record.parent == nullptr};
  });
  if (!before.found) return FALSE;
  const bool visible = command != SW_HIDE;
  if (visible != before.was_visible) SendMessageA(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
  bool minimised = before.was_minimised;
  if (minimises(command)) minimised = true;
  if (restores(command)) minimised = false;
  with_window(window, [&](WindowRecord& record) {
    // `visible` and the WS_VISIBLE bit are set together so that they agree; the minimised state is
    // read back from WS_MINIMIZE.
    record.visible = visible;
    record.style = (record.style & ~(WS_VISIBLE | WS_MINIMIZE)) | (visible ? WS_VISIBLE : 0) |
                   (minimised ? WS_MINIMIZE : 0);
    if (record.host) update_host_window(record.host, record);
    // The value is not used, but with_window needs a result type it can return empty, which void
    // is not.
    return true;
  });
  // Coming back from minimised counts as being shown, even when `visible` did not change.
  if (visible != before.was_visible || (before.was_minimised && !minimised))
    note_window_shown(window, visible);
  if (minimised != before.was_minimised) send_size(window);
  // Only a top-level window takes part in activation. SW_SHOWNOACTIVATE is in neither list and so
  // leaves the activation as it is.
  if (before.top_level) {
    if (deactivates(command)) window_leaving(window);
    else if (activates(command)) activate_window(window, cause);
    // A window restored while active takes the focus it could not have while minimised.
    if (before.was_minimised && !minimised && active_window() == window && !focus_window())
      set_focus_window(window);
  }
  return before.was_visible ? TRUE : FALSE;
}

}  // namespace
}  // namespace zp

extern "C" {

// Makes the window in a fixed order: the checks, the record's entry in the table, WM_CREATE,
// WM_SIZE, WM_MOVE, and last the showing. The handle is already in the table during WM_CREATE, so
// the handler can use it. The result is null if a check fails or WM_CREATE returns -1.
ZP_API HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name,
                                   DWORD style, int x, int y, int width, int height,
                                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ZP_TRACE_CALL("CreateWindowExA", "0x%x, %s, %s, 0x%x, %d, %d, %d, %d, %p, %p, %p, %p", ex_style,
      zp::quoted(class_name).c_str(), zp::quoted(window_name).c_str(), style, x, y, width, height,
      static_cast<void*>(parent), static_cast<void*>(menu), static_cast<void*>(instance), param);
  zp::WindowRecord record;
  zp::ClassTraits traits;
  if (!zp::resolve_window_class(class_name, &traits)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // The window gets its own copy of the class's values, so UnregisterClassA does not change
  // windows that exist.
  record.class_name = traits.name;
  record.proc = traits.procedure;
  record.class_style = traits.style;
  record.class_background = traits.background;
  record.title = window_name ? window_name : "";
  // A window becomes visible once its WM_CREATE is handled, as ShowWindow would show it.
  record.style = style & ~WS_VISIBLE;
  record.ex_style = ex_style;
  record.menu = menu;
  record.instance = instance;
  zp::settle_placement(record, x, y, width, height);
  if (!parent) zp::install_termination_handlers();
  HWND window;
  {
    // One lock covers the parent check and the insertion, so the parent cannot be removed between
    // them.
    std::lock_guard<std::mutex> lock(zp::window_mutex());
    if (parent && !zp::find_window(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    record.parent = parent;
    window = zp::add_window(record);
    zp::WindowRecord* added = zp::find_window(window);
    // A host window is opened only for a top-level window with the SDL2 backend. Other windows get
    // none here, which is why `host` is tested before each use.
    if (!parent && zp::current_window_backend() == ZP_WINDOW_SDL2) {
      added->host = zp::open_host_window(*added);
    }
  }
  // The handler sees the caller's own arguments: CW_USEDEFAULT and WS_VISIBLE are still in them,
  // unlike in the record. The structure's fields run height, width, y, x.
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x,
                       static_cast<LONG>(style), window_name, class_name, ex_style};
  WNDPROC procedure = zp::window_procedure(window);
  // A handler refuses the window with -1. The window still gets its WM_DESTROY from destroy_tree,
  // and children made meanwhile go with it.
  if (procedure && procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    zp::destroy_tree(window);
    return nullptr;
  }
  // For a window created with WS_MINIMIZE this already sends SIZE_MINIMIZED. The bit is in the
  // record by then, so show_window below sees no change and sends no second WM_SIZE.
  zp::send_size(window);
  zp::send_move(window);
  if (style & WS_VISIBLE)
    zp::show_window(window, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW,
                    zp::ActivationCause::kProgram);
  return window;
}

ZP_API BOOL WINAPI DestroyWindow(HWND window) {
  ZP_TRACE_CALL("DestroyWindow", "%p", static_cast<void*>(window));
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  zp::destroy_tree(window);
  return TRUE;
}

// Takes the window mutex itself, so it must not be called with that lock held. It sets no last
// error; callers that need one do so.
ZP_API BOOL WINAPI IsWindow(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  return zp::find_window(window) ? TRUE : FALSE;
}

ZP_API BOOL WINAPI IsWindowVisible(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  // Visible when it and all its parents are.
  for (zp::WindowRecord* record = zp::find_window(window); record;
       record = zp::find_window(record->parent)) {
    // A shown button in a hidden dialog gives FALSE: the walk starts at the button, goes up to the
    // dialog and stops there.
    if (!record->visible) return FALSE;
    if (!record->parent) return TRUE;
  }
  return FALSE;
}

ZP_API BOOL WINAPI GetClientRect(HWND window, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return zp::with_window(window, [&](const zp::WindowRecord& record) {
    *rect = RECT{0, 0, record.width, record.height};
    return TRUE;
  });
}

// With no frame around it, a window covers just its client area: an origin of 100, 50 and a size
// of 640 by 480 give 100, 50, 740, 530.
ZP_API BOOL WINAPI GetWindowRect(HWND window, LPRECT rect) {
  if (!rect) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return zp::with_window(window, [&](const zp::WindowRecord& record) {
    const POINT origin = zp::client_origin(record);
    *rect = RECT{origin.x, origin.y, origin.x + record.width, origin.y + record.height};
    return TRUE;
  });
}

ZP_API BOOL WINAPI ClientToScreen(HWND window, LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return zp::with_window(window, [&](const zp::WindowRecord& record) {
    const POINT origin = zp::client_origin(record);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
  });
}

ZP_API BOOL WINAPI ScreenToClient(HWND window, LPPOINT point) {
  if (!point) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return zp::with_window(window, [&](const zp::WindowRecord& record) {
    const POINT origin = zp::client_origin(record);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
  });
}

ZP_API BOOL WINAPI AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

ZP_API BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  (void)style;
  (void)menu;
  (void)ex_style;
  if (!rect) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  return TRUE;  // no frames, captions or menus take room on the headless desktop
}

// The record is changed under one lock, and the old and new values are brought out of it. The
// messages and the activation follow from comparing them once the lock is released. Setting a
// place or size the window already has sends neither WM_MOVE nor WM_SIZE. Unlike show_window, this
// sends no WM_SHOWWINDOW.
ZP_API BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int width,
                                int height, UINT flags) {
  (void)insert_after;
  struct Moved {
    BOOL found = FALSE;
    SIZE before{0, 0}, after{0, 0};
    POINT from{0, 0}, to{0, 0};
    UINT class_style = 0;
    bool was_visible = false, visible = false, top_level = false;
  };
  const Moved moved = zp::with_window(window, [&](zp::WindowRecord& record) {
    Moved change;
    change.found = TRUE;
    change.before = SIZE{record.width, record.height};
    change.class_style = record.class_style;
    change.was_visible = record.visible;
    change.top_level = record.parent == nullptr;
    change.from = POINT{record.x, record.y};
    if (!(flags & SWP_NOMOVE)) {
      record.x = x;
      record.y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      record.width = std::max(width, 0);
      record.height = std::max(height, 0);
    }
    // With both flags set SWP_HIDEWINDOW wins, because it is applied last.
    if (flags & SWP_SHOWWINDOW) record.visible = true;
    if (flags & SWP_HIDEWINDOW) record.visible = false;
    record.style = (record.style & ~WS_VISIBLE) | (record.visible ? WS_VISIBLE : 0);
    change.after = SIZE{record.width, record.height};
    change.to = POINT{record.x, record.y};
    change.visible = record.visible;
    if (record.host) zp::update_host_window(record.host, record);
    return change;
  });
  if (!moved.found) return FALSE;
  const bool resized = moved.before.cx != moved.after.cx || moved.before.cy != moved.after.cy;
  // A window whose visibility changed is noted as shown or hidden only, even if it was resized in
  // the same call.
  if (moved.visible != moved.was_visible) zp::note_window_shown(window, moved.visible);
  else if (resized) zp::note_window_resized(window, moved.before, moved.after, moved.class_style);
  if (moved.from.x != moved.to.x || moved.from.y != moved.to.y) zp::send_move(window);
  if (resized) zp::send_size(window);
  // A visible top-level window is activated even when nothing else changed, unless SWP_NOACTIVATE
  // is given.
  if (moved.top_level) {
    if (!moved.visible && moved.was_visible) zp::window_leaving(window);
    else if (moved.visible && !(flags & SWP_NOACTIVATE))
      zp::activate_window(window, zp::ActivationCause::kProgram);
  }
  return TRUE;
}

ZP_API BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  (void)repaint;
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

ZP_API BOOL WINAPI ShowWindow(HWND window, int command) {
  return zp::show_window(window, command, zp::ActivationCause::kProgram);
}

ZP_API BOOL WINAPI IsIconic(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  const zp::WindowRecord* record = zp::find_window(window);
  return record && (record->style & WS_MINIMIZE) ? TRUE : FALSE;
}

ZP_API BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The procedure decides: what it refuses (FALSE) is not set, and the call says so.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

ZP_API int WINAPI GetWindowTextA(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so that the caller reads "" if the handle is no window or the procedure writes
  // nothing.
  buffer[0] = '\0';
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(
      SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

ZP_API int WINAPI GetWindowTextLengthA(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

ZP_API LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  return zp::with_window(window, [&](const zp::WindowRecord& record) -> LONG_PTR {
    switch (index) {
      // A window without a procedure reports DefWindowProcA, so a program that puts its own
      // procedure in has one to pass messages on to.
      case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(record.proc ? record.proc : DefWindowProcA);
      case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(record.instance);
      case GWL_STYLE: return static_cast<LONG>(record.style);
      case GWL_EXSTYLE: return static_cast<LONG>(record.ex_style);
      case GWLP_USERDATA: return record.user_data;
      default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
  });
}

ZP_API LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  return zp::with_window(window, [&](zp::WindowRecord& record) -> LONG_PTR {
    LONG_PTR previous = 0;
    switch (index) {
      case GWLP_WNDPROC:
        previous = reinterpret_cast<LONG_PTR>(record.proc ? record.proc : DefWindowProcA);
        record.proc = reinterpret_cast<WNDPROC>(value);
        break;
      case GWLP_HINSTANCE:
        previous = reinterpret_cast<LONG_PTR>(record.instance);
        record.instance = reinterpret_cast<HINSTANCE>(value);
        break;
      case GWL_STYLE:
        previous = static_cast<LONG>(record.style);
        record.style = static_cast<DWORD>(value);
        break;
      case GWL_EXSTYLE:
        previous = static_cast<LONG>(record.ex_style);
        record.ex_style = static_cast<DWORD>(value);
        break;
      case GWLP_USERDATA:
        previous = record.user_data;
        record.user_data = value;
        break;
      default:
        // No field has been changed when an unknown index ends here.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);  // a previous value of 0 is then no failure
    return previous;
  });
}

// Keeps the low 32 bits, which is enough for the styles; a 64-bit procedure pointer needs
// GetWindowLongPtrA.
ZP_API LONG WINAPI GetWindowLongA(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

// The value is widened with its sign: -1 is stored as -1 in the user data, not as 0xFFFFFFFF.
ZP_API LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

ZP_API int WINAPI GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return static_cast<int>(zp::current_screen_size().cx);
    case SM_CYSCREEN: return static_cast<int>(zp::current_screen_size().cy);
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
  }
}

}  // extern "C"
