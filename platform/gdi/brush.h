// Brushes: solid colours, the hollow brush that paints nothing, and the DC brush that paints
// in the colour of the DC it is selected into.
#pragma once

#include <atomic>

#include "gdi/gdi_objects.h"
#include "gdi/pixel_format.h"

namespace zp::gdi {

class Brush : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  enum class Paint { kSolid, kHollow, kDcColour };
  explicit Brush(COLORREF colour, Paint paint = Paint::kSolid)
      : GdiObject(kKind), colour(kept_colour(colour)), paint(paint) {}
  COLORREF colour;
  Paint paint;
  std::atomic<int> selections{0};  // DCs it is selected into: it cannot be deleted meanwhile
};

}  // namespace zp::gdi
