// The simple animation: single-picture frames, timing with loop, stop and end frames and
// entry events, drawn through the parameter block on the host's DescSurface.
#include "animation/draw_types.h"
#include "animation/frame_list.h"
#include "core/library_state.h"
#include "core/word32.h"
#include "zoruvu/animation.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

using namespace zoruvu;

VEK_THISCALL kavAnimate::kavAnimate()
    : Playing(0),
      PosX(0),
      PosY(0),
      ClipRect{0, 0, 0, 0},
      CurrentFrame(nullptr),
      FrameNumber(0),
      LoopStartNumber(0),
      LoopEndNumber(0),
      StopNumber(0),
      EndNumber(0),
      TimeLeft(0),
      FirstFrame(nullptr),
      LastFrame(nullptr),
      LoopStart(nullptr),
      LoopEnd(nullptr),
      StopFrame(nullptr),
      EndFrame(nullptr) {}

// Only the frame blocks are freed; the pictures they point to are left alone.
VEK_THISCALL kavAnimate::~kavAnimate() { free_frames(FirstFrame); }

void VEKAPI kavAnimate::AddFrame(tag_vek_Picture* picture, int offset_x, int offset_y,
                                 int duration, DWORD type, DWORD draw_param, RECT* source_rect) {
  auto* frame = static_cast<SimpleFrame*>(library_alloc(sizeof(SimpleFrame)));
  if (!frame) return;
  frame->OffsetX = offset_x;
  frame->OffsetY = offset_y;
  frame->FramePicture = picture;
  frame->Duration = duration;
  frame->DrawParam = draw_param;
  // The routine is fixed here from the type and from whether a source rectangle was given, so
  // Render needs no test of its own.
  frame->DrawRoutine = simple_frame_routine(type, source_rect != nullptr);
  if (source_rect) frame->SourceRect = *source_rect;
  if (picture && type_scans_picture(type)) picture->LineScan();
  // append_frame returns true for the first frame alone, so frames added after play has ended do
  // not restart it. Each added frame also becomes the loop's end, so SetLoopFrame has to follow
  // the last AddFrame.
  if (append_frame(*this, frame)) Playing = 1;
}

// Restarts the frame's full duration but neither runs its entry event nor touches Playing; an
// unknown number changes nothing.
void VEKAPI kavAnimate::SetFrame(DWORD number) {
  SimpleFrame* frame = find_frame(FirstFrame, number);
  if (!frame) return;
  CurrentFrame = frame;
  FrameNumber = number;
  TimeLeft = frame->Duration;
}

void VEKAPI kavAnimate::SetLoopFrame(DWORD start, DWORD end) { set_loop_frames(*this, start, end); }

void VEKAPI kavAnimate::SetStopFrame(DWORD number) {
  if (SimpleFrame* frame = find_frame(FirstFrame, number)) {
    StopFrame = frame;
    StopNumber = number;
  }
}

void VEKAPI kavAnimate::SetEndFrame(DWORD number) { set_end_frame(*this, number); }

void VEKAPI kavAnimate::SetEvent(DWORD number, kavAnimateEvent event) {
  if (SimpleFrame* frame = find_frame(FirstFrame, number)) frame->OnEnter = event;
}

// The stop frame holds as soon as it is current; its duration never runs.
void VEKAPI kavAnimate::UpdateTime(int elapsed) {
  if (!Playing || !CurrentFrame || CurrentFrame == StopFrame) return;
  TimeLeft = word32::sub(TimeLeft, elapsed);
  if (TimeLeft > 0) return;
  // Tested before frame_after, so an end frame inside the loop ends play instead of looping. With
  // Playing cleared, Render draws nothing, though the animation is already rewound to the loop's
  // start.
  if (CurrentFrame == EndFrame) {
    Playing = 0;
    CurrentFrame = LoopStart;
    TimeLeft = word32::add(TimeLeft, LoopStart->Duration);
    FrameNumber = LoopStart->Number;
    return;
  }
  SimpleFrame* next = frame_after(*this, CurrentFrame);
  CurrentFrame = next;
  // One call moves on by one frame at most and the overshoot is carried: 10 left minus 50 elapsed
  // is -40, and a next duration of 30 leaves -10, so the following call with a positive elapsed
  // time moves on again.
  TimeLeft = word32::add(TimeLeft, next->Duration);  // may stay negative
  FrameNumber = next->Number;
  // Called last, so the event sees the new frame's number and time, and a SetFrame made inside it
  // is not overwritten.
  if (next->OnEnter) next->OnEnter(this);
}

void VEKAPI kavAnimate::Render() {
  if (!Playing || !CurrentFrame || !CurrentFrame->FramePicture) return;
  const SimpleFrame& frame = *CurrentFrame;
  DX = word32::add(PosX, frame.OffsetX);
  DY = word32::add(PosY, frame.OffsetY);
  Param1 = parameter_word(frame.DrawParam);
  Param2 = reinterpret_cast<INT_PTR>(&ClipRect);
  // Set even for a frame added without a source rectangle, whose routine was chosen in the form
  // without that limit.
  Param3 = reinterpret_cast<INT_PTR>(&frame.SourceRect);
  Picture = frame.FramePicture;
  frame.DrawRoutine();
}
