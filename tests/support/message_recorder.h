// A window class whose procedure writes down every message it is sent (then hands it to
// DefWindowProcA, unless the test answers it itself), so that a test can compare what a
// program of the era would see with what Win32 sends. Header-only: the platform's own tests
// use it without the library.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {

struct Sent {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Sent&) const = default;
};

inline const char* message_name(UINT message) {
  switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_ACTIVATEAPP: return "WM_ACTIVATEAPP";
    case WM_NCACTIVATE: return "WM_NCACTIVATE";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_CAPTURECHANGED: return "WM_CAPTURECHANGED";
    case WM_SETTEXT: return "WM_SETTEXT";
    default: return nullptr;
  }
}

inline void PrintTo(const Sent& sent, std::ostream* out) {
  *out << "{" << sent.window << ", ";
  if (const char* name = message_name(sent.message)) *out << name;
  else *out << "0x" << std::hex << sent.message << std::dec;
  *out << ", " << sent.wparam << ", " << sent.lparam << "}";
}

class MessageRecorder {
 public:
  // A test's own answer to a message; nullopt hands it to DefWindowProcA.
  using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  static std::vector<Sent>& log() {
    static std::vector<Sent> sent;
    return sent;
  }
  static Answer& answer() {
    static Answer given;
    return given;
  }
  // Forgets what was sent and any answer.
  static void clear() {
    log().clear();
    answer() = nullptr;
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    log().push_back(Sent{window, message, wparam, lparam});
    if (answer()) {
      if (const std::optional<LRESULT> given = answer()(window, message, wparam, lparam))
        return *given;
    }
    return DefWindowProcA(window, message, wparam, lparam);
  }

  static const char* class_name() {
    static const char* const name = [] {
      WNDCLASSA window_class{};
      window_class.lpfnWndProc = procedure;
      window_class.lpszClassName = "zoruvu recorded window";
      RegisterClassA(&window_class);  // once per process; a second time is refused
      return "zoruvu recorded window";
    }();
    return name;
  }

  // A window of the class, at (x, y) with a client area of width x height.
  static HWND make(DWORD style, int x, int y, int width, int height, HWND parent = nullptr) {
    return CreateWindowExA(0, class_name(), "recorded", style, x, y, width, height, parent,
                           nullptr, nullptr, nullptr);
  }

  // What was sent of the given kinds, in order.
  static std::vector<Sent> of_kinds(std::initializer_list<UINT> kinds) {
    std::vector<Sent> picked;
    for (const Sent& sent : log())
      for (const UINT kind : kinds)
        if (sent.message == kind) picked.push_back(sent);
    return picked;
  }
};

// A clean machine and a clean recorder for each test; windows listed in `made_` are
// destroyed at the end (before the machine is reset, with no test answer left to call).
class RecordedWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zp_reset();
    MessageRecorder::clear();
  }
  void TearDown() override {
    MessageRecorder::answer() = nullptr;
    for (HWND window : made_)
      if (IsWindow(window)) DestroyWindow(window);
    MessageRecorder::clear();
    zp_reset();
  }
  // A window of the recording class, destroyed at the end.
  HWND make(DWORD style, int x = 0, int y = 0, int width = 32, int height = 32,
            HWND parent = nullptr) {
    HWND window = MessageRecorder::make(style, x, y, width, height, parent);
    made_.push_back(window);
    return window;
  }
  std::vector<HWND> made_;
};

// The messages of activation and focus, the ones this suite compares in order.
inline std::vector<Sent> activation_messages() {
  return MessageRecorder::of_kinds(
      {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS});
}

// Serves the queue as a program's message loop does.
inline void serve_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

}  // namespace zoruvu_test
