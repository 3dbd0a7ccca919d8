// Loads a GIF picture, gives it anti-aliased edges from a mask file and draws it five ways:
// keyed with its edges, translucent, and with the three lighting blends.
//
//   gif_edges [assets folder] [output .bmp]
//
// lantern_mask.gif is a GIF whose palette green gives each pixel's coverage: fully covered
// pixels stay in the picture, uncovered ones become the colour key, and the pixels in
// between become edge points that every keyed copy blends onto the destination.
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

void fill_stripes(IDirectDrawSurface* surface, int width, int height) {
  DDBLTFX fx = {};
  fx.dwSize = sizeof(fx);
  for (int x = 0; x < width; x += 16) {
    RECT stripe = {x, 0, x + 16, height};
    fx.dwFillColor = vek_GetColor(surface, (x / 16) % 2 ? RGB(40, 90, 140) : RGB(200, 200, 190));
    surface->Blt(&stripe, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }
}

void place(tag_vek_Picture* picture, int x, int y) {
  DescSurface = BackSurface;
  Picture = picture;
  DX = x;
  DY = y;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = argc > 1 ? argv[1] : "assets";
  const std::string output = argc > 2 ? argv[2] : "gif_edges.bmp";

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = DefWindowProcA;
  window_class.lpszClassName = "gif-edges";
  RegisterClassA(&window_class);
  HWND window = CreateWindowExA(0, "gif-edges", "gif edges", WS_POPUP | WS_VISIBLE, 0, 0, 560,
                                240, nullptr, nullptr, nullptr, nullptr);
  if (!window) {
    std::fprintf(stderr, "no window: %s\n", last_error_text().c_str());
    return 1;
  }
  if (const int code = vek_ModeNormal(window, 560, 240, FALSE); code != 0) {
    std::fprintf(stderr, "no display (vek_ModeNormal gave %d): %s\n", code,
                 last_error_text().c_str());
    return 1;
  }

  tag_vek_Picture* lantern = vek_LoadGif((assets + "/lantern.gif").c_str(), DDSCAPS_SYSTEMMEMORY);
  std::string mask = assets + "/lantern_mask.gif";
  if (!lantern || !lantern->Surface || !lantern->EdgingAlpha(mask.data())) {
    std::fprintf(stderr, "cannot load the lantern or its mask from %s: %s\n", assets.c_str(),
                 last_error_text().c_str());
    vek_FreePicture(&lantern);
    vek_DxDrawCleanup();
    return 1;
  }
  std::printf("lantern: %u edge points\n", static_cast<unsigned>(lantern->EdgeCount));

  fill_stripes(BackSurface, 560, 240);
  place(lantern, 8, 70);
  Param1 = 1;  // keyed, with the edges
  vek_BltFast();
  place(lantern, 116, 70);
  Param1 = 128;  // the destination keeps 128/256 of its weight
  vek_Transparent();
  place(lantern, 224, 70);
  vek_Crystal();
  place(lantern, 332, 70);
  vek_BlackScale();
  place(lantern, 440, 70);
  vek_Multiply();

  const HRESULT presented = vek_Flip();
  const HRESULT saved = vek_SurfaceToBitmap(BackSurface, nullptr, output.c_str());
  std::printf("presented: %s, saved %s: %s\n", presented == DD_OK ? "yes" : "no",
              output.c_str(), saved == DD_OK ? "yes" : "no");

  vek_FreePicture(&lantern);
  vek_DxDrawCleanup();
  DestroyWindow(window);
  return presented == DD_OK && saved == DD_OK ? 0 : 1;
}
