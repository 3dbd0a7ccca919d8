// Colour keys of a picture, and the two conversions between COLORREF and pixel values.
#include <cstring>

#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "pictures/surface_pixel.h"
#include "zoruvu/picture.h"

namespace {

using zoruvu::LockedSurface;

void set_source_key(IDirectDrawSurface* surface, DWORD key) {
  DDCOLORKEY ck;
  ck.dwColorSpaceLowValue = key;
  ck.dwColorSpaceHighValue = key;
  surface->SetColorKey(DDCKEY_SRCBLT, &ck);
}

// Below 16 bits per pixel GDI chooses the palette entry: pixel (0, 0) is painted with the
// colour, read back through a lock and painted back with what it held.
uint32_t palette_index_of(IDirectDrawSurface* surface, DWORD colour) {
  bool remembered = false;
  COLORREF previous = 0;
  HDC dc = nullptr;
  if (surface->GetDC(&dc) == DD_OK) {
    previous = GetPixel(dc, 0, 0);
    remembered = true;
    SetPixel(dc, 0, 0, colour);
    surface->ReleaseDC(dc);
  }
  uint32_t result = 0xFFFFFFFFu;
  {
    LockedSurface lock(surface);
    if (lock.ok()) {
      const uint32_t bits = lock.bits_per_pixel();
      result = static_cast<uint32_t>(lock.bits()[0]) & ((1u << bits) - 1u);
    }
  }
  if (remembered && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, previous);
    surface->ReleaseDC(dc);
  }
  return result;
}

}  // namespace

extern "C" ZORUVU_API DWORD VEKAPI vek_GetColor(IDirectDrawSurface* surface, DWORD colour) {
  if (!surface) return 0xFFFFFFFFu;
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  if (surface->GetPixelFormat(&format) != DD_OK) return 0xFFFFFFFFu;
  if (format.dwRGBBitCount >= 16) {
    return zoruvu::colorref_to_pixel(colour, format.dwRBitMask, format.dwGBitMask,
                                     format.dwBBitMask);
  }
  return palette_index_of(surface, colour);
}

DWORD tag_vek_Picture::GetRGB(int x, int y) {
  if (!Surface || x < 0 || y < 0) return 0;
  LockedSurface lock(Surface);
  if (!lock.ok() || !zoruvu::contains(lock, x, y)) return 0;
  const uint32_t pixel = zoruvu::read_pixel(lock, x, y);
  // Palettised surfaces have no channel masks; their channels read as 0.
  return zoruvu::pixel_to_colorref(pixel, lock.red_mask(), lock.green_mask(), lock.blue_mask());
}

void tag_vek_Picture::SetColorkey(int x, int y) {
  if (!Surface) return;
  DWORD key;
  {
    LockedSurface lock(Surface);
    // A position off the surface has no pixel to take the key from: the key stays.
    if (!lock.ok() || !zoruvu::contains(lock, x, y)) return;
    key = zoruvu::key_of_pixel(zoruvu::read_pixel(lock, x, y), lock);
  }
  set_source_key(Surface, key);
}

void tag_vek_Picture::SetColorkey(DWORD colour) {
  if (!Surface) return;
  set_source_key(Surface, vek_GetColor(Surface, colour));
}
