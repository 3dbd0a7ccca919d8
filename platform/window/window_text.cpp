// SetWindowTextA, GetWindowTextA and GetWindowTextLengthA send the text messages to the
// window's procedure, and DefWindowProcA keeps the text in the window's record; a window
// shown by SDL2 shows it as its title.
#include "window/window_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "window/sdl_window.h"
#include "window/window_table.h"

namespace zp {
namespace {

// Null text is stored as an empty title. The record and the host window's title change under one
// lock, so they stay in step.
void store_text(HWND window, const char* text) {
  std::lock_guard<std::mutex> lock(window_mutex());
  WindowRecord* record = find_window(window);
  if (!record) return;
  record->title = text ? text : "";
  set_host_window_title(record->host, record->title);
}

// Copies at most capacity - 1 characters and a NUL; the number copied.
LRESULT copy_text(HWND window, size_t capacity, char* buffer) {
  // Must come before the subtraction below, where a capacity of 0 would wrap round to a huge
  // count.
  if (capacity == 0 || !buffer) return 0;
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  // "Hello" with a capacity of 4 is cut to "Hel" plus the NUL and gives 3; an unknown window gives
  // an empty string and 0.
  const size_t count = record ? std::min(record->title.size(), capacity - 1) : 0;
  if (count) std::memcpy(buffer, record->title.data(), count);
  buffer[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT text_length(HWND window) {
  std::lock_guard<std::mutex> lock(window_mutex());
  const WindowRecord* record = find_window(window);
  return record ? static_cast<LRESULT>(record->title.size()) : 0;
}

}  // namespace

bool default_text_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                          LRESULT* result) {
  switch (message) {
    case WM_SETTEXT:
      store_text(window, reinterpret_cast<const char*>(lparam));
      *result = TRUE;
      return true;
    case WM_GETTEXT:
      *result = copy_text(window, static_cast<size_t>(wparam), reinterpret_cast<char*>(lparam));
      return true;
    case WM_GETTEXTLENGTH:
      *result = text_length(window);
      return true;
    default:
      return false;
  }
}

}  // namespace zp

extern "C" {

ZP_API BOOL WINAPI SetWindowTextA(HWND window, LPCSTR text) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Sent without window_mutex held: the window's procedure may answer by itself or pass the
  // message on to DefWindowProcA, and store_text then takes the lock.
  return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

ZP_API int WINAPI GetWindowTextA(HWND window, LPSTR text, int max_count) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A negative max_count would turn into an enormous capacity when cast to WPARAM, so it is
  // stopped here.
  if (max_count <= 0 || !text) return 0;
  return static_cast<int>(SendMessageA(window, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                       reinterpret_cast<LPARAM>(text)));
}

ZP_API int WINAPI GetWindowTextLengthA(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The stored title's length leaves out the NUL, so a buffer for GetWindowTextA needs one
  // character more.
  return static_cast<int>(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
