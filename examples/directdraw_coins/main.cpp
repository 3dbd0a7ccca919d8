// Turning coins: a DirectDraw program as they were written, starting at WinMain. Full
// screen it puts 640 x 480 x 16 on the screen with a flipping back buffer; with -window it
// runs in a 320 x 240 window, drawing on an off-screen back buffer that is copied to the
// window through a clipper. Its coins are animated sprites: the eight frames of a turning
// coin side by side in one bitmap resource, copied to an off-screen surface with GDI and
// drawn with a source colour key (magenta, matched to the surface's pixel format the way
// programs of the era did it, by drawing the colour with GDI and reading it back through a
// lock). The coins roll across the screen, clipped at its edges by hand since BltFast does
// not clip, and GDI writes the title and a counter on the back buffer before each flip. It
// draws only while it is the active program, and waits for messages while it is not.
//
//   directdraw_coins [-window] [-frames N [-hold]] [-shot file.bmp]
//
// -hold keeps the last frame on the screen until the window is closed. -shot saves what
// the screen shows at the end (the whole screen full screen, the window's client area
// windowed).
#include <windows.h>
#include <ddraw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "resource.h"
#include "screen_shot.h"

#define NUM_COINS 6
#define COIN_SIZE 32
#define COIN_FRAMES 8
#define KEY_COLOUR RGB(255, 0, 255)
#define FIELD_COLOUR RGB(0, 64, 32)

static LPDIRECTDRAW lpDD;
static LPDIRECTDRAWSURFACE lpDDSPrimary, lpDDSBack, lpDDSCoins;
static LPDIRECTDRAWCLIPPER lpClipper;
static HINSTANCE hInst;
static HWND hwndMain;
static RECT rcWindow;   // the client area on the screen, kept by WM_MOVE and WM_SIZE
static BOOL bWindowed;
static int nWidth, nHeight;
static DWORD dwFieldColour;
static BOOL bActive;    // the program is the active one: WM_ACTIVATEAPP
static BOOL bClosed;    // the window was asked to close
static BOOL bQuit;

// The surface's pixel value for a colour: GDI draws it on the surface's top-left pixel, a
// lock reads what it became, and the pixel is put back.
static DWORD ColorMatch(LPDIRECTDRAWSURFACE surface, COLORREF colour) {
  HDC hdc;
  COLORREF saved = CLR_INVALID;
  if (surface->GetDC(&hdc) == DD_OK) {
    saved = GetPixel(hdc, 0, 0);
    SetPixel(hdc, 0, 0, colour);
    surface->ReleaseDC(hdc);
  }
  DWORD value = CLR_INVALID;
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  if (surface->Lock(NULL, &ddsd, DDLOCK_WAIT, NULL) == DD_OK) {
    value = 0;
    CopyMemory(&value, ddsd.lpSurface, ddsd.ddpfPixelFormat.dwRGBBitCount / 8);
    surface->Unlock(NULL);
  }
  if (saved != CLR_INVALID && surface->GetDC(&hdc) == DD_OK) {
    SetPixel(hdc, 0, 0, saved);
    surface->ReleaseDC(hdc);
  }
  return value;
}

// Copies a bitmap resource onto the whole of a surface through GDI, stretching it when
// their sizes differ.
static BOOL CopyBitmapResource(LPDIRECTDRAWSURFACE surface, int id) {
  HBITMAP hbm = (HBITMAP)LoadImage(hInst, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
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
    StretchBlt(hdc, 0, 0, ddsd.dwWidth, ddsd.dwHeight, hdcImage, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    surface->ReleaseDC(hdc);
  }
  SelectObject(hdcImage, old);
  DeleteDC(hdcImage);
  DeleteObject(hbm);
  return ok;
}

// The coin strip's pixels and key, made again after its memory was lost.
static BOOL LoadCoins(void) {
  if (!CopyBitmapResource(lpDDSCoins, IDB_COINS)) return FALSE;
  DWORD key = ColorMatch(lpDDSCoins, KEY_COLOUR);
  DDCOLORKEY ddck = {key, key};
  return lpDDSCoins->SetColorKey(DDCKEY_SRCBLT, &ddck) == DD_OK;
}

static BOOL InitDirectDraw(void) {
  if (DirectDrawCreate(NULL, &lpDD, NULL) != DD_OK) return FALSE;
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  if (bWindowed) {
    if (lpDD->SetCooperativeLevel(hwndMain, DDSCL_NORMAL) != DD_OK) return FALSE;
    ddsd.dwFlags = DDSD_CAPS;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    if (lpDD->CreateSurface(&ddsd, &lpDDSPrimary, NULL) != DD_OK) return FALSE;
    if (lpDD->CreateClipper(0, &lpClipper, NULL) != DD_OK) return FALSE;
    if (lpClipper->SetHWnd(0, hwndMain) != DD_OK || lpDDSPrimary->SetClipper(lpClipper) != DD_OK) return FALSE;
    ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    ddsd.dwWidth = nWidth;
    ddsd.dwHeight = nHeight;
    if (lpDD->CreateSurface(&ddsd, &lpDDSBack, NULL) != DD_OK) return FALSE;
  } else {
    if (lpDD->SetCooperativeLevel(hwndMain, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) return FALSE;
    if (lpDD->SetDisplayMode(nWidth, nHeight, 16) != DD_OK) return FALSE;
    ddsd.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    ddsd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ddsd.dwBackBufferCount = 1;
    if (lpDD->CreateSurface(&ddsd, &lpDDSPrimary, NULL) != DD_OK) return FALSE;
    DDSCAPS caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (lpDDSPrimary->GetAttachedSurface(&caps, &lpDDSBack) != DD_OK) return FALSE;
  }
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  ddsd.dwWidth = COIN_SIZE * COIN_FRAMES;
  ddsd.dwHeight = COIN_SIZE;
  if (lpDD->CreateSurface(&ddsd, &lpDDSCoins, NULL) != DD_OK) return FALSE;
  dwFieldColour = ColorMatch(lpDDSBack, FIELD_COLOUR);
  return LoadCoins();
}

static void ReleaseObjects(void) {
  if (lpDDSCoins) lpDDSCoins->Release();
  if (bWindowed && lpDDSBack) lpDDSBack->Release();
  if (lpClipper) lpClipper->Release();
  if (lpDDSPrimary) lpDDSPrimary->Release();
  if (lpDD) lpDD->Release();
}

// After a mode change or a switch away: the surfaces' memory back, and the coins redrawn
// onto it.
static BOOL RestoreAll(void) {
  if (lpDDSPrimary->Restore() != DD_OK) return FALSE;
  if (bWindowed && lpDDSBack->Restore() != DD_OK) return FALSE;
  if (lpDDSCoins->Restore() != DD_OK) return FALSE;
  return LoadCoins();
}

// Where coin i is in frame n: each rolls right along its own row at its own speed, coming
// back in from the left, and turns through the strip's frames from its own phase.
static void CoinAt(int i, int n, int* x, int* y, int* strip_frame) {
  const int span = nWidth + COIN_SIZE;
  *x = (i * 97 + n * (2 + i % 3)) % span - COIN_SIZE;
  *y = nHeight / 6 + i * (nHeight - nHeight / 6 - COIN_SIZE) / (NUM_COINS - 1);
  *strip_frame = (n / 2 + i) % COIN_FRAMES;
}

// A coin drawn with its key, cut to the back buffer where it hangs over an edge.
static void DrawCoin(int x, int y, int strip_frame) {
  RECT source = {strip_frame * COIN_SIZE, 0, strip_frame * COIN_SIZE + COIN_SIZE, COIN_SIZE};
  if (x < 0) source.left -= x, x = 0;
  if (x + (source.right - source.left) > nWidth) source.right = source.left + nWidth - x;
  if (source.right <= source.left) return;
  lpDDSBack->BltFast(x, y, lpDDSCoins, &source, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}

static void DrawFrame(int n) {
  DDBLTFX fx;
  ZeroMemory(&fx, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = dwFieldColour;
  lpDDSBack->Blt(NULL, NULL, NULL, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  for (int i = 0; i < NUM_COINS; ++i) {
    int x, y, strip_frame;
    CoinAt(i, n, &x, &y, &strip_frame);
    DrawCoin(x, y, strip_frame);
  }
  HDC hdc;
  if (lpDDSBack->GetDC(&hdc) == DD_OK) {
    char title[64], format[32], text[64];
    LoadString(hInst, IDS_TITLE, title, sizeof(title));
    LoadString(hInst, IDS_COUNTER, format, sizeof(format));
    wsprintf(text, format, NUM_COINS, n);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, 8, 4, title, lstrlen(title));
    TextOut(hdc, 8, 22, text, lstrlen(text));
    lpDDSBack->ReleaseDC(hdc);
  }
}

static void Present(void) {
  for (;;) {
    HRESULT hr = bWindowed ? lpDDSPrimary->Blt(&rcWindow, lpDDSBack, NULL, DDBLT_WAIT, NULL)
                           : lpDDSPrimary->Flip(NULL, DDFLIP_WAIT);
    if (hr != DDERR_SURFACELOST || !RestoreAll()) return;
  }
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      bActive = (BOOL)wParam;
      return 0;
    case WM_MOVE:
    case WM_SIZE:
      GetClientRect(hWnd, &rcWindow);
      ClientToScreen(hWnd, (LPPOINT)&rcWindow.left);
      ClientToScreen(hWnd, (LPPOINT)&rcWindow.right);
      break;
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
  hInst = hInstance;
  int frames = -1;
  BOOL hold = FALSE;
  const char* shot = NULL;
  char options[512];
  lstrcpyn(options, lpCmdLine, sizeof(options));
  for (char* word = strtok(options, " \t"); word; word = strtok(NULL, " \t")) {
    if (strcmp(word, "-window") == 0) bWindowed = TRUE;
    else if (strcmp(word, "-frames") == 0 && (word = strtok(NULL, " \t"))) frames = atoi(word);
    else if (strcmp(word, "-hold") == 0) hold = TRUE;
    else if (strcmp(word, "-shot") == 0) shot = strtok(NULL, " \t");
  }
  nWidth = bWindowed ? 320 : 640;
  nHeight = bWindowed ? 240 : 480;

  WNDCLASS wc;
  ZeroMemory(&wc, sizeof(wc));
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = hInstance;
  wc.hIcon = LoadIcon(NULL, IDI_APPLICATION);
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = "TurningCoins";
  RegisterClass(&wc);
  char title[64];
  LoadString(hInstance, IDS_TITLE, title, sizeof(title));
  DWORD style = bWindowed ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX : WS_POPUP;
  RECT frame = {0, 0, nWidth, nHeight};
  AdjustWindowRect(&frame, style, FALSE);
  hwndMain = CreateWindowEx(0, "TurningCoins", title, style, bWindowed ? 120 : 0, bWindowed ? 90 : 0,
                            frame.right - frame.left, frame.bottom - frame.top, NULL, NULL, hInstance, NULL);
  if (hwndMain == NULL) return 1;
  ShowWindow(hwndMain, nCmdShow);
  UpdateWindow(hwndMain);
  if (!InitDirectDraw()) {
    MessageBox(hwndMain, "DirectDraw could not be set up", title, MB_OK);
    ReleaseObjects();
    return 1;
  }

  MSG msg;
  int n = 0;
  while (!bQuit) {
    if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (bActive && n != frames) {
      DrawFrame(++n);
      Present();
    } else if (n == frames && !hold) {
      break;
    } else {
      WaitMessage();  // nothing to draw until the program is active again, or asked to end
    }
  }
  if (shot) {
    RECT area = {0, 0, nWidth, nHeight};
    if (bWindowed) area = rcWindow;
    if (!SaveScreenShot(lpDDSPrimary, &area, shot)) return 1;
  }
  printf("%d frames\n", n);
  if (bClosed) printf("asked to close\n");
  ReleaseObjects();
  if (!bQuit) DestroyWindow(hwndMain);
  return 0;
}
