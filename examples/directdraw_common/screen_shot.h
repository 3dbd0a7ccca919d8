// Saves what the screen shows, as DirectDraw programs of the era did for their screenshot
// key: a rectangle of the primary surface, read through a lock, written as a 24-bit
// bottom-up bitmap file; 8-bit screens are read through the primary's palette. The part of
// the rectangle on the screen is saved (a window may hang over the screen's sides), at
// most 4096 pixels wide.
#pragma once

#include <windows.h>
#include <ddraw.h>

inline BOOL SaveScreenShot(LPDIRECTDRAWSURFACE primary, const RECT* area, LPCSTR file_name) {
  DDSURFACEDESC ddsd;
  ZeroMemory(&ddsd, sizeof(ddsd));
  ddsd.dwSize = sizeof(ddsd);
  PALETTEENTRY colours[256] = {};
  LPDIRECTDRAWPALETTE palette = NULL;
  if (primary->GetPalette(&palette) == DD_OK) {
    palette->GetEntries(0, 0, 256, colours);
    palette->Release();
  }
  if (primary->Lock(NULL, &ddsd, DDLOCK_WAIT, NULL) != DD_OK) return FALSE;
  const RECT screen = {0, 0, (LONG)ddsd.dwWidth, (LONG)ddsd.dwHeight};
  RECT shown;
  if (!IntersectRect(&shown, area, &screen) || shown.right - shown.left > 4096) {
    primary->Unlock(NULL);
    return FALSE;
  }
  area = &shown;
  const LONG width = area->right - area->left, height = area->bottom - area->top;
  const DWORD row_bytes = (DWORD)((width * 3 + 3) & ~3);
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info);
  file.bfSize = file.bfOffBits + row_bytes * (DWORD)height;
  info.biSize = sizeof(info);
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  HANDLE out = CreateFileA(file_name, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  BOOL ok = out != INVALID_HANDLE_VALUE;
  DWORD written;
  if (ok) ok = WriteFile(out, &file, sizeof(file), &written, NULL) && WriteFile(out, &info, sizeof(info), &written, NULL);
  const DDPIXELFORMAT& format = ddsd.ddpfPixelFormat;
  const DWORD bytes = format.dwRGBBitCount / 8;
  BYTE row[3 * 4096 + 4] = {};
  for (LONG y = height - 1; ok && y >= 0; --y) {
    const BYTE* source = (const BYTE*)ddsd.lpSurface + (area->top + y) * ddsd.lPitch + area->left * bytes;
    for (LONG x = 0; x < width; ++x) {
      DWORD pixel = 0;
      CopyMemory(&pixel, source + x * bytes, bytes);
      BYTE r, g, b;
      if (bytes == 1) {
        r = colours[pixel].peRed, g = colours[pixel].peGreen, b = colours[pixel].peBlue;
      } else {
        // Each channel scaled from its mask to 0-255, as GDI reads a pixel.
        DWORD masks[3] = {format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
        BYTE channel[3];
        for (int c = 0; c < 3; ++c) {
          DWORD m = masks[c], v = pixel & m;
          while (m && !(m & 1)) m >>= 1, v >>= 1;
          channel[c] = (BYTE)(m ? v * 255 / m : 0);
        }
        r = channel[0], g = channel[1], b = channel[2];
      }
      row[x * 3] = b, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
    }
    ok = WriteFile(out, row, row_bytes, &written, NULL);
  }
  primary->Unlock(NULL);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  return ok;
}
