// Bouncing balls: a DirectDraw program as they were written, starting at WinMain. It puts
// 640 x 480 x 16 on the screen, full screen with a flipping back buffer (or, with -window,
// in a 320 x 240 window with an off-screen back buffer copied through a clipper), copies
// its bitmap resources to off-screen surfaces with GDI (stretched to the surface: the
// backdrop's tiles are half size in the window), tiles the backdrop, moves colour-keyed
// balls and writes its title with GDI, until Escape, or for -frames N frames. It draws only
// while it is the active program, and waits for messages while it is not.
//
//   directdraw_sprites [-window] [-frames N [-hold]] [-shot file.bmp]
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

#define NUM_BALLS 4
#define BALL_SIZE 32

static int min(int a, int b) { return a < b ? a : b; }

static void OffsetRectBy(RECT* rect, POINT offset) {
  rect->left += offset.x, rect->right += offset.x, rect->top += offset.y, rect->bottom += offset.y;
}

static LPDIRECTDRAW lpDD;
static LPDIRECTDRAWSURFACE lpDDSPrimary, lpDDSBack, lpDDSBackdrop, lpDDSBall;
static LPDIRECTDRAWCLIPPER lpClipper;
static HWND hwndMain;
static RECT rcWindow;   // the client area on the screen, kept by WM_MOVE and WM_SIZE
static BOOL bWindowed;
static int nWidth, nHeight, nTile;
static BOOL bActive;    // the program is the active one: WM_ACTIVATEAPP
static BOOL bClosed;    // the window was asked to close
static BOOL bQuit;

struct Ball {
  int x, y, dx, dy;
};
static Ball balls[NUM_BALLS] = {{10, 20, 3, 2}, {200, 40, -2, 3}, {100, 150, 4, -3}, {250, 100, -3, -2}};

// Copies a bitmap onto the whole of a surface through GDI, stretching it when their sizes
// differ.
static HRESULT CopyBitmap(LPDIRECTDRAWSURFACE surface, HBITMAP hbm) {
  BITMAP bm;
  GetObject(hbm, sizeof(bm), &bm);
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  ddsd.dwFlags = DDSD_HEIGHT | DDSD_WIDTH;
  surface->GetSurfaceDesc(&ddsd);
  HDC hdcImage = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(hdcImage, hbm);
  HDC hdc;
  HRESULT hr = surface->GetDC(&hdc);
  if (hr == DD_OK) {
    StretchBlt(hdc, 0, 0, ddsd.dwWidth, ddsd.dwHeight, hdcImage, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    surface->ReleaseDC(hdc);
  }
  SelectObject(hdcImage, old);
  DeleteDC(hdcImage);
  return hr;
}

// A bitmap resource on an off-screen surface of width x height.
static LPDIRECTDRAWSURFACE LoadBitmapSurface(HINSTANCE hInstance, int id, int width, int height) {
  HBITMAP hbm = (HBITMAP)LoadImage(hInstance, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (hbm == NULL) return NULL;
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  ddsd.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  ddsd.dwWidth = width;
  ddsd.dwHeight = height;
  LPDIRECTDRAWSURFACE surface = NULL;
  if (lpDD->CreateSurface(&ddsd, &surface, NULL) == DD_OK && CopyBitmap(surface, hbm) != DD_OK) {
    surface->Release();
    surface = NULL;
  }
  DeleteObject(hbm);
  return surface;
}

// The colour key is the surface's own top-left pixel.
static void KeyOnTopLeft(LPDIRECTDRAWSURFACE surface) {
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  if (surface->Lock(NULL, &ddsd, DDLOCK_WAIT, NULL) != DD_OK) return;
  DWORD pixel = 0;
  CopyMemory(&pixel, ddsd.lpSurface, ddsd.ddpfPixelFormat.dwRGBBitCount / 8);
  surface->Unlock(NULL);
  DDCOLORKEY key = {pixel, pixel};
  surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

static BOOL InitDirectDraw(HINSTANCE hInstance) {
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
    lpClipper->SetHWnd(0, hwndMain);
    lpDDSPrimary->SetClipper(lpClipper);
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
  lpDDSBackdrop = LoadBitmapSurface(hInstance, IDB_BACKDROP, nTile, nTile);
  lpDDSBall = LoadBitmapSurface(hInstance, IDB_BALL, BALL_SIZE, BALL_SIZE);
  if (lpDDSBackdrop == NULL || lpDDSBall == NULL) return FALSE;
  KeyOnTopLeft(lpDDSBall);
  return TRUE;
}

static void ReleaseObjects(void) {
  if (lpDDSBall) lpDDSBall->Release();
  if (lpDDSBackdrop) lpDDSBackdrop->Release();
  if (bWindowed && lpDDSBack) lpDDSBack->Release();
  if (lpClipper) lpClipper->Release();
  if (lpDDSPrimary) lpDDSPrimary->Release();
  if (lpDD) lpDD->Release();
}

static void MoveBalls(void) {
  for (int i = 0; i < NUM_BALLS; ++i) {
    Ball& b = balls[i];
    b.x += b.dx;
    b.y += b.dy;
    if (b.x < 0 || b.x > nWidth - BALL_SIZE) b.dx = -b.dx, b.x += 2 * b.dx;
    if (b.y < 0 || b.y > nHeight - BALL_SIZE) b.dy = -b.dy, b.y += 2 * b.dy;
  }
}

static void DrawFrame(HINSTANCE hInstance, int frame) {
  // BltFast does not clip: the tiles at the edges are cut to the screen.
  for (int y = 0; y < nHeight; y += nTile)
    for (int x = 0; x < nWidth; x += nTile) {
      RECT tile = {0, 0, min(nTile, nWidth - x), min(nTile, nHeight - y)};
      lpDDSBack->BltFast(x, y, lpDDSBackdrop, &tile, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
    }
  RECT ball = {0, 0, BALL_SIZE, BALL_SIZE};
  for (int i = 0; i < NUM_BALLS; ++i)
    lpDDSBack->BltFast(balls[i].x, balls[i].y, lpDDSBall, &ball, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
  HDC hdc;
  if (lpDDSBack->GetDC(&hdc) == DD_OK) {
    char title[64], format[32], text[64];
    LoadString(hInstance, IDS_TITLE, title, sizeof(title));
    LoadString(hInstance, IDS_FRAME, format, sizeof(format));
    sprintf(text, format, frame);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, 8, 8, title, (int)strlen(title));
    TextOut(hdc, 8, 28, text, (int)strlen(text));
    lpDDSBack->ReleaseDC(hdc);
  }
}

static void Present(void) {
  if (bWindowed) {
    lpDDSPrimary->Blt(&rcWindow, lpDDSBack, NULL, DDBLT_WAIT, NULL);
  } else {
    while (lpDDSPrimary->Flip(NULL, DDFLIP_WAIT) == DDERR_SURFACELOST) {
      if (lpDDSPrimary->Restore() != DD_OK) break;
    }
  }
}

LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      bActive = (BOOL)wParam;
      return 0;
    case WM_MOVE:
    case WM_SIZE: {
      POINT origin = {0, 0};
      GetClientRect(hWnd, &rcWindow);
      ClientToScreen(hWnd, &origin);
      OffsetRectBy(&rcWindow, origin);
      break;
    }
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
    if (strcmp(word, "-window") == 0) bWindowed = TRUE;
    else if (strcmp(word, "-frames") == 0 && (word = strtok(NULL, " \t"))) frames = atoi(word);
    else if (strcmp(word, "-hold") == 0) hold = TRUE;
    else if (strcmp(word, "-shot") == 0) shot = strtok(NULL, " \t");
  }
  nWidth = bWindowed ? 320 : 640;
  nHeight = bWindowed ? 240 : 480;
  nTile = bWindowed ? 32 : 64;

  WNDCLASS wc;
  ZeroMemory(&wc, sizeof(wc));
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = hInstance;
  wc.hCursor = LoadCursor(NULL, IDC_ARROW);
  wc.lpszClassName = "BouncingBalls";
  RegisterClass(&wc);
  char title[64];
  LoadString(hInstance, IDS_TITLE, title, sizeof(title));
  hwndMain = CreateWindowEx(0, "BouncingBalls", title, WS_POPUP, bWindowed ? 100 : 0,
                            bWindowed ? 80 : 0, nWidth, nHeight, NULL, NULL, hInstance, NULL);
  if (hwndMain == NULL) return 1;
  ShowWindow(hwndMain, nCmdShow);
  UpdateWindow(hwndMain);
  if (!InitDirectDraw(hInstance)) {
    MessageBox(hwndMain, "DirectDraw could not be set up", title, MB_OK);
    ReleaseObjects();
    return 1;
  }

  MSG msg;
  int frame = 0;
  while (!bQuit) {
    if (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else if (bActive && frame != frames) {
      MoveBalls();
      DrawFrame(hInstance, ++frame);
      Present();
    } else if (frame == frames && !hold) {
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
  printf("%d frames; ball 0 at (%d, %d)\n", frame, balls[0].x, balls[0].y);
  if (bClosed) printf("asked to close\n");
  ReleaseObjects();
  if (!bQuit) DestroyWindow(hwndMain);
  return 0;
}
