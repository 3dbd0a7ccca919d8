// Loads a bitmap file and draws it colour-keyed and mirrored onto the back surface, then
// presents the frame and saves it as a bitmap file.
//
//   keyed_bitmap [assets folder] [output .bmp]
//
// The picture's colour key is its top-left pixel (magenta in rocket.bmp), so the rocket is
// drawn without its background. The display is a 320 x 240 window; on Linux the window is
// headless unless the platform is told otherwise, so the saved frame shows the result.
#include <zoruvu/zoruvu.h>

#include <cstdio>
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

void fill(IDirectDrawSurface* surface, COLORREF colour) {
  DDBLTFX fx = {};
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = vek_GetColor(surface, colour);
  surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// The parameter block carries the inputs of the drawing calls.
void draw_keyed(tag_vek_Picture* picture, int x, int y) {
  DescSurface = BackSurface;
  Picture = picture;
  DX = x;
  DY = y;
  Param1 = 1;  // with the source colour key (and the picture's edges, if it had any)
  vek_BltFast();
}

void draw_mirrored(tag_vek_Picture* picture, int x, int y) {
  DescSurface = BackSurface;
  Picture = picture;
  DX = x;
  DY = y;
  vek_ReflexBlt();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : "assets";
  const std::string output = argc > 2 ? argv[2] : "keyed_bitmap.bmp";

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.lpszClassName = "keyed-bitmap";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "keyed-bitmap", "keyed bitmap", WS_POPUP | WS_VISIBLE, 0, 0,
                                320, 240, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", last_error_text().c_str());
    return 1;
  }
  if (const int code = vek_ModeNormal(window, 320, 240, FALSE); code != 0) {
    std::fprintf(stderr, "no display (vek_ModeNormal gave %d): %s\n", code,
                 last_error_text().c_str());
    return 1;
  }

  tag_vek_Picture* rocket = vek_LoadBitmap((assets + "/rocket.bmp").c_str(), DDSCAPS_SYSTEMMEMORY);
  if (!rocket || !rocket->Surface) {  // null: no record; no Surface: the file was unusable
    std::fprintf(stderr, "cannot load %s/rocket.bmp: %s\n", assets.c_str(),
                 last_error_text().c_str());
    vek_FreePicture(&rocket);
    vek_DxDrawCleanup();
    return 1;
  }

  fill(BackSurface, RGB(20, 30, 60));
  draw_keyed(rocket, 40, 60);      // pointing right
  draw_mirrored(rocket, 200, 60);  // pointing left
  draw_keyed(rocket, 290, 150);    // half outside: the blit clips by itself
  std::printf("clipped copy placed at (%d, %d)\n", static_cast<int>(DX), static_cast<int>(DY));

  const HRESULT presented = vek_Flip();
  const HRESULT saved = vek_SurfaceToBitmap(BackSurface, nullptr, output.c_str());
  std::printf("presented: %s, saved %s: %s\n", presented == DD_OK ? "yes" : "no",
              output.c_str(), saved == DD_OK ? "yes" : "no");

  vek_FreePicture(&rocket);
  vek_DxDrawCleanup();
  DestroyWindow(window);
  return presented == DD_OK && saved == DD_OK ? 0 : 1;
}
