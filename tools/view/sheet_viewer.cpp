/*
 * Shows a drawn sheet in a popup window and lets input zoom and move the view. open() has to
 * succeed before step() or run(), since it creates the window and sets the display mode that
 * show() draws to. From then on step() hands each window message to take(), whose handlers change
 * zoom_ and origin_ and set dirty_. Once the queue is empty, a single show() copies the visible
 * part of the sheet to BackSurface and flips. Destroying the window sets closed_, which ends the
 * loop.
 */
#include "view/sheet_viewer.h"

#include <zoruvu_platform/control.h>

#include <algorithm>
#include <cstring>

#include "view/formatted.h"

namespace view {
namespace {

constexpr char kClassName[] = "zoruvu-view-sheet";
constexpr int kWindowLeft = 64;
constexpr int kWindowTop = 48;
constexpr DWORD kIdleWaitMilliseconds = 100;

// The casts to SHORT keep the sign: a pointer one pixel left of the window arrives as 0xFFFF and
// must read as -1, not 65535.
POINT client_point(LPARAM lparam) {
  return {static_cast<SHORT>(LOWORD(lparam)), static_cast<SHORT>(HIWORD(lparam))};
}

}  // namespace

SheetViewer::SheetViewer(IDirectDrawSurface* sheet, const SheetLayout& layout,
                         const SheetPointer& pointer, std::string name)
    : sheet_(sheet), layout_(layout), pointer_(pointer), name_(std::move(name)) {}

SheetViewer::~SheetViewer() {
  // IsWindow skips a window that Escape or Q already destroyed. Otherwise WM_DESTROY reaches
  // procedure() during this call, while the viewer's members still exist.
  if (window_ && IsWindow(window_)) DestroyWindow(window_);
}

LRESULT CALLBACK SheetViewer::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) {
    // The pointer is null until open() stores it after creation, so a window destroyed before that
    // has no viewer to mark.
    auto* viewer = reinterpret_cast<SheetViewer*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (viewer) viewer->closed_ = true;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

bool SheetViewer::open(int zoom, bool real_window, std::string* error) {
  zoom_ = std::clamp(zoom, 1, kMaxZoom);
  if (real_window && !zp_set_window_backend(ZP_WINDOW_SDL2)) {
    *error = "this build of the platform shows no windows (it was built without SDL2)";
    return false;
  }
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = procedure;
  window_class.lpszClassName = kClassName;
  RegisterClassA(&window_class);
  // A 500-pixel-wide sheet at zoom 4 would need 2000 pixels, so the window stops at 1280 and shows
  // 320 sheet pixels.
  width_ = std::min(layout_.width * zoom_, kMaxWindowWidth);
  height_ = std::min(layout_.height * zoom_, kMaxWindowHeight);
  window_ = CreateWindowExA(0, kClassName, name_.c_str(), WS_POPUP | WS_VISIBLE, kWindowLeft,
                            kWindowTop, width_, height_, nullptr, nullptr, nullptr, nullptr);
  // Restored before the result is tested, so a failed creation also leaves the headless backend
  // selected.
  if (real_window) zp_set_window_backend(ZP_WINDOW_HEADLESS);
  if (!window_) {
    *error = formatted("no window (last error %lu)", static_cast<unsigned long>(GetLastError()));
    return false;
  }
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  if (real_window && !zp_window_shown(window_)) {
    *error = "no window could be shown: is there a display (DISPLAY or WAYLAND_DISPLAY)?";
    return false;
  }
  // The window's client area is the display: presentation stretches into Display.
  Display.left = kWindowLeft;
  Display.top = kWindowTop;
  const int code = vek_ModeNormal(window_, width_, height_, FALSE);
  if (code != 0) {
    *error = formatted("vek_ModeNormal on the window failed with %d", code);
    return false;
  }
  update_title();
  show();
  return true;
}

void SheetViewer::zoom_about(int zoom, POINT client) {
  zoom = std::clamp(zoom, 1, kMaxZoom);
  if (zoom == zoom_) return;
  // The sheet point under `client` stays there.
  const int sheet_x = origin_.x + client.x / zoom_;
  const int sheet_y = origin_.y + client.y / zoom_;
  zoom_ = zoom;
  // With origin 100, client x 300 and zoom 2, the sheet point is 250; at zoom 3 the origin becomes
  // 250 - 100 = 150. Near the sheet's edges keep_in_sheet() may still shift it.
  origin_ = {sheet_x - client.x / zoom_, sheet_y - client.y / zoom_};
  keep_in_sheet();
  dirty_ = true;
}

void SheetViewer::move_by(int dx, int dy) {
  // Integer division drops any distance shorter than one sheet pixel, so callers that move in
  // small steps must keep the remainder themselves.
  origin_.x += dx / zoom_;
  origin_.y += dy / zoom_;
  keep_in_sheet();
  dirty_ = true;
}

void SheetViewer::keep_in_sheet() {
  const int shown_width = width_ / zoom_;
  const int shown_height = height_ / zoom_;
  // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
  // sheet smaller than the view is thereby pinned to the top-left.
  origin_.x = std::clamp<LONG>(origin_.x, 0, std::max(0, layout_.width - shown_width));
  origin_.y = std::clamp<LONG>(origin_.y, 0, std::max(0, layout_.height - shown_height));
}

void SheetViewer::take(const MSG& message) {
  switch (message.message) {
    case WM_MOUSEMOVE: {
      const POINT at = client_point(message.lParam);
      if (dragging_) {
        // The view follows the pointer by whole sheet pixels; the rest waits for more.
        const int dx = (drag_from_.x - at.x) / zoom_;
        const int dy = (drag_from_.y - at.y) / zoom_;
        move_by(dx * zoom_, dy * zoom_);
        // Only the distance used is taken off: at zoom 4, a 10-pixel drag moves the view 2 sheet
        // pixels, advances drag_from_ by 8 and leaves 2 for the next move.
        drag_from_.x -= dx * zoom_;
        drag_from_.y -= dy * zoom_;
      }
      client_ = at;
      update_title();
      break;
    }
    case WM_LBUTTONDOWN:
      dragging_ = true;
      drag_from_ = client_point(message.lParam);
      break;
    case WM_LBUTTONUP:
      dragging_ = false;
      break;
    case WM_MOUSEWHEEL: {
      // Wheel messages carry screen coordinates.
      POINT at = client_point(message.lParam);
      ScreenToClient(window_, &at);
      // Only the sign of the wheel delta counts, so a fast turn reported as one large delta is
      // still one zoom step.
      const SHORT delta = static_cast<SHORT>(HIWORD(message.wParam));
      zoom_about(zoom_ + (delta > 0 ? 1 : -1), at);
      update_title();
      break;
    }
    case WM_KEYDOWN:
      take_key(message.wParam);
      update_title();
      break;
    default:
      break;
  }
}

void SheetViewer::take_key(WPARAM key) {
  const POINT middle = {width_ / 2, height_ / 2};
  switch (key) {
    case VK_ESCAPE:
    case 'Q':
      DestroyWindow(window_);
      break;
    case VK_ADD:
    case VK_OEM_PLUS:
      zoom_about(zoom_ + 1, middle);
      break;
    case VK_SUBTRACT:
    case VK_OEM_MINUS:
      zoom_about(zoom_ - 1, middle);
      break;
    case VK_LEFT:
      move_by(-width_ / 4, 0);
      break;
    case VK_RIGHT:
      move_by(width_ / 4, 0);
      break;
    case VK_UP:
      move_by(0, -height_ / 4);
      break;
    case VK_DOWN:
      move_by(0, height_ / 4);
      break;
    case VK_HOME:
    case '0':
      // Set directly instead of through zoom_about(), which returns early at an unchanged zoom and
      // would not reset the origin.
      zoom_ = 1;
      origin_ = {0, 0};
      dirty_ = true;
      break;
    default:
      break;
  }
}

void SheetViewer::update_title() {
  std::string title = formatted("%s x%d", name_.c_str(), zoom_);
  if (client_.x >= 0 && client_.x < width_ && client_.y >= 0 && client_.y < height_) {
    const std::string at =
        pointer_.describe(origin_.x + client_.x / zoom_, origin_.y + client_.y / zoom_);
    if (!at.empty()) title += " | " + at;
  }
  // take() calls this after take_key(), which may just have destroyed the window, hence the
  // IsWindow test. Comparing titles avoids setting the same text on every mouse move.
  if (title != title_ && window_ && IsWindow(window_)) {
    title_ = title;
    SetWindowTextA(window_, title_.c_str());
  }
}

void SheetViewer::show() {
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = 0;
  // The whole back surface is cleared first because the copy below may cover less than the window,
  // and old pixels would remain around it.
  BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  // Whole sheet pixels only, each a zoom x zoom square; what does not fit whole stays black.
  const RECT source = {origin_.x, origin_.y,
                       std::min<LONG>(origin_.x + width_ / zoom_, layout_.width),
                       std::min<LONG>(origin_.y + height_ / zoom_, layout_.height)};
  // At zoom 3 a 1280-pixel window holds 426 whole sheet pixels, so the target is 1278 wide and two
  // columns stay black.
  RECT target = {0, 0, (source.right - source.left) * zoom_, (source.bottom - source.top) * zoom_};
  if (source.right > source.left && source.bottom > source.top) {
    RECT from = source;
    BackSurface->Blt(&target, sheet_, &from, DDBLT_WAIT, nullptr);
  }
  vek_Flip();
  dirty_ = false;
}

bool SheetViewer::step() {
  MSG message;
  // Testing closed_ before each message stops the loop as soon as a dispatched or handled message
  // has destroyed the window.
  while (!closed_ && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.hwnd == window_) take(message);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (closed_) return false;
  // Redrawing after the queue is drained turns a burst of mouse moves into one flip.
  if (dirty_) show();
  return true;
}

void SheetViewer::run() {
  while (step()) {
    SleepTime = static_cast<int32_t>(kIdleWaitMilliseconds);
    vek_WaitForEvent(nullptr, 0, nullptr, nullptr);
  }
}

}  // namespace view
