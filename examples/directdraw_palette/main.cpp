// Palette cycling: a DirectDraw program of the 8-bit era, starting at WinMain. It sets
// 640 x 480 x 8 full screen, takes the screen's palette from the colour table of its bitmap
// resource, tiles the bitmap over the back buffer with GDI (which gives each pixel the
// palette entry of its colour), and turns the last 16 palette entries by one every frame,
// so that the stripes flow without a pixel being redrawn. It cycles only while it is the
// active program, and waits for messages while it is not.
//
//   directdraw_palette [-frames N [-hold]] [-shot file.bmp]
//
// -hold keeps the last frame on the screen until the window is closed.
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
static BOOL bActive;    // the program is the active one: WM_ACTIVATEAPP
static BOOL bClosed;    // the window was asked to close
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

// The bitmap resource tiled over the surface through GDI. The surface has no palette of its
// own, so its DC matches the bitmap's colours against the primary surface's palette.
static BOOL TileBitmap(HINSTANCE hInstance, LPDIRECTDRAWSURFACE surface, int id) {
  HBITMAP hbm = (HBITMAP)LoadImage(hInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (hbm == NULL) return FALSE;
  BITMAP bm;
  GetObject(hbm, sizeof(bm), &bm);
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  surface->GetSurfaceDesc(&ddsd);
  HDC hdcImage = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(hdcImage, hbm);
  HDC hdc;
  BOOL ok = surface->GetDC(&hdc) == DD_OK;
  if (ok) {
    for (DWORD y = 0; y < ddsd.dwHeight; y += bm.bmHeight)
      for (DWORD x = 0; x < ddsd.dwWidth; x += bm.bmWidth)
        BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcImage, 0, 0, SRCCOPY);
    surface->ReleaseDC(hdc);
  }
  SelectObject(hdcImage, old);
  DeleteDC(hdcImage);
  DeleteObject(hbm);
  return ok;
}

static void CyclePalette(void) {
  PALETTEENTRY first = colours[CYCLE_FIRST];
  MoveMemory(&colours[CYCLE_FIRST], &colours[CYCLE_FIRST + 1], (CYCLE_COUNT - 1) * sizeof(PALETTEENTRY));
  colours[CYCLE_FIRST + CYCLE_COUNT - 1] = first;
  lpDDPal->SetEntries(0, CYCLE_FIRST, CYCLE_COUNT, &colours[CYCLE_FIRST]);
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      bActive = (BOOL)wParam;
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostMessage(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_CLOSE:
      bClosed = TRUE;
      break;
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
  BOOL hold = FALSE;
  const char* shot = NULL;
  char options[512];
  strncpy(options, lpCmdLine, sizeof(options) - 1);
  options[sizeof(options) - 1] = '\0';
  for (char* word = strtok(options, " \t"); word; word = strtok(NULL, " \t")) {
    if (strcmp(word, "-frames") == 0 && (word = strtok(NULL, " \t"))) frames = atoi(word);
    else if (strcmp(word, "-hold") == 0) hold = TRUE;
    else if (strcmp(word, "-shot") == 0) shot = strtok(NULL, " \t");
  }
  WNDCLASS wc;
  ZeroMemory(&wc, sizeof(wc));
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
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  ddsd.dwBackBufferCount = 1;
  DDSCAPS caps;
  caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (stripes == NULL || DirectDrawCreate(NULL, &lpDD, NULL) != DD_OK ||
      lpDD->SetCooperativeLevel(hwnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
      lpDD->SetDisplayMode(640, 480, 8) != DD_OK || lpDD->CreateSurface(&ddsd, &lpDDSPrimary, NULL) != DD_OK ||
      lpDDSPrimary->GetAttachedSurface(&caps, &lpDDSBack) != DD_OK || !LoadPalette(stripes) ||
      !TileBitmap(hInstance, lpDDSBack, IDB_STRIPES)) {
    MessageBox(hwnd, "DirectDraw could not be set up at 8 bits", "Palette cycling", MB_OK);
    return 1;
  }
  lpDDSPrimary->Flip(NULL, DDFLIP_WAIT);

  MSG msg;
  int frame = 0;
  while (!bQuit) {
    if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (bActive && frame != frames) {
      CyclePalette();
      ++frame;
      Sleep(1);
    } else if (frame == frames && !hold) {
      break;
    } else {
      WaitMessage();  // nothing to cycle until the program is active again, or asked to end
    }
  }
  if (shot) {
    RECT area = {0, 0, 640, 480};
    if (!SaveScreenShot(lpDDSPrimary, &area, shot)) return 1;
  }
  printf("%d frames cycled\n", frame);
  if (bClosed) printf("asked to close\n");
  lpDDPal->Release();
  lpDDSPrimary->Release();
  lpDD->Release();
  if (!bQuit) DestroyWindow(hwnd);
  return 0;
}
