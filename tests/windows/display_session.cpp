/*
 * Gives the test groups one shared window and moves it in and out of full-screen DirectDraw modes.
 * exclusive_mode writes the wanted depth over the library's global DisplayMode_BPPOrder, makes the
 * mode and checks the bit count the surfaces really have. end_display releases the display and
 * restores the list, so it has to follow, or later mode calls see the changed order.
 */
#include "display_session.h"

#include <string>

#include "harness.h"
#include "surface_pixels.h"

namespace wintest {
namespace {

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

HWND test_window() {
  // The initialiser runs once and pumps before returning, so messages queued by showing the window
  // are handled first.
  static HWND window = [] {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = window_procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.lpszClassName = "zoruvu_windows_test";
    RegisterClassA(&window_class);
    HWND made = CreateWindowExA(0, window_class.lpszClassName, "zoruvu windows test",
                                WS_POPUP | WS_VISIBLE, 0, 0, kScreenWidth, kScreenHeight,
                                nullptr, nullptr, window_class.hInstance, nullptr);
    pump_messages();
    return made;
  }();
  return window;
}

void pump_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

int exclusive_mode(int depth, int back_buffers) {
  // One depth in every entry leaves the mode call no other depth to fall back on.
  for (int32_t& entry : DisplayMode_BPPOrder) entry = depth;
  const int result =
      vek_ModeExclusive(test_window(), kScreenWidth, kScreenHeight, back_buffers, FALSE);
  pump_messages();
  if (result != 0) return result;
  // The groups draw in the format they name, or fail here.
  for (IDirectDrawSurface* surface : {PrimarySurface, BackSurface}) {
    const uint32_t bits = layout_of(surface).bits;
    if (bits != static_cast<uint32_t>(depth)) {
      fail(__FILE__, __LINE__,
           "a " + std::to_string(depth) + "-bit display made " + std::to_string(bits) + "-bit surfaces");
      return -1;
    }
  }
  return result;
}

void end_display() {
  vek_DxDrawCleanup();
  DisplayMode_BPPOrder[0] = 16;
  DisplayMode_BPPOrder[1] = 32;
  DisplayMode_BPPOrder[2] = 24;
  pump_messages();
}

}  // namespace wintest
