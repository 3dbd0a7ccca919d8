// What shapes, lines and fills draw with, and how they put pixels: the DC's pen and brush as
// pixel values of its format, and horizontal spans clipped to its memory.
#pragma once

#include "gdi/device_context.h"

namespace zp::gdi {

struct Ink {
  PixelFormat format;
  bool pen_draws = false;
  UINT pen_style = PS_SOLID;
  int pen_width = 1;
  uint32_t pen_pixel = 0;
  bool brush_paints = false;
  uint32_t brush_pixel = 0;
};

// The DC's selected pen and brush (or BLACK_PEN and WHITE_BRUSH), as its format draws them.
Ink current_ink(const DeviceContext& dc);

// The pixel a brush paints on the DC; false for a hollow brush.
bool brush_pixel(const DeviceContext& dc, const Brush& brush, const PixelFormat& format,
                 uint32_t* value);

// Pixels [x0, x1) of row y, clipped to the DC's memory; nothing for an empty span.
void fill_span(const DeviceContext& dc, int bits_per_pixel, int64_t y, int64_t x0, int64_t x1,
               uint32_t value);
// Rows [top, bottom) of columns [left, right), clipped likewise.
void fill_box(const DeviceContext& dc, int bits_per_pixel, int64_t left, int64_t top,
              int64_t right, int64_t bottom, uint32_t value);

// A line from `from` to `to` in the ink's pen, the end point left out (a wide pen includes
// it), as LineTo draws it; nothing for a hollow pen or outside GDI's coordinate space.
void stroke_line(const DeviceContext& dc, const Ink& ink, POINT from, POINT to);

}  // namespace zp::gdi
