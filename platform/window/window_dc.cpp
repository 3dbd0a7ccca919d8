// GetDC, GetWindowDC and ReleaseDC: DCs that draw on the screen where the window's client
// area is, in client coordinates (user.h, window_screen.h). A DC is a view of the screen's
// pixels starting at the client area's top-left corner and cut to the screen; a client area
// that begins above or left of the screen cannot be such a view, and its DC draws nowhere.
#include "window/window_dc.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kernel/machine.h"
#include "zoruvu_platform/gdi.h"
#include "window/window_screen.h"
#include "window/window_table.h"

namespace zp {
namespace {

struct WindowDc {
  HWND window = nullptr;   // null: the whole screen
  const void* owner = nullptr;
  RECT screen_area{0, 0, 0, 0};  // what the DC draws on, screen coordinates
  HRGN paint_region = nullptr;   // BeginPaint's update region, client coordinates
};

struct WindowDcs {
  std::mutex mutex;
  std::unordered_map<HDC, WindowDc> held;
};

WindowDcs& dcs() {
  static auto* instance = new WindowDcs;
  return *instance;
}

// Where a window's client area is on the screen; false when it is not a window.
bool client_on_screen(HWND window, RECT* area, HWND* top) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  if (!record) return false;
  const POINT origin = client_origin(*record);
  *area = RECT{origin.x, origin.y, origin.x + record->width, origin.y + record->height};
  *top = top_level_of(window);
  return true;
}

// The part of the screen `area` covers, as pixel memory starting at `area`'s corner; empty
// when the corner is off the screen.
PixelMemory view_of(const PixelMemory& screen, const RECT& area, RECT* covered) {
  *covered = RECT{area.left, area.top, std::min<LONG>(area.right, screen.width),
                  std::min<LONG>(area.bottom, screen.height)};
  if (area.left < 0 || area.top < 0 || covered->left >= covered->right ||
      covered->top >= covered->bottom) {
    *covered = RECT{0, 0, 0, 0};
    return PixelMemory{};
  }
  PixelMemory view = screen;
  view.bits = screen.bits + static_cast<ptrdiff_t>(area.top) * screen.pitch +
              static_cast<ptrdiff_t>(area.left) * (screen.bits_per_pixel / 8);
  view.width = covered->right - covered->left;
  view.height = covered->bottom - covered->top;
  return view;
}

void forget(WindowDc& entry) {
  if (entry.paint_region) DeleteObject(entry.paint_region);
  entry.paint_region = nullptr;
}

void release_all() {
  std::lock_guard<std::mutex> lock(dcs().mutex);
  for (auto& [dc, entry] : dcs().held) {
    forget(entry);
    release_surface_dc(dc);
  }
  dcs().held.clear();
}

const bool g_reset_registered = (add_reset_hook(release_all), true);

bool empty(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

}  // namespace

HDC open_window_dc(HWND window) {
  RECT area{0, 0, 0, 0};
  HWND top = nullptr;
  if (window && !client_on_screen(window, &area, &top)) return nullptr;
  ScreenPixels screen;
  if (!screen_for_window(top, &screen)) return nullptr;
  if (!window) area = RECT{0, 0, screen.memory.width, screen.memory.height};
  RECT covered;
  const PixelMemory view = view_of(screen.memory, area, &covered);
  HDC dc = create_screen_dc(view);
  if (!dc) return nullptr;
  screen_drawing_starts(screen.owner);
  std::lock_guard<std::mutex> lock(dcs().mutex);
  dcs().held[dc] = WindowDc{window, screen.owner, covered, nullptr};
  return dc;
}

bool close_window_dc(HWND window, HDC dc) {
  WindowDc entry;
  {
    std::lock_guard<std::mutex> lock(dcs().mutex);
    auto found = dcs().held.find(dc);
    if (found == dcs().held.end() || (window && found->second.window != window)) return false;
    entry = found->second;
    dcs().held.erase(found);
  }
  forget(entry);
  release_surface_dc(dc);
  if (entry.owner && !empty(entry.screen_area)) screen_drawn(entry.owner, entry.screen_area);
  return true;
}

void show_held_window_dcs() {
  std::vector<WindowDc> held;
  {
    std::lock_guard<std::mutex> lock(dcs().mutex);
    if (dcs().held.empty()) return;
    for (const auto& [dc, entry] : dcs().held) held.push_back(entry);
  }
  for (const WindowDc& entry : held)
    if (entry.owner && !empty(entry.screen_area)) screen_drawn(entry.owner, entry.screen_area);
}

void close_window_dcs_of(HWND window) {
  std::vector<HDC> of_window;
  {
    std::lock_guard<std::mutex> lock(dcs().mutex);
    for (const auto& [dc, entry] : dcs().held)
      if (entry.window == window) of_window.push_back(dc);
  }
  for (HDC dc : of_window) close_window_dc(window, dc);
}

HRGN erase_region_of(HDC dc) {
  HWND window = nullptr;
  {
    std::lock_guard<std::mutex> lock(dcs().mutex);
    auto found = dcs().held.find(dc);
    if (found == dcs().held.end() || !found->second.window) return nullptr;
    window = found->second.window;
    if (HRGN paint = found->second.paint_region) {
      HRGN copy = CreateRectRgn(0, 0, 0, 0);
      if (copy) CombineRgn(copy, paint, nullptr, RGN_COPY);
      return copy;
    }
  }
  RECT client;
  if (!GetClientRect(window, &client)) return nullptr;
  return CreateRectRgnIndirect(&client);
}

void set_paint_region(HDC dc, HRGN region) {
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  if (copy && region) CombineRgn(copy, region, nullptr, RGN_COPY);
  std::lock_guard<std::mutex> lock(dcs().mutex);
  auto found = dcs().held.find(dc);
  if (found == dcs().held.end()) {
    if (copy) DeleteObject(copy);
    return;
  }
  forget(found->second);
  found->second.paint_region = copy;
}

void screen_pixels_going(const void* owner) {
  std::lock_guard<std::mutex> lock(dcs().mutex);
  for (auto& [dc, entry] : dcs().held) {
    if (entry.owner != owner) continue;
    point_screen_dc(dc, PixelMemory{});
    entry.owner = nullptr;
  }
}

}  // namespace zp

extern "C" {

ZP_API HDC WINAPI GetDC(HWND window) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return zp::open_window_dc(window);
}

ZP_API HDC WINAPI GetWindowDC(HWND window) { return GetDC(window); }

ZP_API int WINAPI ReleaseDC(HWND window, HDC dc) {
  return zp::close_window_dc(window, dc) ? 1 : 0;
}

}  // extern "C"
