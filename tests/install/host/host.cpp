// A small host program built against the installed library: a window, a windowed display,
// surfaces of each format, a keyed blit and a presented frame.
#include <zoruvu/zoruvu.h>

#include <cstdio>
#include <cstring>

namespace {

// Makes a 16 x 16 surface in system memory with the given channel masks. On success the caller
// owns the reference in out and has to release it.
bool make_surface(IDirectDraw* dd, DWORD bits, DWORD r, DWORD g, DWORD b, IDirectDrawSurface** out) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  desc.dwWidth = 16;
  desc.dwHeight = 16;
  desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  // An 8-bit surface holds palette indices, so it needs the extra flag and its masks stay 0.
  desc.ddpfPixelFormat.dwFlags = bits == 8 ? (DDPF_RGB | DDPF_PALETTEINDEXED8) : DDPF_RGB;
  desc.ddpfPixelFormat.dwRGBBitCount = bits;
  desc.ddpfPixelFormat.dwRBitMask = r;
  desc.ddpfPixelFormat.dwGBitMask = g;
  desc.ddpfPixelFormat.dwBBitMask = b;
  return dd->CreateSurface(&desc, out, nullptr) == DD_OK;
}

}  // namespace

// Returns 0 only if every surface format could be made and the frame was presented, so a calling
// script can rely on the exit code.
int main() {
  HWND window = CreateWindowExA(0, "host", "host", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr,
                                nullptr, nullptr);
  // The mode is set only once a window exists. DxDraw and BackSurface are used below on the
  // strength of its success.
  if (!window || vek_ModeNormal(window, 320, 240, FALSE) != 0) {
    std::puts("host: no display");
    return 1;
  }
  // The two 16-bit formats differ in their masks alone: 5-6-5 and 5-5-5.
  struct Format { DWORD bits, r, g, b; } formats[] = {
      {16, 0xF800, 0x07E0, 0x001F}, {16, 0x7C00, 0x03E0, 0x001F},
      {24, 0xFF0000, 0xFF00, 0xFF}, {32, 0xFF0000, 0xFF00, 0xFF}, {8, 0, 0, 0}};
  for (const Format& f : formats) {
    IDirectDrawSurface* surface = nullptr;
    if (!make_surface(DxDraw, f.bits, f.r, f.g, f.b, &surface)) {
      std::printf("host: no %u-bit surface\n", static_cast<unsigned>(f.bits));
      return 1;
    }
    surface->Release();
  }
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  // A fill takes a raw pixel value, so the colour is first converted for the back surface.
  fx.dwFillColor = vek_GetColor(BackSurface, RGB(200, 100, 50));
  if (BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) != DD_OK) return 1;
  // The result is kept so that the display and then its window can be taken down before it is
  // reported.
  HRESULT presented = vek_Flip();
  vek_DxDrawCleanup();
  DestroyWindow(window);
  std::printf("host: presented a frame, result %ld\n", static_cast<long>(presented));
  return presented == DD_OK ? 0 : 1;
}
