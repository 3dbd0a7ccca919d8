// The exclusive-mode program's window losing or regaining the user (window/display_switch.h).
#include "ddraw/display.h"
#include "ddraw/surface.h"
#include "window/display_switch.h"

namespace zp {
namespace {

// Whether `window` is the window of the device that holds exclusive mode.
bool holds_exclusive_mode(HWND window) {
  const auto* owner = static_cast<const ddraw::DeviceState*>(ddraw::exclusive_owner());
  return owner && owner->window == window;
}

}  // namespace

void display_window_switched_away(HWND window) {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  if (holds_exclusive_mode(window)) ddraw::suspend_exclusive_display_mode();
}

void display_window_switched_to(HWND window) {
  std::lock_guard<std::recursive_mutex> lock(ddraw::display_mutex());
  if (holds_exclusive_mode(window)) ddraw::resume_exclusive_display_mode();
}

}  // namespace zp
