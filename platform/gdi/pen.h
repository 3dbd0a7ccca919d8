// Pens: a style, a width and a colour. The dashed styles draw solid; DC_PEN draws in the
// colour of the DC it is selected into.
#pragma once

#include <atomic>

#include "gdi/gdi_objects.h"
#include "gdi/pixel_format.h"

namespace zp::gdi {

class Pen : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Pen;
  Pen(UINT style, int width, COLORREF colour, bool dc_colour = false)
      : GdiObject(kKind), style(style), width(width < 1 ? 1 : width), colour(kept_colour(colour)),
        dc_colour(dc_colour) {}
  bool draws() const { return style != PS_NULL; }
  UINT style;
  int width;  // 1 or more
  COLORREF colour;
  bool dc_colour;
  std::atomic<int> selections{0};  // DCs it is selected into: it cannot be deleted meanwhile
};

}  // namespace zp::gdi
