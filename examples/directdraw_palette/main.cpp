// Palette cycling: a DirectDraw program of the 8-bit era, starting at WinMain. It sets
// 640 x 480 x 8 full screen, takes the screen's palette from the colour table of its bitmap
// resource, copies the bitmap's colour indices onto the back buffer through a lock, and
// turns the last 16 palette entries by one every frame, so that the stripes flow without
// a pixel being redrawn.
//
//   directdraw_palette [-frames N] [-shot file.bmp]
#include <windows.h>
#include <ddraw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "resource.h"
#include "screen_shot.h"

#define CYCLE_FIRST 240
#define CYCLE_COUNT 16

static LPDIRECTDRAW lpDD;
static LPDIRECTDRAWSURFACE lpDDSPrimary, lpDDSBack;
static LPDIRECTDRAWPALETTE lpDDPal;
static PALETTEENTRY colours[256];
static BOOL bQuit;

// The bitmap resource's header, colour table and pixels, as the resource holds them.
static const BITMAPINFOHEADER* LockBitmapResource(HINSTANCE hInstance, int id) {
  HRSRC found = FindResource(hInstance, MAKEINTRESOURCE(id), RT_BITMAP);
  if (found == NULL) return NULL;
  return (const BITMAPINFOHEADER*)LockResource(LoadResource(hInstance, found));
}

static BOOL LoadPalette(const BITMAPINFOHEADER* bitmap) {
  const RGBQUAD* table = (const RGBQUAD*)((const BYTE*)bitmap + bitmap->biSize);
  int count = bitmap->biClrUsed ? (int)bitmap->biClrUsed : 256;
  for (int i = 0; i < count && i < 256; ++i) {
    colours[i].peRed = table[i].rgbRed;
    colours[i].peGreen = table[i].rgbGreen;
    colours[i].peBlue = table[i].rgbBlue;
    colours[i].peFlags = 0;
  }
  if (lpDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, colours, &lpDDPal, NULL) != DD_OK) return FALSE;
  return lpDDSPrimary->SetPalette(lpDDPal) == DD_OK;
}

// The bitmap's indices tiled over the surface.
static void TileIndices(LPDIRECTDRAWSURFACE surface, const BITMAPINFOHEADER* bitmap) {
  DDSURFACEDESC ddsd;
  memset(&ddsd, 0, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  if (surface->Lock(NULL, &ddsd, DDLOCK_WAIT, NULL) != DD_OK) return;
  const int count = bitmap->biClrUsed ? (int)bitmap->biClrUsed : 256;
  const BYTE* bits = (const BYTE*)bitmap + bitmap->biSize + count * sizeof(RGBQUAD);
  const LONG width = bitmap->biWidth, height = bitmap->biHeight;
  const LONG stride = (width + 3) & ~3;
  for (DWORD y = 0; y < ddsd.dwHeight; ++y) {
    const BYTE* row = bits + (height - 1 - (LONG)y % height) * stride;  // bottom-up rows
    BYTE* target = (BYTE*)ddsd.lpSurface + y * ddsd.lPitch;
    for (DWORD x = 0; x < ddsd.dwWidth; ++x) target[x] = row[x % width];
  }
  surface->Unlock(NULL);
}

static void CyclePalette(void) {
  PALETTEENTRY first = colours[CYCLE_FIRST];
  memmove(&colours[CYCLE_FIRST], &colours[CYCLE_FIRST + 1], (CYCLE_COUNT - 1) * sizeof(PALETTEENTRY));
  colours[CYCLE_FIRST + CYCLE_COUNT - 1] = first;
  lpDDPal->SetEntries(0, CYCLE_FIRST, CYCLE_COUNT, &colours[CYCLE_FIRST]);
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessage(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_DESTROY:
      bQuit = TRUE;
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hWnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
  (void)hPrevInstance;
  int frames = -1;
  const char* shot = NULL;
  char options[512];
  strncpy(options, lpCmdLine, sizeof(options) - 1);
  options[sizeof(options) - 1] = '\0';
  for (char* word = strtok(options, " \t"); word; word = strtok(NULL, " \t")) {
    if (strcmp(word, "-frames") == 0 && (word = strtok(NULL, " \t"))) frames = atoi(word);
    else if (strcmp(word, "-shot") == 0) shot = strtok(NULL, " \t");
  }
  WNDCLASS wc;
  memset(&wc, 0, sizeof(wc));
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = hInstance;
  wc.lpszClassName = "PaletteCycling";
  RegisterClass(&wc);
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST, "PaletteCycling", "Palette cycling", WS_POPUP, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), NULL, NULL,
                             hInstance, NULL);
  ShowWindow(hwnd, nCmdShow);

  const BITMAPINFOHEADER* stripes = LockBitmapResource(hInstance, IDB_STRIPES);
  DDSURFACEDESC ddsd;
  memset(&ddsd, 0, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  ddsd.dwBackBufferCount = 1;
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (stripes == NULL || DirectDrawCreate(NULL, &lpDD, NULL) != DD_OK ||
      lpDD->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
      lpDD->SetDisplayMode(640, 480, 8) != DD_OK || lpDD->CreateSurface(&ddsd, &lpDDSPrimary, NULL) != DD_OK ||
      lpDDSPrimary->GetAttachedSurface(&caps, &lpDDSBack) != DD_OK || !LoadPalette(stripes)) {
    MessageBox(hwnd, "DirectDraw could not be set up at 8 bits", "Palette cycling", MB_OK);
    return 1;
  }
  TileIndices(lpDDSBack, stripes);
  lpDDSPrimary->Flip(NULL, DDFLIP_WAIT);

  MSG msg;
  int frame = 0;
  while (!bQuit && frame != frames) {
    if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    CyclePalette();
    ++frame;
    Sleep(1);
  }
  if (shot) {
    RECT area = {0, 0, 640, 480};
    if (!SaveScreenShot(lpDDSPrimary, &area, shot)) return 1;
  }
  printf("%d frames cycled\n", frame);
  lpDDPal->Release();
  lpDDSPrimary->Release();
  lpDD->Release();
  if (!bQuit) DestroyWindow(hwnd);
  return 0;
}
