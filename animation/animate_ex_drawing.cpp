// Drawing the extended animation: Refresh draws the current frame's layers on the target
// surface through the parameter block when the animation is marked or overlaps the area
// being repainted; DrawAlpha draws the layers' second pictures on another surface.
#include "animation/animate_ex_state.h"
#include "animation/draw_types.h"
#include "animation/frame_list.h"
#include "core/word32.h"
#include "zoruvu/animation.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"
#include "zoruvu/primitives.h"

using namespace zoruvu;

namespace {

// An unmarked animation is drawn only where its bounds overlap the area (edges that only
// touch do not).
bool overlaps(RECT* area, RECT* bounds) {
  Param1 = reinterpret_cast<INT_PTR>(area);
  Param2 = reinterpret_cast<INT_PTR>(bounds);
  return vek_RectThRect_F() != 0;
}

// Each layer through its routine; the area limits the layers whose routine clips by Param2.
// A layer nobody set has no routine and nothing to draw.
void draw_layers(const kavAnimateEx& animation, RECT* area) {
  const FrameNode& frame = *animation.CurrentFrame;
  DescSurface = animation.TargetSurface;
  for (uint32_t i = 0; i < frame.LayerCount; ++i) {
    const FrameLayer& layer = frame.Layers()[i];
    if (!layer.DrawRoutine) continue;
    DX = word32::add(layer.OffsetX, animation.PosX);
    DY = word32::add(layer.OffsetY, animation.PosY);
    Picture = layer.MainPicture;
    Param2 = reinterpret_cast<INT_PTR>(area);
    Param1 = parameter_word(layer.DrawParam);
    Param3 = layer.MainPicture ? reinterpret_cast<INT_PTR>(&layer.MainPicture->Rect) : 0;
    layer.DrawRoutine();
  }
}

}  // namespace

void VEKAPI kavAnimateEx::Refresh(RECT* area) {
  if (!(StateFlags & kAnimateRedraw) && area && !overlaps(area, &Bounds)) return;
  StateFlags &= ~kAnimateRedraw;
  if (!Shown || !first_layer_has_picture(CurrentFrame)) {
    DrawnRect = kEmptyRect;
    return;
  }
  draw_layers(*this, area);
  DrawnRect = Bounds;
}

void VEKAPI kavAnimateEx::DrawAlpha(IDirectDrawSurface* surface) {
  if (!Shown || !first_layer_has_picture(CurrentFrame)) return;
  const FrameNode& frame = *CurrentFrame;
  if (!frame.Layers()[0].AlphaPicture) return;
  Param1 = 1;
  DescSurface = surface;
  for (uint32_t i = 0; i < frame.LayerCount; ++i) {
    const FrameLayer& layer = frame.Layers()[i];
    DX = word32::add(layer.OffsetX, PosX);
    DY = word32::add(layer.OffsetY, PosY);
    Picture = layer.AlphaPicture;
    vek_BltFast();
  }
}
