// Solid brushes, for FillRgn.
#pragma once

#include "gdi/gdi_objects.h"

namespace zp::gdi {

class Brush : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  explicit Brush(COLORREF colour) : GdiObject(kKind), colour(colour & 0xFFFFFF) {}
  COLORREF colour;
};

}  // namespace zp::gdi
