// Both animation objects with the library heap failing at each of their allocations in
// turn: building frames (and the pictures' run tables), copying, ticking, repainting and
// rendering. Every run must keep a well-formed frame list, draw only what exists, and leave
// nothing allocated (the fixture counts the heap's blocks at the end).
#include <memory>

#include "animation_fixture.h"

namespace zoruvu_test {
namespace {

class AnimationFaults : public AnimationTest {
 protected:
  // The list links both ways, is numbered 1, 2, ... and ends at LastFrame; the current and
  // loop frames are in it, or null exactly when it is empty.
  template <class Animation>
  static void expect_well_formed(const Animation& a) {
    uint32_t number = 0;
    bool current = false, loop_start = false, loop_end = false;
    const auto* previous = decltype(a.FirstFrame){nullptr};
    for (auto* f = a.FirstFrame; f; f = f->Next) {
      EXPECT_EQ(f->Number, ++number);
      EXPECT_EQ(f->Prev, previous);
      current |= f == a.CurrentFrame;
      loop_start |= f == a.LoopStart;
      loop_end |= f == a.LoopEnd;
      previous = f;
    }
    EXPECT_EQ(a.LastFrame, previous);
    const bool empty = a.FirstFrame == nullptr;
    EXPECT_EQ(current, !empty);
    EXPECT_EQ(loop_start, !empty);
    EXPECT_EQ(loop_end, !empty);
    if (empty) EXPECT_EQ(a.CurrentFrame, nullptr);
  }

  // Every path of both objects that allocates, over fresh pictures so that each run asks
  // the heap for the same blocks in the same order.
  void play(IDirectDrawSurface* target) {
    tag_vek_Picture* body = picture(8, 8, kInk);
    tag_vek_Picture* glow = picture(8, 8, 0x07E0);
    tag_vek_Picture* shadow = picture(8, 2, 0x0841);
    auto a = std::make_unique<kavAnimateEx>(target);
    a->AddFrame(body, 0, 0, 30, 0, 1, nullptr, 3);
    a->SetFramePicture(glow, 0, 0, 0, 1, 128, nullptr, 1);
    a->SetFramePicture(shadow, 0, 8, 0, 2, 0, nullptr, 2);
    a->AddFrame(glow, 1, 0, 30, 1, 64, nullptr, 2);
    a->SetFramePicture(shadow, 0, 8, 0, 3, 1, nullptr, 1);
    a->AddFrame(shadow, 2, 0, 30, 2, 0, nullptr, 1);
    a->SetLoopFrame(1, 3);
    a->SetStopFrame(3);
    a->SetFrameInEvent(2, on_enter_ex);
    expect_well_formed(*a);
    std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(a.get()));
    if (copy) {
      expect_well_formed(*copy);
      EXPECT_EQ(frame_count(*copy), frame_count(*a));
    }
    for (int tick = 0; tick < 4; ++tick) {
      RECT area = kEmpty;
      for (kavAnimateEx* it : {a.get(), copy.get()}) {
        if (!it) continue;
        it->TimeCount(30, nullptr);
        it->MovePos(it->PosX + 3, it->PosY + 1);
        it->SetUpdateRect(&area);
      }
      for (kavAnimateEx* it : {a.get(), copy.get()})
        if (it) it->Refresh(&area);
    }

    kavAnimate s;
    RECT source{0, 0, 4, 4};
    s.AddFrame(body, 0, 0, 20, 1, 100, nullptr);
    s.AddFrame(glow, 0, 0, 20, 2, 0, &source);
    s.AddFrame(shadow, 0, 0, 20, 3, 1, &source);
    s.SetEvent(2, on_enter_simple);
    expect_well_formed(s);
    DescSurface = target;
    for (int tick = 0; tick < 4; ++tick) {
      s.UpdateTime(20);
      s.Render();
    }
  }

  static constexpr uint32_t kInk = 0xF800;
};

TEST_F(AnimationFaults, EveryAllocationFailingInTurn) {
  zp_count_calls(1);
  IDirectDrawSurface* target = make_surface(64, 64, kRgb565);
  const long before = zp_call_count(ZP_OP_HEAP_ALLOC);
  play(target);
  const long allocations = zp_call_count(ZP_OP_HEAP_ALLOC) - before;
  ASSERT_GT(allocations, 10) << "frames, copies and tables all come from the heap";
  for (long k = 0; k < allocations; ++k) {
    SCOPED_TRACE(k);
    zp_fail_next(ZP_OP_HEAP_ALLOC, static_cast<int>(k), 1);
    play(target);
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
  }
}

}  // namespace
}  // namespace zoruvu_test
