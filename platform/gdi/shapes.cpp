// Rectangle, Ellipse and FillRect: outlines in the DC's pen, insides in its brush, rows of
// spans in the DC's own pixel format.
#include <algorithm>
#include <cmath>
#include <utility>

#include "gdi/drawing.h"
#include "zoruvu_platform/user.h"

using namespace zp::gdi;

namespace {

struct Box {
  int64_t left, top, right, bottom;  // right and bottom excluded
  bool empty() const { return left >= right || top >= bottom; }
  Box grown(int64_t by) const { return Box{left - by, top - by, right + by, bottom + by}; }
};

Box normalised(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return Box{left, top, right, bottom};
}

// Where a shape's outline goes: the box its pen covers from outside, and the box inside
// the outline. A pen of width w is centred on the one-pixel outline (PS_INSIDEFRAME keeps
// it inside the box); the inside box is the outer one w pixels in on every side.
struct Outline {
  Box outer;
  Box inner;
};

Outline outline_of(const Box& box, const Ink& ink) {
  const int64_t w = ink.pen_width;
  const int64_t outside = ink.pen_style == PS_INSIDEFRAME ? 0 : (w - 1) / 2;
  const Box outer = box.grown(outside);
  return Outline{outer, outer.grown(-w)};
}

// With a NULL_PEN a shape is a pixel narrower and shorter, as in Win32.
Box without_pen(const Box& box) { return Box{box.left, box.top, box.right - 1, box.bottom - 1}; }

void fill_rectangle_outline(const DeviceContext& dc, const Ink& ink, const Outline& o) {
  const int bits = ink.format.bits_per_pixel;
  if (o.inner.empty()) {
    fill_box(dc, bits, o.outer.left, o.outer.top, o.outer.right, o.outer.bottom, ink.pen_pixel);
    return;
  }
  fill_box(dc, bits, o.outer.left, o.outer.top, o.outer.right, o.inner.top, ink.pen_pixel);
  fill_box(dc, bits, o.outer.left, o.inner.bottom, o.outer.right, o.outer.bottom, ink.pen_pixel);
  fill_box(dc, bits, o.outer.left, o.inner.top, o.inner.left, o.inner.bottom, ink.pen_pixel);
  fill_box(dc, bits, o.inner.right, o.inner.top, o.outer.right, o.inner.bottom, ink.pen_pixel);
}

// The pixels of row y whose centres lie inside the ellipse inscribed in `box`, as [x0, x1);
// false when none do. Worked in doubled coordinates, so that centres and half sizes stay
// whole; the span is symmetric about the box's centre.
bool ellipse_row(const Box& box, int64_t y, int64_t* x0, int64_t* x1) {
  if (box.empty() || y < box.top || y >= box.bottom) return false;
  const double width = static_cast<double>(box.right - box.left);
  const double height = static_cast<double>(box.bottom - box.top);
  const double across = static_cast<double>(box.left + box.right);
  const double v = static_cast<double>(2 * y + 1 - (box.top + box.bottom)) / height;
  if (v * v > 1.0) return false;
  const double half = width * std::sqrt(1.0 - v * v);
  *x0 = static_cast<int64_t>(std::ceil((across - half - 1.0) / 2.0));
  *x1 = static_cast<int64_t>(std::floor((across + half - 1.0) / 2.0)) + 1;
  return *x0 < *x1;
}

void fill_ellipse(const DeviceContext& dc, int bits, const Box& box, uint32_t value) {
  const int64_t top = std::max<int64_t>(box.top, 0);
  const int64_t bottom = std::min<int64_t>(box.bottom, dc.memory.height);
  for (int64_t y = top; y < bottom; ++y) {
    int64_t x0, x1;
    if (ellipse_row(box, y, &x0, &x1)) fill_span(dc, bits, y, x0, x1, value);
  }
}

// The ring between the outer and the inner ellipse in the pen, the inner one in the brush.
void draw_ellipse(const DeviceContext& dc, const Ink& ink, const Outline& o) {
  const int bits = ink.format.bits_per_pixel;
  const int64_t top = std::max<int64_t>(o.outer.top, 0);
  const int64_t bottom = std::min<int64_t>(o.outer.bottom, dc.memory.height);
  for (int64_t y = top; y < bottom; ++y) {
    int64_t ox0, ox1, ix0, ix1;
    if (!ellipse_row(o.outer, y, &ox0, &ox1)) continue;
    if (!ellipse_row(o.inner, y, &ix0, &ix1)) {
      fill_span(dc, bits, y, ox0, ox1, ink.pen_pixel);
      continue;
    }
    if (ink.brush_paints) fill_span(dc, bits, y, ix0, ix1, ink.brush_pixel);
    fill_span(dc, bits, y, ox0, ix0, ink.pen_pixel);
    fill_span(dc, bits, y, ix1, ox1, ink.pen_pixel);
  }
}

// Finds the DC and its ink and hands them with the normalised box to `draw`.
template <class Draw>
BOOL draw_shape(HDC hdc, int left, int top, int right, int bottom, Draw draw) {
  auto dc = find_dc(hdc);
  if (!dc) return FALSE;
  if (dc->can_draw()) draw(*dc, current_ink(*dc), normalised(left, top, right, bottom));
  return TRUE;
}

void draw_rectangle(const DeviceContext& dc, const Ink& ink, const Box& box) {
  const int bits = ink.format.bits_per_pixel;
  if (!ink.pen_draws) {
    const Box inside = without_pen(box);
    if (ink.brush_paints)
      fill_box(dc, bits, inside.left, inside.top, inside.right, inside.bottom, ink.brush_pixel);
    return;
  }
  const Outline outline = outline_of(box, ink);
  if (ink.brush_paints && !outline.inner.empty()) {
    fill_box(dc, bits, outline.inner.left, outline.inner.top, outline.inner.right,
             outline.inner.bottom, ink.brush_pixel);
  }
  fill_rectangle_outline(dc, ink, outline);
}

void draw_ellipse_shape(const DeviceContext& dc, const Ink& ink, const Box& box) {
  if (!ink.pen_draws) {
    if (ink.brush_paints) fill_ellipse(dc, ink.format.bits_per_pixel, without_pen(box), ink.brush_pixel);
    return;
  }
  draw_ellipse(dc, ink, outline_of(box, ink));
}

// COLOR_* indices run below 0x40; no brush handle is that small.
constexpr uintptr_t kLargestSystemColourBrush = 0x40;

}  // namespace

extern "C" {

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return draw_shape(hdc, left, top, right, bottom, draw_rectangle);
}

BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return draw_shape(hdc, left, top, right, bottom, draw_ellipse_shape);
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush_handle) {
  auto dc = find_dc(hdc);
  // A system colour may stand for a brush as its COLOR_* index + 1, as in a class brush.
  const auto system_colour = reinterpret_cast<uintptr_t>(brush_handle);
  if (system_colour >= 1 && system_colour <= kLargestSystemColourBrush) {
    brush_handle = GetSysColorBrush(static_cast<int>(system_colour) - 1);
  }
  auto brush = find<Brush>(brush_handle);
  if (!dc || !rect || !brush) return FALSE;
  if (!dc->can_draw()) return TRUE;
  const PixelFormat format = dc->format();
  uint32_t value = 0;
  if (brush_pixel(*dc, *brush, format, &value)) {
    fill_box(*dc, format.bits_per_pixel, rect->left, rect->top, rect->right, rect->bottom, value);
  }
  return TRUE;
}

}  // extern "C"
