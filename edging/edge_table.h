// Reading a picture's edge table in the form it was built in.
//
// The table's record form follows the bit depth of the picture's surface: EdgePoint16 at
// 16 bits per pixel, EdgePoint32 at 24 and 32. Every reader asks the picture's surface, so a
// table is never walked with the wrong record size.
#pragma once

#include <cstdint>
#include <cstring>

#include "zoruvu/picture.h"

namespace zoruvu {

enum class EdgeForm { kNone, kNarrow, kWide };

inline EdgeForm edge_form_for_bits(uint32_t bits_per_pixel) {
  switch (bits_per_pixel) {
    case 16: return EdgeForm::kNarrow;
    case 24:
    case 32: return EdgeForm::kWide;
    default: return EdgeForm::kNone;
  }
}

inline EdgeForm edge_form_of(IDirectDrawSurface* surface) {
  if (!surface) return EdgeForm::kNone;
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  if (surface->GetPixelFormat(&format) != DD_OK) return EdgeForm::kNone;
  return edge_form_for_bits(format.dwRGBBitCount);
}

// Calls fn(const EdgePoint16*, count) or fn(const EdgePoint32*, count) for the picture's
// table; does nothing when there is no table or its form cannot be told.
template <class Fn>
void with_edge_table(const tag_vek_Picture& picture, EdgeForm form, Fn&& fn) {
  if (!picture.Edges || picture.EdgeCount == 0) return;
  if (form == EdgeForm::kNarrow) {
    fn(static_cast<const EdgePoint16*>(picture.Edges), picture.EdgeCount);
  } else if (form == EdgeForm::kWide) {
    fn(static_cast<const EdgePoint32*>(picture.Edges), picture.EdgeCount);
  }
}

}  // namespace zoruvu
