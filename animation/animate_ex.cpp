// The extended animation's life and its frame list: construction, destruction, adding and
// filling frames, and choosing the current, loop, stop and end frames.
#include <new>

#include "animation/animate_ex_state.h"
#include "animation/frame_layers.h"
#include "animation/frame_list.h"
#include "zoruvu/animation.h"

using namespace zoruvu;

// One allocator for every object, whichever module wrote the `new` or the `delete`.
void* VEKAPI kavAnimateEx::operator new(size_t size) noexcept {
  // Because this operator is noexcept and returns null when memory runs out, a new expression then
  // yields null without running the constructor; CopyEzAnimateEx tests for that.
  return ::operator new(size, std::nothrow);
}

void VEKAPI kavAnimateEx::operator delete(void* object) noexcept { ::operator delete(object); }

VEK_THISCALL kavAnimateEx::kavAnimateEx(IDirectDrawSurface* target)
    : Enabled(1),
      Shown(1),
      PosX(0),
      PosY(0),
      TargetSurface(target),
      CurrentFrame(nullptr),
      FrameNumber(0),
      LoopStartNumber(0),
      LoopEndNumber(0),
      StopNumber(0),
      EndNumber(0),
      UpdateFlag(nullptr),
      OnStop(nullptr),
      StateFlags(0),
      Bounds(kEmptyRect),
      DrawnRect(kEmptyRect),
      TimeLeft(0),
      FirstFrame(nullptr),
      LastFrame(nullptr),
      LoopStart(nullptr),
      LoopEnd(nullptr),
      StopFrame(nullptr),
      EndFrame(nullptr) {}

VEK_THISCALL kavAnimateEx::~kavAnimateEx() { free_frames(FirstFrame); }

void VEKAPI kavAnimateEx::Enable(int enabled) { Enabled = enabled; }

void VEKAPI kavAnimateEx::Visible(int shown) {
  if (shown) {
    if (Shown) return;
    Shown = 1;
    // When the end frame runs out, TimeCount leaves Bounds empty, so they are worked out again
    // before the animation is shown.
    if (first_layer_has_picture(CurrentFrame)) {
      recompute_bounds(*this);
      notify_host(*this);
    }
  } else {
    if (!Shown) return;
    Shown = 0;
    notify_host(*this);
  }
  // Hiding needs the mark too: SetUpdateRect then adds DrawnRect, so the old place gets repainted,
  // and the next Refresh empties DrawnRect.
  mark_for_redraw(*this);
}

void VEKAPI kavAnimateEx::AddFrame(tag_vek_Picture* picture, int offset_x, int offset_y,
                                   int duration, DWORD type, DWORD draw_param,
                                   tag_vek_Picture* alpha_picture, DWORD layer_count) {
  // Layer 0 is written below without a check, so a frame needs at least one layer.
  if (layer_count == 0) return;
  FrameNode* frame = allocate_frame(layer_count);
  if (!frame) return;
  frame->Duration = duration;
  set_layer(frame->Layers()[0], picture, offset_x, offset_y, type, draw_param, alpha_picture);
  // True comes back only for the first frame, which becomes current; later frames leave the bounds
  // and the redraw mark alone.
  if (!append_frame(*this, frame)) return;
  mark_for_redraw(*this);
  if (picture) Bounds = layer_rect(frame->Layers()[0], PosX, PosY);
}

void VEKAPI kavAnimateEx::SetFramePicture(tag_vek_Picture* picture, int offset_x, int offset_y,
                                          int /*ignored*/, DWORD type, DWORD draw_param,
                                          tag_vek_Picture* alpha_picture, DWORD index) {
  // Layers are filled on the frame added last, counting from 0: after AddFrame with a layer_count
  // of 3, indexes 1 and 2 remain to be set.
  if (!LastFrame || index >= LastFrame->LayerCount) return;
  set_layer(LastFrame->Layers()[index], picture, offset_x, offset_y, type, draw_param,
            alpha_picture);
  if (picture) recompute_bounds(*this);
}

void VEKAPI kavAnimateEx::SetFrameInEvent(DWORD number, kavAnimateExEvent event) {
  if (FrameNode* frame = find_frame(FirstFrame, number)) frame->OnEnter = event;
}

void VEKAPI kavAnimateEx::SetFrame(DWORD number) {
  FrameNode* frame = find_frame(FirstFrame, number);
  if (!frame) return;
  if (frame != CurrentFrame) notify_host(*this);
  CurrentFrame = frame;
  FrameNumber = frame->Number;
  TimeLeft = frame->Duration;
  recompute_bounds(*this);
  if (Shown) mark_for_redraw(*this);
  // The event runs once frame, time and bounds are in place; the stopped flag is cleared only
  // after it returns.
  if (Enabled && frame->OnEnter) frame->OnEnter(this);
  StateFlags &= ~kAnimateStopped;
}

void VEKAPI kavAnimateEx::SetLoopFrame(DWORD start, DWORD end) {
  set_loop_frames(*this, start, end);
}

void VEKAPI kavAnimateEx::SetStopFrame(DWORD number) {
  FrameNode* frame = find_frame(FirstFrame, number);
  if (!frame) return;
  StopNumber = number;
  StopFrame = frame;
  // With the stop moved elsewhere, TimeCount runs on from the time left. Stopped at -5, a tick of
  // 16 gives -21, and a following frame of duration 100 starts with 79.
  if (frame != CurrentFrame) StateFlags &= ~kAnimateStopped;
}

void VEKAPI kavAnimateEx::SetEndFrame(DWORD number) { set_end_frame(*this, number); }
