/*
 * Resolves a DC's pen and brush to pixel values and fills clipped rectangles with such values.
 * current_ink goes through brush_pixel for the brush, and fill_box goes row by row through
 * fill_span, which does the horizontal clipping.
 */
#include "gdi/drawing.h"

#include <algorithm>

#include "gdi/stock_objects.h"

namespace zp::gdi {

bool brush_pixel(const DeviceContext& dc, const Brush& brush, const PixelFormat& format,
                 uint32_t* value) {
  // *value is left untouched here, so callers must check the result first.
  if (brush.paint == Brush::Paint::kHollow) return false;
  const COLORREF colour = brush.paint == Brush::Paint::kDcColour ? dc.dc_brush_colour : brush.colour;
  *value = dc.pixel_of(colour, format);
  return true;
}

Ink current_ink(const DeviceContext& dc) {
  Ink ink;
  ink.format = dc.format();
  const std::shared_ptr<Pen> pen = dc.pen.object() ? dc.pen.object() : default_pen();
  const std::shared_ptr<Brush> brush = dc.brush.object() ? dc.brush.object() : default_brush();
  if (pen && pen->draws()) {
    ink.pen_draws = true;
    ink.pen_style = pen->style;
    ink.pen_width = pen->width;
    const COLORREF colour = pen->dc_colour ? dc.dc_pen_colour : pen->colour;
    ink.pen_pixel = dc.pixel_of(colour, ink.format);
  }
  if (brush) ink.brush_paints = brush_pixel(dc, *brush, ink.format, &ink.brush_pixel);
  return ink;
}

void fill_span(const DeviceContext& dc, int bits_per_pixel, int64_t y, int64_t x0, int64_t x1,
               uint32_t value) {
  // Clipping is done in 64 bits, so the casts below only see coordinates inside the memory. A span
  // [-3, 5) becomes 5 pixels from column 0.
  if (y < 0 || y >= dc.memory.height) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, dc.memory.width);
  if (x0 >= x1) return;
  fill_row(bits_per_pixel, dc.row(static_cast<LONG>(y)), static_cast<int>(x0),
           static_cast<int>(x1 - x0), value);
}

void fill_box(const DeviceContext& dc, int bits_per_pixel, int64_t left, int64_t top,
              int64_t right, int64_t bottom, uint32_t value) {
  // Rows are clamped before the loop, so a huge box costs no more than the rows that exist.
  top = std::max<int64_t>(top, 0);
  bottom = std::min<int64_t>(bottom, dc.memory.height);
  for (int64_t y = top; y < bottom; ++y) fill_span(dc, bits_per_pixel, y, left, right, value);
}

}  // namespace zp::gdi
