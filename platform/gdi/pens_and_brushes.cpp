// CreatePen, CreatePenIndirect and CreateBrushIndirect, and the colours DC_PEN and DC_BRUSH
// draw with.
#include <new>

#include "gdi/device_context.h"
#include "zoruvu_platform/kernel.h"

using namespace zp::gdi;

extern "C" {

// Only the style bits of `style` are looked at; the others are dropped by the mask. A width of 0
// is accepted, and the Pen constructor raises it to 1.
HPEN WINAPI CreatePen(int style, int width, COLORREF colour) {
  const UINT kind = static_cast<UINT>(style) & PS_STYLE_MASK;
  // PS_NULL has to be in this list: otherwise a null pen of width 3 would be turned into PS_SOLID
  // below and start to draw. PS_DASH with width 3 does become solid, while with width 1 it keeps
  // its style.
  const bool wide_allowed = kind == PS_SOLID || kind == PS_INSIDEFRAME || kind == PS_NULL;
  if (kind > PS_INSIDEFRAME || width < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Win32 draws a dashed style wider than one pixel as a solid one.
  const UINT drawn = width > 1 && !wide_allowed ? PS_SOLID : kind;
  auto pen = std::shared_ptr<Pen>(new (std::nothrow) Pen(drawn, width, colour));
  if (!pen) return nullptr;
  return to_handle(register_object(std::move(pen)));
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Only x of the width is used. Going through CreatePen applies the same checks and style change.
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush) {
  // Hatched and pattern brushes are refused here, so lbHatch is never read.
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const Brush::Paint paint = brush->lbStyle == BS_NULL ? Brush::Paint::kHollow : Brush::Paint::kSolid;
  auto made = std::shared_ptr<Brush>(new (std::nothrow) Brush(brush->lbColor, paint));
  if (!made) return nullptr;
  return to_handle(register_object(std::move(made)));
}

COLORREF WINAPI SetDCBrushColor(HDC hdc, COLORREF colour) {
  // The member pointer chooses the DC field, which lets the brush and pen colours share one
  // helper.
  return exchange_colour<&DeviceContext::dc_brush_colour>(hdc, colour);
}

COLORREF WINAPI GetDCBrushColor(HDC hdc) { return read_colour<&DeviceContext::dc_brush_colour>(hdc); }

COLORREF WINAPI SetDCPenColor(HDC hdc, COLORREF colour) {
  return exchange_colour<&DeviceContext::dc_pen_colour>(hdc, colour);
}

COLORREF WINAPI GetDCPenColor(HDC hdc) { return read_colour<&DeviceContext::dc_pen_colour>(hdc); }

}  // extern "C"
