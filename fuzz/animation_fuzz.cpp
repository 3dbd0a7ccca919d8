// libFuzzer target: the animation objects driven by a byte program. Three extended
// animations (kavAnimateEx) and two simple ones (kavAnimate) take every method in any
// order with extreme values: frames of any layer count and duration, loop, stop and end
// frames, entry and stop events that call back into the animation, positions at the ends
// of the int range, the repaint cycle, hit tests, copies (CopyEzAnimateEx) and deletes,
// with heap failures injected now and then.
//
// Checks: after every step each animation's frame list is whole (linked both ways,
// numbered 1, 2, ... in order, every frame pointer of the object on the list or null,
// FrameNumber the current frame's); a copy shares no frame with its source; Refresh,
// DrawAlpha and Render change the guarded destination only under the rectangles of the
// layers they draw.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "edge_draw_checks.h"
#include "fuzz_display.h"
#include "fuzz_input.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr LONG kWidth = 64, kHeight = 48;
constexpr int kExtended = 3, kSimple = 2, kPictures = 3;
constexpr int kMostSteps = 96;

// The program of the run, also read by the events, which may call back into their
// animation (but only so deep).
FuzzInput* g_program = nullptr;
int g_event_depth = 0;

int32_t value(FuzzInput& in) { return in.byte() >= 0xC0 ? in.edgy() : static_cast<int8_t>(in.byte()); }

DWORD frame_number(FuzzInput& in) { return in.byte() >= 0xF0 ? static_cast<DWORD>(in.edgy()) : in.pick(8); }

DWORD layer_count(FuzzInput& in) {
  // Counts a 32-bit process could not allocate are refused before anything is taken;
  // counts between those and a few thousand would only fill memory.
  static constexpr DWORD kCounts[] = {1, 2, 3, 0, 7, 4096, 0xFFFFFFFFu, 0x80000000u, 89478485u};
  return kCounts[in.pick(std::size(kCounts))];
}

void VEK_CALLBACK extended_event(kavAnimateEx* animation);
void VEK_CALLBACK simple_event(kavAnimate* animation);

// What an event does: one step of the program on its own animation.
void extended_step_from_event(kavAnimateEx& a, FuzzInput& in) {
  switch (in.pick(6)) {
    case 0: a.SetFrame(frame_number(in)); break;
    case 1: a.TimeCount(value(in), nullptr); break;
    case 2: a.Visible(in.flag()); break;
    case 3: a.Enable(in.flag()); break;
    case 4: {
      const DWORD start = frame_number(in);
      const DWORD end = frame_number(in);
      a.SetLoopFrame(start, end);
      break;
    }
    default: {
      const int32_t x = value(in);
      a.MovePos(x, value(in));
      break;
    }
  }
}

void VEK_CALLBACK extended_event(kavAnimateEx* animation) {
  if (!g_program || g_event_depth >= 2 || !g_program->flag()) return;
  ++g_event_depth;
  extended_step_from_event(*animation, *g_program);
  --g_event_depth;
}

void VEK_CALLBACK simple_event(kavAnimate* animation) {
  if (!g_program || g_event_depth >= 2 || !g_program->flag()) return;
  ++g_event_depth;
  FuzzInput& in = *g_program;
  switch (in.pick(3)) {
    case 0: animation->SetFrame(frame_number(in)); break;
    case 1: animation->UpdateTime(value(in)); break;
    default: animation->Playing = in.flag(); break;
  }
  --g_event_depth;
}

template <class Frame>
bool on_list(Frame* frame, Frame* first) {
  for (Frame* f = first; f; f = f->Next)
    if (f == frame) return true;
  return false;
}

// The frame list of either animation kind is whole.
template <class Animation>
void check_list(const Animation& a, const char* kind) {
  uint32_t number = 0;
  auto* previous = decltype(a.FirstFrame){};
  for (auto* f = a.FirstFrame; f; f = f->Next) {
    if (f->Prev != previous) fail("a frame's Prev is not the frame before it", kind);
    if (f->Number != ++number) fail("frames are not numbered 1, 2, ... in order", kind);
    previous = f;
  }
  if (previous != a.LastFrame) fail("LastFrame is not the last frame", kind);
  for (auto* f : {a.CurrentFrame, a.LoopStart, a.LoopEnd, a.StopFrame, a.EndFrame})
    if (f && !on_list(f, a.FirstFrame)) fail("a frame pointer off the list", kind);
  if (a.CurrentFrame && a.FrameNumber != a.CurrentFrame->Number) fail("FrameNumber is not the current frame's", kind);
  if (!a.FirstFrame && a.CurrentFrame) fail("a current frame without frames", kind);
}

void check_extended(const kavAnimateEx& a) {
  check_list(a, "kavAnimateEx");
  for (const FrameNode* f = a.FirstFrame; f; f = f->Next)
    if (f->LayerCount == 0) fail("a frame without layers", "kavAnimateEx");
}

// The union of the rectangles where the current frame's layers draw (pictures and alpha
// pictures), from the position and offsets in 64 bits.
RECT layer_area(const kavAnimateEx& a, bool alpha) {
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  if (a.CurrentFrame) {
    const FrameLayer* layers = a.CurrentFrame->Layers();
    for (DWORD i = 0; i < a.CurrentFrame->LayerCount; ++i) {
      const tag_vek_Picture* p = alpha ? layers[i].AlphaPicture : layers[i].MainPicture;
      if (!p) continue;
      const int64_t x = int64_t{a.PosX} + layers[i].OffsetX, y = int64_t{a.PosY} + layers[i].OffsetY;
      left = std::min(left, x), top = std::min(top, y);
      right = std::max(right, x + p->Rect.right), bottom = std::max(bottom, y + p->Rect.bottom);
    }
  }
  return left > right ? RECT{0, 0, 0, 0} : long_rect(left, top, right, bottom);
}

RECT simple_area(const kavAnimate& a) {
  const SimpleFrame* f = a.CurrentFrame;
  if (!f || !f->FramePicture) return RECT{0, 0, 0, 0};
  const int64_t x = int64_t{a.PosX} + f->OffsetX, y = int64_t{a.PosY} + f->OffsetY;
  const RECT& s = f->SourceRect;
  const int64_t w = std::max<int64_t>(f->FramePicture->Rect.right, int64_t{s.right} - s.left);
  const int64_t h = std::max<int64_t>(f->FramePicture->Rect.bottom, int64_t{s.bottom} - s.top);
  return long_rect(x, y, x + w, y + h);
}

// The frame choices both kinds of animation have: current, loop, stop and end frames.
template <class Animation>
void choose_frames(Animation& a, uint32_t which, FuzzInput& in) {
  const DWORD number = frame_number(in);
  switch (which) {
    case 0: a.SetFrame(number); break;
    case 1: a.SetLoopFrame(number, frame_number(in)); break;
    case 2: a.SetStopFrame(number); break;
    default: a.SetEndFrame(number); break;
  }
}

struct World {
  GuardedDestination* dest;
  tag_vek_Picture* pictures[kPictures + 1];  // the last one is null
  kavAnimateEx* extended[kExtended] = {};
  kavAnimate* simple[kSimple] = {};
  DWORD update_word = 0;

  tag_vek_Picture* picture(FuzzInput& in) { return pictures[in.pick(kPictures + 1)]; }
};

RECT read_rect(FuzzInput& in) {
  const RECT r{value(in), value(in), value(in), value(in)};
  return r;
}

void extended_step(World& w, FuzzInput& in) {
  const uint32_t slot = in.pick(kExtended);
  kavAnimateEx*& a = w.extended[slot];
  const uint32_t op = in.pick(20);
  if (!a) {
    if (op < 10) {
      a = new kavAnimateEx(w.dest->surface());
      if (in.flag()) a->UpdateFlag = &w.update_word;
      if (in.flag()) a->OnStop = extended_event;
    }
    return;
  }
  switch (op) {
    case 0: {
      tag_vek_Picture* picture = w.picture(in);
      const int32_t x = value(in), y = value(in), duration = value(in);
      const DWORD type = in.pick(5), param = static_cast<DWORD>(value(in));
      tag_vek_Picture* alpha = w.picture(in);
      a->AddFrame(picture, x, y, duration, type, param, alpha, layer_count(in));
      break;
    }
    case 1: {
      tag_vek_Picture* picture = w.picture(in);
      const int32_t x = value(in), y = value(in);
      const DWORD type = in.pick(5), param = static_cast<DWORD>(value(in));
      tag_vek_Picture* alpha = w.picture(in);
      a->SetFramePicture(picture, x, y, 0, type, param, alpha, static_cast<DWORD>(value(in)));
      break;
    }
    case 2: {
      const DWORD number = frame_number(in);
      a->SetFrameInEvent(number, in.flag() ? extended_event : nullptr);
      break;
    }
    case 3:
    case 4:
    case 5:
    case 6: choose_frames(*a, op - 3, in); break;
    case 7: {
      DWORD next_due = static_cast<DWORD>(value(in));
      const int32_t elapsed = value(in);
      a->TimeCount(elapsed, in.flag() ? &next_due : nullptr);
      break;
    }
    case 8: {
      const int32_t x = value(in);
      a->SetPos(x, value(in));
      break;
    }
    case 9: {
      const int32_t x = value(in);
      a->MovePos(x, value(in));
      break;
    }
    case 10: a->Enable(in.flag()); break;
    case 11: a->Visible(in.flag()); break;
    case 12: {
      // One repaint cycle: the update area, then the draw, which may change the
      // destination only where the current frame's layers are.
      RECT area{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
      if (in.flag()) area = read_rect(in);
      a->SetUpdateRect(in.flag() ? &area : nullptr);
      const RECT allowed = layer_area(*a, false);
      w.dest->arm();
      a->Refresh(in.flag() ? &area : nullptr);
      w.dest->check(allowed, "kavAnimateEx::Refresh");
      break;
    }
    case 13: {
      const RECT allowed = layer_area(*a, true);
      w.dest->arm();
      a->DrawAlpha(w.dest->surface());
      w.dest->check(allowed, "kavAnimateEx::DrawAlpha");
      break;
    }
    case 14: {
      const POINT p{value(in), value(in)};
      a->PtInAnimate(p);
      a->PtInAnimateBox(p);
      break;
    }
    case 15: {
      // A copy into another slot (or over nothing); heap failures now and then.
      if (in.flag()) zp_fail_next(ZP_OP_HEAP_ALLOC, in.pick(4), 1);
      kavAnimateEx* copy = CopyEzAnimateEx(a);
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      if (!copy) break;
      check_extended(*copy);
      for (const FrameNode* f = copy->FirstFrame; f; f = f->Next)
        if (on_list(const_cast<FrameNode*>(f), a->FirstFrame)) fail("a copy shares a frame with its source", "CopyEzAnimateEx");
      kavAnimateEx*& into = w.extended[in.pick(kExtended)];
      if (into == a) {
        delete copy;
        break;
      }
      delete into;
      into = copy;
      break;
    }
    case 16: a->StateFlags ^= static_cast<DWORD>(value(in)) & ~3u; break;
    case 17:
    {
      if (in.flag()) zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
      tag_vek_Picture* picture = w.picture(in);
      const int32_t duration = value(in);
      a->AddFrame(picture, 0, 0, duration, in.pick(5), 0, nullptr, 1);
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      break;
    }
    default:
      delete a;
      a = nullptr;
      break;
  }
}

void simple_step(World& w, FuzzInput& in) {
  kavAnimate*& a = w.simple[in.pick(kSimple)];
  const uint32_t op = in.pick(12);
  if (!a) {
    if (op < 6) a = new kavAnimate();
    return;
  }
  switch (op) {
    case 0: {
      tag_vek_Picture* picture = w.picture(in);
      const int32_t x = value(in), y = value(in), duration = value(in);
      const DWORD type = in.pick(4), param = static_cast<DWORD>(value(in));
      RECT source = read_rect(in);
      if (in.flag()) zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
      a->AddFrame(picture, x, y, duration, type, param, in.flag() ? &source : nullptr);
      zp_clear_faults(ZP_OP_HEAP_ALLOC);
      break;
    }
    case 1:
    case 2:
    case 3:
    case 4: choose_frames(*a, op - 1, in); break;
    case 5: {
      const DWORD number = frame_number(in);
      a->SetEvent(number, in.flag() ? simple_event : nullptr);
      break;
    }
    case 6: a->UpdateTime(value(in)); break;
    case 7: {
      const RECT allowed = simple_area(*a);
      DescSurface = w.dest->surface();
      w.dest->arm();
      a->Render();
      w.dest->check(allowed, "kavAnimate::Render");
      break;
    }
    case 8: a->ClipRect = read_rect(in); break;
    case 9: {
      const int32_t x = value(in);
      a->PosX = x, a->PosY = value(in);
      break;
    }
    case 10: a->Playing = in.flag(); break;
    default:
      delete a;
      a = nullptr;
      break;
  }
}

// Pictures in the destination's format, keyed on their top-left pixel; one with an outline
// region for the hit tests.
void make_pictures(World& w, IDirectDraw* dd, const Format& format) {
  static constexpr LONG kSizes[kPictures][2] = {{8, 6}, {16, 12}, {5, 20}};
  for (int i = 0; i < kPictures; ++i) {
    tag_vek_Picture* p =
        make_keyed_picture(dd, kSizes[i][0], kSizes[i][1], format, static_cast<uint32_t>(i + 1));
    if (i == 0 && p->Surface) {
      DescSurface = p->Surface;
      p->Region = vek_GetPictureRegion_F();
    }
    w.pictures[i] = p;
  }
  w.pictures[kPictures] = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const Format& format = kDisplayFormats[in.pick(std::size(kDisplayFormats))];
  IDirectDraw* dd = use_display(format);
  GuardedDestination dest(dd, kWidth, kHeight, format);
  if (!dest.ready()) return 0;
  World w;
  w.dest = &dest;
  make_pictures(w, dd, format);
  g_program = &in;
  for (int step = 0; step < kMostSteps && !in.exhausted(); ++step) {
    if (in.pick(4) == 0)
      simple_step(w, in);
    else
      extended_step(w, in);
    for (kavAnimateEx* a : w.extended)
      if (a) check_extended(*a);
    for (kavAnimate* a : w.simple)
      if (a) check_list(*a, "kavAnimate");
  }
  g_program = nullptr;
  for (kavAnimateEx* a : w.extended) delete a;
  for (kavAnimate* a : w.simple) delete a;
  for (tag_vek_Picture*& p : w.pictures) vek_FreePicture(&p);
  return 0;
}
