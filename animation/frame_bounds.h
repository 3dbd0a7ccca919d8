// Rectangles of the extended animation: the empty rectangle, widening, and the bounds rule
// (what a frame's layers cover on the destination).
#pragma once

#include <stdint.h>

#include "zoruvu/animation.h"

namespace zoruvu {

// A rectangle that widening leaves unchanged and that contains no point.
inline constexpr RECT kEmptyRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

inline bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Smaller left and top, larger right and bottom (signed).
inline void widen(RECT& area, const RECT& by) {
  if (by.left < area.left) area.left = by.left;
  if (by.top < area.top) area.top = by.top;
  if (by.right > area.right) area.right = by.right;
  if (by.bottom > area.bottom) area.bottom = by.bottom;
}

// The picture's Rect moved by (x + layer.OffsetX, y + layer.OffsetY). The layer has a picture.
RECT layer_rect(const FrameLayer& layer, int32_t x, int32_t y);

// The empty rectangle when the first layer has no picture; otherwise the first layer's
// rectangle widened by that of every further layer with a picture. Null frame: empty.
RECT frame_bounds(const FrameNode* frame, int32_t x, int32_t y);

inline bool first_layer_has_picture(const FrameNode* frame) {
  return frame && frame->Layers()[0].MainPicture;
}

}  // namespace zoruvu
