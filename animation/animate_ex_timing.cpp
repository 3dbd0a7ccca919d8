// The extended animation's clock: TimeCount spends the host's elapsed time on the current
// frame and, when it runs out, ends, stops or moves on by one frame.
#include "animation/animate_ex_state.h"
#include "animation/frame_list.h"
#include "core/word32.h"
#include "zoruvu/animation.h"

using namespace zoruvu;

namespace {

// The host's next due time only ever comes down (unsigned comparison: a negative time is
// never below it).
void lower_next_due(DWORD* next_due, int32_t time_left) {
  if (next_due && *next_due > static_cast<DWORD>(time_left)) {
    *next_due = static_cast<DWORD>(time_left);
  }
}

// The end frame's time ran out: hidden, disabled and rewound to the loop's start, without
// its entry event.
void end(kavAnimateEx& animation) {
  FrameNode* start = animation.LoopStart;
  animation.Shown = 0;
  animation.Enabled = 0;
  animation.CurrentFrame = start;
  animation.TimeLeft = word32::add(animation.TimeLeft, start->Duration);
  animation.FrameNumber = start->Number;
  animation.Bounds = kEmptyRect;
  notify_host(animation);
}

// The stop frame's time ran out: it stays current and the host hears of it once.
void stop(kavAnimateEx& animation) {
  animation.StateFlags |= kAnimateStopped;
  if (animation.OnStop) animation.OnStop(&animation);
}

// The overshoot is carried into the next frame, but never below nothing.
void move_on(kavAnimateEx& animation, DWORD* next_due) {
  FrameNode* next = frame_after(animation, animation.CurrentFrame);
  animation.CurrentFrame = next;
  const int32_t left = word32::add(animation.TimeLeft, next->Duration);
  animation.TimeLeft = left < 0 ? 0 : left;
  animation.FrameNumber = next->Number;
  recompute_bounds(animation);
  if (next->OnEnter) next->OnEnter(&animation);
  lower_next_due(next_due, animation.TimeLeft);
  notify_host(animation);
}

}  // namespace

void VEKAPI kavAnimateEx::TimeCount(int elapsed, DWORD* next_due) {
  if (!Enabled || (StateFlags & kAnimateStopped) || !CurrentFrame) return;
  TimeLeft = word32::sub(TimeLeft, elapsed);
  if (TimeLeft > 0) {
    lower_next_due(next_due, TimeLeft);
    return;
  }
  mark_for_redraw(*this);
  if (CurrentFrame == EndFrame) {
    end(*this);
  } else if (CurrentFrame == StopFrame) {
    stop(*this);
  } else {
    move_on(*this, next_due);
  }
}
