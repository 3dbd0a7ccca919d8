// A window with a message loop: the arrow keys move a sprite, Escape or closing the window
// ends the program.
//
//   arrow_keys [assets folder] [--window]
//
// Without --window the program plays a short script of key presses by posting them to its
// own window, so it runs unattended (on Linux the window is then headless). With --window
// it shows a real window (SDL2 on Linux) and waits for your keys.
#include <zoruvu/zoruvu.h>
#if !defined(_WIN32)
#include <zoruvu_platform/control.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Why the last call failed, in the system's words (the code in hex when it has none).
std::string last_error_text() {
  const DWORD error = GetLastError();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string reason = length ? std::string(text, length) : "";
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(error));
  return reason.empty() ? code : reason;
}

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kStep = 8;

struct Sprite {
  int x = 128;
  int y = 100;
};
Sprite sprite;

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
      // The repeat count (bits 0-15) says how many presses this message stands for.
      for (int repeat = static_cast<int>(lparam & 0xFFFF); repeat > 0; --repeat) {
        if (wparam == VK_LEFT) sprite.x -= kStep;
        if (wparam == VK_RIGHT) sprite.x += kStep;
        if (wparam == VK_UP) sprite.y -= kStep;
        if (wparam == VK_DOWN) sprite.y += kStep;
      }
      if (wparam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void draw_frame(tag_vek_Picture* picture) {
  DDBLTFX fx = {};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = vek_GetColor(BackSurface, RGB(16, 48, 32));
  BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  DescSurface = BackSurface;
  Picture = picture;
  DX = sprite.x;
  DY = sprite.y;
  Param1 = 1;
  vek_BltFast();
  vek_Flip();
}

// Serves every waiting message; false once the window is gone.
bool pump_messages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) return false;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

// The unattended run: right twice, down once, left three times (one message with a repeat
// count of 3), then close.
void post_script(HWND window, int frame) {
  struct Press {
    WPARAM key;
    LPARAM repeat;
  };
  static const Press script[] = {{VK_RIGHT, 1}, {VK_RIGHT, 1}, {VK_DOWN, 1}, {VK_LEFT, 3}};
  const int count = static_cast<int>(sizeof(script) / sizeof(script[0]));
  if (frame < count) {
    PostMessageA(window, WM_KEYDOWN, script[frame].key, script[frame].repeat);
  } else {
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string assets;
  bool interactive = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      interactive = true;
    } else if (assets.empty()) {
      assets = argv[i];
    }
  }
  if (assets.empty()) assets = "assets";
#if !defined(_WIN32)
  if (interactive && !zp_set_window_backend(ZP_WINDOW_SDL2)) {
    std::fprintf(stderr, "this build has no SDL2 windows\n");
    return 1;
  }
#endif

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = window_procedure;
  window_class.lpszClassName = "arrow-keys";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "arrow-keys", "arrow keys", WS_POPUP | WS_VISIBLE, 0, 0,
                                kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", last_error_text().c_str());
    return 1;
  }
  if (const int code = vek_ModeNormal(window, kWidth, kHeight, FALSE); code != 0) {
    std::fprintf(stderr, "no display (vek_ModeNormal gave %d): %s\n", code,
                 last_error_text().c_str());
    return 1;
  }
  tag_vek_Picture* rocket = vek_LoadBitmap((assets + "/rocket.bmp").c_str(), DDSCAPS_SYSTEMMEMORY);
  if (!rocket || !rocket->Surface) {
    std::fprintf(stderr, "cannot load %s/rocket.bmp: %s\n", assets.c_str(),
                 last_error_text().c_str());
    vek_FreePicture(&rocket);
    vek_DxDrawCleanup();
    return 1;
  }

  int frames = 0;
  for (;;) {
    if (!interactive) post_script(window, frames);
    if (!pump_messages()) break;
    draw_frame(rocket);
    ++frames;
    SleepTime = 16;  // about 60 frames a second; input ends the wait early
    vek_WaitForEvent(nullptr, 0, nullptr, nullptr);
  }
  std::printf("%d frames, sprite ended at (%d, %d)\n", frames, sprite.x, sprite.y);

  vek_FreePicture(&rocket);
  vek_DxDrawCleanup();
  return 0;
}
