// DefWindowProcA: what Win32's default window procedure does with the messages a game of
// the era leaves to it (user.h lists them), and the system colours its erasing uses.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "zoruvu_platform/gdi.h"
#include "window/screen_saver.h"
#include "window/sdl_window.h"
#include "window/window_dc.h"
#include "window/window_table.h"

namespace zp {
namespace {

// The classic grey scheme, as COLORREFs (0x00BBGGRR), by COLOR_* index.
constexpr COLORREF kSystemColours[] = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND (teal)
    0x800000,  // COLOR_ACTIVECAPTION (navy)
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xDFDFDF,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
};
constexpr int kSystemColourCount = static_cast<int>(sizeof kSystemColours / sizeof kSystemColours[0]);

// A class brush may be a COLOR_* index + 1 instead of a brush.
HBRUSH brush_of_class(HBRUSH background) {
  const auto value = reinterpret_cast<uintptr_t>(background);
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColourCount))
    return GetSysColorBrush(static_cast<int>(value) - 1);
  return background;
}

// Alt or F10 pressed and let go with no other key between enters the menu (SC_KEYMENU).
std::atomic<WPARAM> g_menu_key{0};

HWND top_level(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  return top_level_of(window);
}

LRESULT erase_background(HWND window, HDC dc) {
  HBRUSH background = nullptr;
  {
    std::lock_guard<std::mutex> lock(window_mutex());
    if (const WindowRecord* record = find_window(window)) background = record->class_background;
  }
  background = brush_of_class(background);
  if (!background) return 0;
  HRGN area = erase_region_of(dc);
  if (!area) return 0;
  const BOOL filled = FillRgn(dc, area, background);
  DeleteObject(area);
  return filled ? 1 : 0;
}

LRESULT system_command(HWND window, WPARAM command) {
  switch (command & 0xFFF0) {
    case SC_CLOSE: return SendMessageA(window, WM_CLOSE, 0, 0);
    case SC_MINIMIZE: ShowWindow(window, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(window, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(window, SW_RESTORE); return 0;
    case SC_SCREENSAVE: start_screen_saver(); return 0;
    default: return 0;  // SC_KEYMENU: no menu to enter
  }
}

LRESULT system_key(HWND window, UINT message, WPARAM key, LPARAM data) {
  const bool alt = (data >> 29) & 1;
  if (message == WM_SYSKEYDOWN) {
    if ((data >> 30) & 1) return 0;  // a repeat
    g_menu_key = (key == VK_MENU || key == VK_F10) ? key : 0;
    if (key == VK_F4 && alt) return SendMessageA(top_level(window), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if ((key == VK_MENU || key == VK_F10) && g_menu_key.exchange(0) == key)
    return SendMessageA(top_level(window), WM_SYSCOMMAND, SC_KEYMENU, 0);
  return 0;
}

LRESULT set_text(HWND window, LPCSTR text) {
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return FALSE;
  record->title = text ? text : "";
  if (record->host) update_host_window_title(record->host, *record);
  return TRUE;
}

LRESULT get_text(HWND window, WPARAM size, LPSTR buffer) {
  if (!buffer || size == 0) return 0;
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  if (!record) {
    buffer[0] = '\0';
    return 0;
  }
  const size_t copied = std::min<size_t>(record->title.size(), size - 1);
  std::memcpy(buffer, record->title.data(), copied);
  buffer[copied] = '\0';
  return static_cast<LRESULT>(copied);
}

LRESULT text_length(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  return record ? static_cast<LRESULT>(record->title.size()) : 0;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API LRESULT WINAPI DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      return zp::system_command(window, wparam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      return zp::system_key(window, message, wparam, lparam);
    case WM_SYSCHAR:
      return SendMessageA(zp::top_level(window), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE && HIWORD(wparam) == 0) SetFocus(window);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      if (BeginPaint(window, &paint)) EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      return zp::erase_background(window, reinterpret_cast<HDC>(wparam));
    case WM_SETTEXT:
      return zp::set_text(window, reinterpret_cast<LPCSTR>(lparam));
    case WM_GETTEXT:
      return zp::get_text(window, wparam, reinterpret_cast<LPSTR>(lparam));
    case WM_GETTEXTLENGTH:
      return zp::text_length(window);
    default:
      return 0;
  }
}

ZP_API DWORD WINAPI GetSysColor(int index) {
  if (index < 0 || index >= zp::kSystemColourCount) return 0;
  return zp::kSystemColours[index];
}

ZP_API HBRUSH WINAPI GetSysColorBrush(int index) {
  if (index < 0 || index >= zp::kSystemColourCount) return nullptr;
  // One brush per colour for the life of the process, as the desktop owns them.
  static HBRUSH brushes[zp::kSystemColourCount] = {};
  static std::once_flag made;
  std::call_once(made, [] {
    for (int i = 0; i < zp::kSystemColourCount; ++i)
      brushes[i] = CreateSolidBrush(zp::kSystemColours[i]);
  });
  return brushes[index];
}

}  // extern "C"
