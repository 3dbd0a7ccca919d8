// The edge table rules the drawing targets check after a builder ran, and the rectangles
// the edge drawers and the blits may write.
#pragma once

#include <algorithm>
#include <cstdint>

#include "fuzz_display.h"
#include "picture_checks.h"
#include "support/locked_pixels.h"

namespace fuzz_support {

// A rectangle from 64-bit corners, each limited to the LONG range.
inline RECT long_rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto c = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return RECT{c(left), c(top), c(right), c(bottom)};
}

inline RECT intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The edge table of a picture: rows ascending, every record inside the surface, and (for
// the builders that key on 0) the surface pixel under each record 0.
inline void check_edge_table(const tag_vek_Picture& picture, bool pixels_zero, const char* builder) {
  if (picture.EdgeCount == 0) return;
  if (!picture.Edges || !picture.Surface) fail("edge records without a table or surface", builder);
  const zoruvu_test::LockedPixels pixels(picture.Surface);
  if (!pixels.ok()) fail("the picture stayed locked", builder);
  const bool sixteen_bits = pixels.bytes() == 2;  // a 16-bit picture's records are EdgePoint16
  int32_t last_y = INT32_MIN;
  for (uint32_t i = 0; i < picture.EdgeCount; ++i) {
    int32_t x, y;
    if (sixteen_bits) {
      const EdgePoint16& e = static_cast<const EdgePoint16*>(picture.Edges)[i];
      x = e.X, y = e.Y;
    } else {
      const EdgePoint32& e = static_cast<const EdgePoint32*>(picture.Edges)[i];
      x = e.X, y = e.Y;
    }
    if (!pixels.contains(x, y)) fail("an edge record outside the picture", builder);
    if (y < last_y) fail("edge records out of row order", builder);
    last_y = y;
    // The colour bytes only: a 32-bit pixel's fourth byte is not part of its colour.
    if (pixels_zero && (pixels.get(x, y) & 0xFFFFFFu) != 0)
      fail("the pixel under an edge record is not 0", builder);
  }
}

}  // namespace fuzz_support
