// CreateSolidBrush and FillRgn: a region's rectangles painted into a DC.
#include <algorithm>
#include <new>

#include "gdi/brush.h"
#include "gdi/device_context.h"
#include "gdi/drawing.h"
#include "gdi/region.h"

using namespace zp::gdi;

extern "C" {

HBRUSH WINAPI CreateSolidBrush(COLORREF colour) {
  auto brush = std::shared_ptr<Brush>(new (std::nothrow) Brush(colour));
  if (!brush) return nullptr;
  return to_handle(register_object(std::move(brush)));
}

// Region coordinates are used directly as pixel positions in the DC's memory.
BOOL WINAPI FillRgn(HDC hdc, HRGN handle, HBRUSH brush_handle) {
  auto dc = find_dc(hdc);
  auto region = find<Region>(handle);
  auto brush = find<Brush>(brush_handle);
  if (!dc || !region || !brush) return FALSE;
  // A DC that cannot be drawn on counts as success, unlike a bad handle.
  if (!dc->can_draw()) return TRUE;
  const PixelFormat format = dc->format();
  uint32_t value = 0;
  if (!brush_pixel(*dc, *brush, format, &value)) return TRUE;  // a hollow brush
  int count = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(region->area(), &count);
  for (int i = 0; i < count; ++i) {
    // Each box is clipped to the surface: on one 10 pixels wide, -5 to 20 becomes 0 to 10. A box
    // wholly outside ends with left >= right or top >= bottom, and the loop below then paints
    // nothing.
    int32_t left = std::max<int32_t>(boxes[i].x1, 0), right = std::min<int32_t>(boxes[i].x2, dc->memory.width);
    int32_t top = std::max<int32_t>(boxes[i].y1, 0), bottom = std::min<int32_t>(boxes[i].y2, dc->memory.height);
    for (int32_t y = top; y < bottom && left < right; ++y)
      fill_row(format.bits_per_pixel, dc->row(y), left, right - left, value);
  }
  return TRUE;
}

}  // extern "C"
