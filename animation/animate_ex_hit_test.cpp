// Hit tests of the extended animation, both on the current frame's first layer: against its
// picture's outline region, or against the frame's bounds.
#include "animation/frame_bounds.h"
#include "animation/frame_list.h"
#include "core/word32.h"
#include "zoruvu/animation.h"
#include "zoruvu/picture.h"

using namespace zoruvu;

namespace {

// Hit tests answer only for an enabled animation whose current frame has a first picture.
const FrameLayer* hit_layer(const kavAnimateEx& animation) {
  if (!animation.Enabled || !first_layer_has_picture(animation.CurrentFrame)) return nullptr;
  return &animation.CurrentFrame->Layers()[0];
}

}  // namespace

// The point is relative to the animation's position; only the layer's offset is taken off.
int VEKAPI kavAnimateEx::PtInAnimate(POINT p) {
  const FrameLayer* layer = hit_layer(*this);
  if (!layer) return 0;
  HRGN region = layer->MainPicture->Region;
  if (!region) return 0;
  const int x = word32::sub(p.x, layer->OffsetX);
  const int y = word32::sub(p.y, layer->OffsetY);
  return PtInRegion(region, x, y) ? 1 : 0;
}

int VEKAPI kavAnimateEx::PtInAnimateBox(POINT p) {
  if (!hit_layer(*this)) return 0;
  return p.x >= Bounds.left && p.x < Bounds.right && p.y >= Bounds.top && p.y < Bounds.bottom;
}
