/*
 * Works out the destination area that a frame's layers cover at a given position, by moving each
 * picture's rectangle and merging the results; the frame itself is only read.
 */
#include "animation/frame_bounds.h"

#include "animation/frame_list.h"
#include "core/word32.h"
#include "zoruvu/picture.h"

namespace zoruvu {

RECT layer_rect(const FrameLayer& layer, int32_t x, int32_t y) {
  const int32_t dx = word32::add(x, layer.OffsetX);
  const int32_t dy = word32::add(y, layer.OffsetY);
  const RECT& r = layer.MainPicture->Rect;
  return RECT{word32::add(dx, r.left), word32::add(dy, r.top), word32::add(dx, r.right),
              word32::add(dy, r.bottom)};
}

RECT frame_bounds(const FrameNode* frame, int32_t x, int32_t y) {
  if (!first_layer_has_picture(frame)) return kEmptyRect;
  const FrameLayer* layers = frame->Layers();
  RECT bounds = layer_rect(layers[0], x, y);
  for (uint32_t i = 1; i < frame->LayerCount; ++i) {
    // Layers without a picture are skipped because layer_rect reads the picture's Rect without a
    // null test.
    if (layers[i].MainPicture) widen(bounds, layer_rect(layers[i], x, y));
  }
  return bounds;
}

}  // namespace zoruvu
