// Creating, destroying, placing and showing host windows.
#include <algorithm>

#include "kernel/machine.h"
#include "window/sdl_window.h"
#include "window/window_backend.h"
#include "window/window_classes.h"
#include "window/window_table.h"
#include "kernel/trace.h"

namespace zp {
namespace {

bool shows_and_activates(int command) {
  switch (command) {
    case SW_HIDE: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      return false;
    default:
      return true;
  }
}

// Fills in CW_USEDEFAULT and negative sizes.
void settle_placement(WindowRecord& record, int x, int y, int width, int height) {
  const ZpDisplayConfig config = machine_config();
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) {
    width = static_cast<int>(config.desktop_width);
    height = static_cast<int>(config.desktop_height);
  }
  record.x = x;
  record.y = y;
  record.width = std::max(width, 0);
  record.height = std::max(height, 0);
}

// Gives the window up: children first, then the window; sends WM_DESTROY to each.
void destroy_tree(HWND window) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    children = child_windows(window);
  }
  for (HWND child : children) destroy_tree(child);
  if (WNDPROC procedure = window_procedure(window)) procedure(window, WM_DESTROY, 0, 0);
  forget_activation(window);
  drop_queued_messages(window);
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return;
  if (record->host) close_host_window(record->host);
  remove_window(window);
}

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

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HWND WINAPI CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name,
                                   DWORD style, int x, int y, int width, int height,
                                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  ZP_TRACE_CALL("CreateWindowExA", "0x%x, %s, %s, 0x%x, %d, %d, %d, %d, %p, %p, %p, %p", ex_style,
      zp::quoted(class_name).c_str(), zp::quoted(window_name).c_str(), style, x, y, width, height,
      static_cast<void*>(parent), static_cast<void*>(menu), static_cast<void*>(instance), param);
  zp::WindowRecord record;
  if (!zp::resolve_window_class(class_name, &record.class_name, &record.proc)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  record.title = window_name ? window_name : "";
  record.style = style;
  record.ex_style = ex_style;
  record.menu = menu;
  record.instance = instance;
  record.visible = (style & WS_VISIBLE) != 0;
  zp::settle_placement(record, x, y, width, height);
  HWND window;
  {
    std::lock_guard<std::mutex> lock(zp::window_mutex());
    if (parent && !zp::find_window(parent)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return nullptr;
    }
    record.parent = parent;
    window = zp::add_window(record);
    zp::WindowRecord* added = zp::find_window(window);
    if (!parent && zp::current_window_backend() == ZP_WINDOW_SDL2) {
      added->host = zp::open_host_window(*added);
    }
  }
  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x,
                       static_cast<LONG>(style), window_name, class_name, ex_style};
  WNDPROC procedure = zp::window_procedure(window);
  if (procedure && procedure(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    zp::destroy_tree(window);
    return nullptr;
  }
  if ((style & WS_VISIBLE) && !parent) zp::activate_window(window);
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

ZP_API BOOL WINAPI IsWindow(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  return zp::find_window(window) ? TRUE : FALSE;
}

ZP_API BOOL WINAPI IsWindowVisible(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  // Visible when it and all its parents are.
  for (zp::WindowRecord* record = zp::find_window(window); record;
       record = zp::find_window(record->parent)) {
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

ZP_API BOOL WINAPI SetWindowPos(HWND window, HWND insert_after, int x, int y, int width,
                                int height, UINT flags) {
  (void)insert_after;
  const BOOL found = zp::with_window(window, [&](zp::WindowRecord& record) {
    if (!(flags & SWP_NOMOVE)) {
      record.x = x;
      record.y = y;
    }
    if (!(flags & SWP_NOSIZE)) {
      record.width = std::max(width, 0);
      record.height = std::max(height, 0);
    }
    if (flags & SWP_SHOWWINDOW) record.visible = true;
    if (flags & SWP_HIDEWINDOW) record.visible = false;
    if (record.host) zp::update_host_window(record.host, record);
    return TRUE;
  });
  if (found && (flags & SWP_HIDEWINDOW)) zp::forget_activation(window);
  return found;
}

ZP_API BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  (void)repaint;
  return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

ZP_API BOOL WINAPI ShowWindow(HWND window, int command) {
  bool top_level = false;
  const int before = zp::with_window(window, [&](zp::WindowRecord& record) {
    const int was_visible = record.visible ? 1 : 0;
    record.visible = command != SW_HIDE;
    top_level = record.parent == nullptr;
    if (record.host) zp::update_host_window(record.host, record);
    return was_visible + 2;  // 0 stays "no such window"
  });
  if (before == 0) return FALSE;
  if (command == SW_HIDE) zp::forget_activation(window);
  else if (top_level && zp::shows_and_activates(command)) zp::activate_window(window);
  return before == 3 ? TRUE : FALSE;
}

ZP_API BOOL WINAPI UpdateWindow(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;  // nothing is ever waiting to be painted
}

ZP_API BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  (void)rect;
  (void)erase;
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

ZP_API LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index) {
  return zp::with_window(window, [&](const zp::WindowRecord& record) -> LONG_PTR {
    switch (index) {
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
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    SetLastError(ERROR_SUCCESS);  // a previous value of 0 is then no failure
    return previous;
  });
}

ZP_API LONG WINAPI GetWindowLongA(HWND window, int index) {
  return static_cast<LONG>(GetWindowLongPtrA(window, index));
}

ZP_API LONG WINAPI SetWindowLongA(HWND window, int index, LONG value) {
  return static_cast<LONG>(SetWindowLongPtrA(window, index, value));
}

ZP_API int WINAPI GetSystemMetrics(int index) {
  const ZpDisplayConfig config = zp::machine_config();
  if (index == SM_CXSCREEN) return static_cast<int>(config.desktop_width);
  if (index == SM_CYSCREEN) return static_cast<int>(config.desktop_height);
  switch (index) {
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    default: return 0;
  }
}

}  // extern "C"
