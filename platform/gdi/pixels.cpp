// GetPixel and SetPixel.
#include "gdi/device_context.h"

using namespace zp::gdi;

namespace {

bool inside(const DeviceContext& dc, int x, int y) {
  return dc.can_draw() && x >= 0 && y >= 0 && x < dc.memory.width && y < dc.memory.height;
}

}  // namespace

extern "C" {

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
  auto dc = find_dc(hdc);
  if (!dc || !inside(*dc, x, y)) return CLR_INVALID;
  PixelFormat f = dc->format();
  uint32_t value = load_pixel(dc->row(y), x, f.bits_per_pixel);
  return rgb_to_colorref(rgb_from_pixel(f, value));
}

// Stores the colour converted to the DC's format (nearest palette entry when indexed) and
// returns the colour actually stored.
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  auto dc = find_dc(hdc);
  if (!dc || !inside(*dc, x, y)) return CLR_INVALID;
  PixelFormat f = dc->format();
  uint32_t value = dc->pixel_of(colour, f);
  store_pixel(dc->row(y), x, f.bits_per_pixel, value);
  return rgb_to_colorref(rgb_from_pixel(f, value));
}

}  // extern "C"
