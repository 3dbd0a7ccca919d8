/*
 * Opens the window and display mode, runs a scene's frames at a fixed pace and tears everything
 * down again. open_display has to succeed before run_scene, because the drawing goes to the
 * BackSurface the mode call sets up, and close_display ends the session. Within a frame the order
 * is draw, present, take messages, then wait for the frame's deadline. Pointer movement collected
 * from the messages is kept in g_pointer and handed to the scene with the next frame, while a quit
 * request travels back as false and ends the loop.
 */
#include "display_session.h"

#include <zoruvu_platform/control.h>

#include <cstdio>
#include <cstring>

#include "surface_paint.h"

namespace showcase {
namespace {

constexpr int kWindowLeft = 64;
constexpr int kWindowTop = 48;

// Destroying the window posts WM_QUIT, which pump_messages turns into the end of the run.
LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wparam, lparam);
}

// vek_Flip is a pointer to the present routine in use, so comparing addresses tells which one it
// is.
const char* present_routine_name() {
  if (vek_Flip == vek_Flip_Flip) return "vek_Flip_Flip";
  if (vek_Flip == vek_Flip_BLT_WindowMode) return "vek_Flip_BLT_WindowMode";
  if (vek_Flip == vek_Flip_BLT) return "vek_Flip_BLT";
  return "another routine";
}

void describe_display(const Options& options) {
  const PixelLayout layout = pixel_layout(BackSurface);
  std::printf("display: %s %dx%d, %u bpp (R %#x G %#x B %#x), present routine %s\n",
              options.exclusive ? "exclusive" : "windowed", options.width, options.height,
              layout.bits, layout.red_mask, layout.green_mask, layout.blue_mask,
              present_routine_name());
  std::printf("display: frames go to the screen rectangle {%ld, %ld, %ld, %ld}\n",
              static_cast<long>(Display.left), static_cast<long>(Display.top),
              static_cast<long>(Display.right), static_cast<long>(Display.bottom));
  if (options.window && !options.exclusive && options.scale > 1) {
    std::printf("display: the window shows it %d times its size\n", options.scale);
  }
  if (options.exclusive) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    if (PrimarySurface->GetSurfaceDesc(&desc) == DD_OK) {
      std::printf("display: %u back buffer(s) in the flipping chain\n",
                  static_cast<unsigned>(desc.dwBackBufferCount));
    }
  }
}

// Kept at file scope so the last position carries over from one scene to the next.
Pointer g_pointer;

// Takes the window's messages; false once the host is asked to stop.
bool pump_messages() {
  MSG message;
  bool keep_going = true;
  // The queue is drained even after a quit request. PM_REMOVE takes WM_QUIT out for good, so
  // callers must act on the false result; a later call would not see it again.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) keep_going = false;
    if (message.message == WM_MOUSEMOVE) {
      // Client coordinates are the display's pixels, whatever the window's scale.
      g_pointer.seen = true;
      // The SHORT casts keep the sign of coordinates left of or above the client area: 0xFFFF
      // becomes -1, not 65535.
      g_pointer.at = POINT{static_cast<SHORT>(LOWORD(message.lParam)),
                           static_cast<SHORT>(HIWORD(message.lParam))};
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) keep_going = false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return keep_going;
}

// Waits until `deadline` (GetTickCount time), serving input meanwhile.
bool wait_until(DWORD deadline, SceneRun* run) {
  for (;;) {
    // The unsigned difference read as signed survives the tick counter's wrap: deadline 5 at tick
    // 0xFFFFFFFB gives 10 ms left. It is recomputed after each input wake, so input never shortens
    // a frame.
    const LONG remaining = static_cast<LONG>(deadline - GetTickCount());
    if (remaining <= 0) return true;
    SleepTime = remaining;
    // No handles: the wait ends on input (result 0, the handle count) or on time-out.
    const DWORD result = vek_WaitForEvent(nullptr, 0, nullptr, nullptr);
    if (result == WAIT_TIMEOUT) return true;
    ++run->input_wakes;
    if (!pump_messages()) return false;
  }
}

}  // namespace

HWND open_display(const Options& options) {
  if (options.window && !zp_set_window_backend(ZP_WINDOW_SDL2)) {
    std::printf("display: no SDL2 window in this build, staying headless\n");
  }
  ZpWindowConfig window_config;
  // Read first and written back whole, so that only the scale changes.
  zp_get_window_config(&window_config);
  window_config.window_scale = options.scale;
  zp_set_window_config(&window_config);
  WNDCLASSA window_class;
  std::memset(&window_class, 0, sizeof(window_class));
  window_class.lpfnWndProc = window_procedure;
  window_class.lpszClassName = "zoruvu-showcase";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "zoruvu-showcase", "zoruvu showcase", WS_POPUP | WS_VISIBLE,
                                kWindowLeft, kWindowTop, options.width, options.height,
                                nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    std::printf("display: no window\n");
    return nullptr;
  }
  int code;
  if (options.exclusive) {
    code = vek_ModeExclusive(window, options.width, options.height, -1, TRUE);
  } else {
    // The client area's screen position: presentation stretches into Display.
    Display.left = kWindowLeft;
    Display.top = kWindowTop;
    code = vek_ModeNormal(window, options.width, options.height, FALSE);
  }
  if (code != 0) {
    // The result's meaning and the refusal behind it, which the mode call left in
    // GetLastError.
    char reason[512];
    std::printf("display: %s failed with %s\n",
                options.exclusive ? "vek_ModeExclusive" : "vek_ModeNormal",
                zp_describe_mode_result(code, reason, sizeof reason));
    // Cleans up here, after the reason was read, so a null result leaves the caller nothing to
    // close.
    close_display(window);
    return nullptr;
  }
  describe_display(options);
  return window;
}

// The DirectDraw cleanup comes first, while the window still exists. A null window is accepted.
void close_display(HWND window) {
  vek_DxDrawCleanup();
  if (window) DestroyWindow(window);
}

SceneRun run_scene(const Scene& scene, const Options& options) {
  SceneRun run;
  const DWORD start = GetTickCount();
  for (int index = 0; index < options.frames && !run.quit; ++index) {
    scene.draw({BackSurface, options.width, options.height, index, options.frames, g_pointer});
    const HRESULT result = scene.present ? scene.present() : vek_Flip();
    if (result == DD_OK) {
      ++run.presented;
    } else {
      // Only the first failure's code is kept; later ones just add to the count, and the loop goes
      // on.
      if (run.failed++ == 0) run.first_error = result;
    }
    // Counted from the start, not from the previous frame, so rounding does not add up: at 60 fps
    // the deadlines are 16, 33 and 50 ms. The fps must not be zero.
    const DWORD deadline = start + static_cast<DWORD>((index + 1) * 1000LL / options.fps);
    run.quit = !pump_messages() || !wait_until(deadline, &run);
  }
  run.milliseconds = GetTickCount() - start;
  return run;
}

}  // namespace showcase
