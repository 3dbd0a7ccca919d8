// Alt+Enter as games of the era did it: the same program in a window and full screen, the
// mode set again at each switch, the pictures loaded once and kept.
//
//   alt_enter [assets folder] [--wait]
//
// The window procedure follows the era's pattern: WM_ACTIVATEAPP says whether the game is
// active (it draws only then, and waits for messages otherwise), a timer moves the rocket,
// WM_PAINT is left to DefWindowProcA, and Alt+Enter (WM_SYSKEYDOWN with VK_RETURN) switches
// the mode. Without --wait the program plays a script (a few frames windowed, Alt+Enter, a
// few full screen, Alt+Enter, a few windowed again) and closes its window, so it runs
// unattended; with --wait it runs until the window is closed or the program is asked to
// end (Ctrl+C, SIGTERM). On Linux the window is headless unless the environment asks for a
// real one: ZORUVU_WINDOW=sdl (and ZORUVU_WINDOW_SCALE=2 for a window twice the size).
#include <zoruvu/zoruvu.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr UINT_PTR kMoveTimer = 1;
constexpr DWORD kWindowedStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kFullScreenStyle = WS_POPUP;

struct Game {
  HWND window = nullptr;
  bool active = false;      // from WM_ACTIVATEAPP: draw only while active
  bool full_screen = false;
  bool switch_asked = false;
  bool asked_to_close = false;
  RECT windowed_place{64, 48, 64 + kWidth, 48 + kHeight};  // client area, screen coordinates
  tag_vek_Picture* rocket = nullptr;
  int rocket_x = 0;
  int frames = 0;          // in the current mode
  int frames_drawn = 0;    // of them, with the rocket seen where it was drawn
  int switches = 0;
  bool every_frame_drawn = true;
};
Game game;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      game.active = wparam != FALSE;
      return 0;
    case WM_TIMER:
      if (wparam == kMoveTimer) game.rocket_x = (game.rocket_x + 2) % (kWidth - 40);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter: bit 29 says Alt is held. The default procedure does nothing with it.
      if (wparam == VK_RETURN && (lparam & (1 << 29))) {
        game.switch_asked = true;
        return 0;
      }
      break;
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) PostMessageA(window, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      game.asked_to_close = true;
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kMoveTimer);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// The window's frame for a client area at `client`, in the style of the mode.
void place_window(DWORD style, const RECT& client) {
  RECT outer = client;
  AdjustWindowRect(&outer, style, FALSE);
  SetWindowLongA(game.window, GWL_STYLE, static_cast<LONG>(style | WS_VISIBLE));
  SetWindowPos(game.window, HWND_TOP, outer.left, outer.top, outer.right - outer.left,
               outer.bottom - outer.top, SWP_FRAMECHANGED | SWP_SHOWWINDOW);
}

// Sets the mode: full screen with a flipping chain, or a window whose client area is the
// display; the pictures stay (they live in system memory, in the one pixel format both
// modes share).
bool set_mode(bool full_screen) {
  int result;
  if (full_screen) {
    place_window(kFullScreenStyle, RECT{0, 0, kWidth, kHeight});
    result = vek_ModeExclusive(game.window, kWidth, kHeight, 1, FALSE);
  } else {
    place_window(kWindowedStyle, game.windowed_place);
    POINT corner{0, 0};
    ClientToScreen(game.window, &corner);
    Display.left = corner.x;
    Display.top = corner.y;
    result = vek_ModeNormal(game.window, kWidth, kHeight, FALSE);
  }
  if (result != 0) {
    std::fprintf(stderr, "%s mode failed: %d\n", full_screen ? "full-screen" : "windowed", result);
    return false;
  }
  game.full_screen = full_screen;
  SetWindowTextA(game.window, full_screen ? "alt enter: full screen" : "alt enter: windowed");
  return true;
}

uint32_t pixel_at(IDirectDrawSurface* surface, int x, int y) {
  DDSURFACEDESC desc = {};
  desc.dwSize = sizeof(desc);
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return 0xFFFFFFFFu;
  const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount / 8);
  uint32_t value = 0;
  std::memcpy(&value, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
              static_cast<size_t>(bytes));
  surface->Unlock(desc.lpSurface);
  return value;
}

void draw_frame() {
  DDBLTFX fx = {};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = vek_GetColor(BackSurface, game.full_screen ? RGB(40, 16, 16) : RGB(16, 32, 48));
  BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  DescSurface = BackSurface;
  Picture = game.rocket;
  DX = game.rocket_x;
  DY = 100;
  Param1 = 1;
  vek_BltFast();
  // The rocket's middle, where it was drawn, is the picture's own pixel: the picture
  // survived the switches and draws in this mode.
  const int x = game.rocket->Rect.right / 2, y = game.rocket->Rect.bottom / 2;
  const bool seen = pixel_at(BackSurface, game.rocket_x + x, 100 + y) ==
                    pixel_at(game.rocket->Surface, x, y);
  vek_Flip();
  ++game.frames;
  if (seen) ++game.frames_drawn;
}

void report_mode() {
  std::printf("%s: %d frames, the picture drawn in %d\n",
              game.full_screen ? "full screen" : "windowed", game.frames, game.frames_drawn);
  game.every_frame_drawn = game.every_frame_drawn && game.frames == game.frames_drawn;
  game.frames = game.frames_drawn = 0;
}

void switch_mode() {
  game.switch_asked = false;
  report_mode();
  if (set_mode(!game.full_screen)) ++game.switches;
}

// The unattended run: Alt+Enter after a few frames in each mode, then close.
void play_script() {
  constexpr int kFramesPerMode = 5;
  if (game.frames < kFramesPerMode) return;
  if (game.switches < 2) {
    PostMessageA(game.window, WM_SYSKEYDOWN, VK_RETURN, 1 | (1 << 29));
  } else {
    PostMessageA(game.window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  bool wait = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wait") == 0) wait = true;
    else if (assets.empty()) assets = argv[i];
  }
  if (assets.empty()) assets = "assets";

  WNDCLASSA window_class = {};
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = window_procedure;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = "alt-enter";
  RegisterClassA(&window_class);
  RECT outer = game.windowed_place;
  AdjustWindowRect(&outer, kWindowedStyle, FALSE);
  game.window = CreateWindowExA(0, "alt-enter", "alt enter", kWindowedStyle | WS_VISIBLE,
                                outer.left, outer.top, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
  if (!game.window) {
    std::fprintf(stderr, "no window\n");
    return 1;
  }
  // Both modes at the desktop's depth, so that pictures loaded once fit either.
  HDC screen = GetDC(nullptr);
  DisplayMode_BPPOrder[0] = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(nullptr, screen);
  if (!set_mode(false)) return 1;
  game.rocket = vek_LoadBitmap((assets + "/rocket.bmp").c_str(), DDSCAPS_SYSTEMMEMORY);
  if (!game.rocket || !game.rocket->Surface) {
    std::fprintf(stderr, "cannot load %s/rocket.bmp\n", assets.c_str());
    vek_FreePicture(&game.rocket);
    vek_DxDrawCleanup();
    return 1;
  }
  SetTimer(game.window, kMoveTimer, 20, nullptr);

  bool announced = false;
  for (;;) {
    MSG message;
    if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
      if (!GetMessageA(&message, nullptr, 0, 0)) break;
      TranslateMessage(&message);
      DispatchMessageA(&message);
      continue;
    }
    if (game.switch_asked) switch_mode();
    if (!game.active) {  // not ours to draw on: wait for the user to come back
      WaitMessage();
      continue;
    }
    draw_frame();
    if (!announced) {
      std::printf("ready\n");
      std::fflush(stdout);
      announced = true;
    }
    if (!wait) play_script();
    SleepTime = 16;  // about 60 frames a second; messages and timers end the wait early
    vek_WaitForEvent(nullptr, 0, nullptr, nullptr);
  }
  report_mode();
  if (game.asked_to_close) std::printf("asked to close\n");
  std::printf("%d switches, the picture kept and drawn in every frame: %s\n", game.switches,
              game.every_frame_drawn ? "yes" : "no");

  vek_FreePicture(&game.rocket);
  vek_DxDrawCleanup();
  return game.every_frame_drawn ? 0 : 1;
}
