// The bookkeeping every operation of the extended animation shares: the host's update word,
// the redraw mark and the bounds of the current frame.
#pragma once

#include "animation/frame_bounds.h"
#include "zoruvu/animation.h"

namespace zoruvu {

// Tells the host that the animation's look changed.
inline void notify_host(kavAnimateEx& animation) {
  if (animation.UpdateFlag) *animation.UpdateFlag |= 1u;
}

inline void mark_for_redraw(kavAnimateEx& animation) { animation.StateFlags |= kAnimateRedraw; }

inline void recompute_bounds(kavAnimateEx& animation) {
  animation.Bounds = frame_bounds(animation.CurrentFrame, animation.PosX, animation.PosY);
}

}  // namespace zoruvu
