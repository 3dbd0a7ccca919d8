// FindWindowA: the process's top-level windows by class and title.
#include <strings.h>

#include <string>
#include <vector>

#include "window/window_classes.h"
#include "window/window_table.h"

namespace zp {
namespace {

bool same_text(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The top-level windows of the class (any for an empty name), newest first.
std::vector<HWND> top_level_windows_of(const std::string& class_name) {
  std::lock_guard<std::mutex> lock(window_mutex());
  std::vector<HWND> found;
  const std::vector<WindowRecord*>& windows = all_windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    const WindowRecord& record = **it;
    if (record.parent || (record.style & WS_CHILD)) continue;
    if (!class_name.empty() && !same_text(record.class_name, class_name.c_str())) continue;
    found.push_back(record.handle);
  }
  return found;
}

}  // namespace
}  // namespace zp

extern "C" {

ZP_API HWND WINAPI FindWindowA(LPCSTR class_name, LPCSTR window_name) {
  const DWORD error = GetLastError();
  std::string wanted_class;
  if (class_name) {
    zp::ClassTraits traits;
    if (!zp::resolve_window_class(class_name, &traits) || traits.name.empty()) {
      SetLastError(error);
      return nullptr;
    }
    wanted_class = traits.name;
  }
  HWND match = nullptr;
  for (HWND window : zp::top_level_windows_of(wanted_class)) {
    if (window_name) {
      // The title as the window gives it (WM_GETTEXT), outside the window lock.
      const int length = GetWindowTextLengthA(window);
      std::string title(static_cast<size_t>(length) + 1, '\0');
      title.resize(static_cast<size_t>(GetWindowTextA(window, title.data(), length + 1)));
      if (!zp::same_text(title, window_name)) continue;
    }
    match = window;
    break;
  }
  SetLastError(error);
  return match;
}

}  // extern "C"
