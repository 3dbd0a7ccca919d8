// CopyEzAnimateEx: a second animation over the same pictures, with frames of its own.
#include <cstring>

#include "animation/frame_bounds.h"
#include "animation/frame_layers.h"
#include "animation/frame_list.h"
#include "zoruvu/animation.h"

using namespace zoruvu;

namespace {

// Every member but the frame pointers, which the copy points at its own frames.
void copy_members(kavAnimateEx& copy, const kavAnimateEx& source) {
  copy.Enabled = source.Enabled;
  copy.Shown = source.Shown;
  copy.PosX = source.PosX;
  copy.PosY = source.PosY;
  copy.TargetSurface = source.TargetSurface;
  copy.FrameNumber = source.FrameNumber;
  copy.LoopStartNumber = source.LoopStartNumber;
  copy.LoopEndNumber = source.LoopEndNumber;
  copy.StopNumber = source.StopNumber;
  copy.EndNumber = source.EndNumber;
  copy.UpdateFlag = source.UpdateFlag;
  copy.OnStop = source.OnStop;
  copy.StateFlags = source.StateFlags;
  copy.Bounds = source.Bounds;
  copy.DrawnRect = kEmptyRect;  // the copy has not been drawn anywhere yet
  copy.TimeLeft = source.TimeLeft;
}

// The special frames of the source that are `frame`, pointed at its copy.
void take_place_of(kavAnimateEx& copy, const kavAnimateEx& source, const FrameNode* frame,
                   FrameNode* duplicate) {
  if (source.CurrentFrame == frame) copy.CurrentFrame = duplicate;
  if (source.LoopStart == frame) copy.LoopStart = duplicate;
  if (source.LoopEnd == frame) copy.LoopEnd = duplicate;
  if (source.StopFrame == frame) copy.StopFrame = duplicate;
  if (source.EndFrame == frame) copy.EndFrame = duplicate;
}

// The frame whole, layers included, linked at the end of the copy's list.
FrameNode* duplicate_frame(kavAnimateEx& copy, const FrameNode& frame) {
  const size_t bytes = frame_block_size(frame.LayerCount);
  FrameNode* duplicate = allocate_frame(frame.LayerCount);
  if (!duplicate) return nullptr;
  std::memcpy(static_cast<void*>(duplicate), &frame, bytes);
  duplicate->Prev = copy.LastFrame;
  duplicate->Next = nullptr;
  if (copy.LastFrame) copy.LastFrame->Next = duplicate;
  else copy.FirstFrame = duplicate;
  copy.LastFrame = duplicate;
  return duplicate;
}

}  // namespace

// A copy that lacks frames would play and draw differently from its source, so a frame
// that cannot be allocated makes the whole copy fail.
extern "C" ZORUVU_API kavAnimateEx* VEKAPI CopyEzAnimateEx(kavAnimateEx* source) {
  if (!source) return nullptr;
  kavAnimateEx* copy = new kavAnimateEx(source->TargetSurface);  // null when out of memory
  if (!copy) return nullptr;
  copy_members(*copy, *source);
  for (const FrameNode* frame = source->FirstFrame; frame; frame = frame->Next) {
    FrameNode* duplicate = duplicate_frame(*copy, *frame);
    if (!duplicate) {
      delete copy;
      return nullptr;
    }
    take_place_of(*copy, *source, frame, duplicate);
  }
  return copy;
}
