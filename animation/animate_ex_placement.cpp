// Where the extended animation is, and the area a repaint must cover: MovePos keeps the
// place it was last drawn, SetPos forgets it, and SetUpdateRect adds a marked animation's
// old and new places to the host's area.
#include "animation/animate_ex_state.h"
#include "zoruvu/animation.h"

using namespace zoruvu;

void VEKAPI kavAnimateEx::MovePos(int x, int y) {
  if (x == PosX && y == PosY) return;
  PosX = x;
  PosY = y;
  if (first_layer_has_picture(CurrentFrame)) recompute_bounds(*this);
  if (Shown) mark_for_redraw(*this);
}

void VEKAPI kavAnimateEx::SetPos(int x, int y) {
  if (x == PosX && y == PosY) return;
  DrawnRect = kEmptyRect;
  MovePos(x, y);
}

void VEKAPI kavAnimateEx::SetUpdateRect(RECT* area) {
  if (!area || !(StateFlags & kAnimateRedraw)) return;
  widen(*area, DrawnRect);
  if (CurrentFrame && Shown) widen(*area, Bounds);
}
