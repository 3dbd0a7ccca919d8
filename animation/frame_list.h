// The frame list both animation objects keep: frames linked in the order they were added,
// numbered from 1, with loop, stop and end frames pointing into the list. Written once as
// templates over the animation and its frame type, whose members have the same names.
#pragma once

#include <stdint.h>

#include "core/library_state.h"

namespace zoruvu {

// The first frame numbered `number`, or null.
template <class Frame>
Frame* find_frame(Frame* first, uint32_t number) {
  for (Frame* frame = first; frame; frame = frame->Next) {
    if (frame->Number == number) return frame;
  }
  return nullptr;
}

// Links `frame` after the last one and numbers it; the loop then ends on it. The first frame
// also becomes the current one and the loop's start, with its full duration. Returns true
// for the first frame.
template <class Animation, class Frame>
bool append_frame(Animation& animation, Frame* frame) {
  frame->Next = nullptr;
  if (Frame* last = animation.LastFrame) {
    frame->Prev = last;
    frame->Number = last->Number + 1;
    last->Next = frame;
    animation.LastFrame = frame;
    animation.LoopEnd = frame;
    return false;
  }
  frame->Prev = nullptr;
  frame->Number = 1;
  animation.FirstFrame = animation.LastFrame = animation.CurrentFrame = frame;
  animation.LoopStart = animation.LoopEnd = frame;
  animation.FrameNumber = 1;
  animation.TimeLeft = frame->Duration;
  return true;
}

// One walk over the whole list: the frames numbered start and end become the loop's ends;
// an end that matches no frame stays as it was.
template <class Animation>
void set_loop_frames(Animation& animation, uint32_t start, uint32_t end) {
  for (auto* frame = animation.FirstFrame; frame; frame = frame->Next) {
    if (frame->Number == start) {
      animation.LoopStart = frame;
      animation.LoopStartNumber = start;
    }
    if (frame->Number == end) {
      animation.LoopEnd = frame;
      animation.LoopEndNumber = end;
    }
  }
}

template <class Animation>
void set_end_frame(Animation& animation, uint32_t number) {
  if (auto* frame = find_frame(animation.FirstFrame, number)) {
    animation.EndFrame = frame;
    animation.EndNumber = number;
  }
}

// The frame that follows the current one: the loop's start after its end. Past the last
// frame of the list (the animation was placed behind the loop's end) play rejoins the loop
// at its start too, so a following frame always exists while the list has frames.
template <class Animation, class Frame>
Frame* frame_after(const Animation& animation, Frame* current) {
  if (current == animation.LoopEnd || !current->Next) return animation.LoopStart;
  return current->Next;
}

template <class Frame>
void free_frames(Frame* first) {
  while (first) {
    Frame* next = first->Next;
    library_free(first);
    first = next;
  }
}

}  // namespace zoruvu
