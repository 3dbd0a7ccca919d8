// CopyEzAnimateEx: frames of its own over shared pictures, special frames on the copies,
// an empty DrawnRect, and no copy at all when a frame cannot be allocated.
#include <memory>

#include "animation_fixture.h"

namespace zoruvu_test {
namespace {

// Checks that a copied animation has the state of its source but frame nodes of its own. source()
// builds an animation with distinct values in its settings, so that a field left out of the copy
// shows up; the tests then compare the two, play the copy alone, copy null and empty sources, and
// make single frame allocations fail.
class AnimateExCopy : public AnimationTest {
 protected:
  // Four frames of two layers over two pictures, loop 2..3, stop 4, end 1, entry event on 3,
  // positioned on frame 3 part way through it and drawn once.
  std::unique_ptr<kavAnimateEx> source() {
    tag_vek_Picture* body = picture(8, 8);
    tag_vek_Picture* shadow = picture(8, 2, 0x0841);
    auto a = std::make_unique<kavAnimateEx>(make_surface(16, 16, kRgb565));
    a->PosX = 5;
    a->PosY = 6;
    // The flag is a fixture member because the animations keep its address after source() has
    // returned.
    a->UpdateFlag = &update_;
    a->OnStop = on_stop_ex;
    for (int i = 0; i < 4; ++i) {
      // The durations are 10, 20, 30 and 40, so the time left also tells which frame is current.
      a->AddFrame(body, i, 0, 10 * (i + 1), 0, static_cast<DWORD>(i), nullptr, 2);
      // SetFramePicture fills a layer of the last frame, so it has to follow the AddFrame of the
      // same round.
      a->SetFramePicture(shadow, 0, 8, 0, 1, 128, body, 1);
    }
    a->SetLoopFrame(2, 3);
    a->SetStopFrame(4);
    a->SetEndFrame(1);
    a->SetFrameInEvent(3, on_enter_ex);
    a->SetFrame(3);
    // Frame 3 lasts 30, so 7 units leave the 23 that the copy must take over.
    a->TimeCount(7, nullptr);
    // A rectangle that is not empty, so that an empty one in the copy proves a reset and not a
    // copied default.
    a->DrawnRect = RECT{1, 2, 3, 4};
    a->StateFlags |= 0x10;
    return a;
  }

  uint32_t update_ = 0;
};

TEST_F(AnimateExCopy, CopyIsPositionedOnItsOwnFrameThree) {
  std::unique_ptr<kavAnimateEx> a = source();
  std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(a.get()));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->CurrentFrame, nullptr);
  EXPECT_NE(copy->CurrentFrame, a->CurrentFrame);
  EXPECT_EQ(copy->CurrentFrame->Number, 3u);
  EXPECT_EQ(copy->FrameNumber, 3u);
  EXPECT_EQ(copy->TimeLeft, 23);
  EXPECT_EQ(copy->DrawnRect, kEmpty);
  EXPECT_EQ(copy->Bounds, a->Bounds);
  EXPECT_EQ(copy->TargetSurface, a->TargetSurface);
  EXPECT_EQ(copy->PosX, 5);
  EXPECT_EQ(copy->PosY, 6);
  EXPECT_EQ(copy->UpdateFlag, &update_);
  EXPECT_EQ(copy->OnStop, on_stop_ex);
  EXPECT_EQ(copy->StateFlags, a->StateFlags);
  EXPECT_EQ(copy->LoopStartNumber, 2u);
  EXPECT_EQ(copy->LoopEndNumber, 3u);
  EXPECT_EQ(copy->StopNumber, 4u);
  EXPECT_EQ(copy->EndNumber, 1u);
}

TEST_F(AnimateExCopy, FramesAreCopiedWholeAndLinkedInOrder) {
  std::unique_ptr<kavAnimateEx> a = source();
  std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(a.get()));
  ASSERT_NE(copy, nullptr);
  const FrameNode* s = a->FirstFrame;
  const FrameNode* c = copy->FirstFrame;
  const FrameNode* previous = nullptr;
  // The walk ends with the shorter list; the two null checks after it catch a difference in
  // length.
  for (; s && c; s = s->Next, c = c->Next) {
    SCOPED_TRACE(s->Number);
    EXPECT_NE(s, c);
    EXPECT_EQ(c->Prev, previous);
    EXPECT_EQ(c->Number, s->Number);
    EXPECT_EQ(c->Duration, s->Duration);
    EXPECT_EQ(c->OnEnter, s->OnEnter);
    ASSERT_EQ(c->LayerCount, s->LayerCount);
    for (uint32_t i = 0; i < s->LayerCount; ++i) {
      const FrameLayer& sl = s->Layers()[i];
      const FrameLayer& cl = c->Layers()[i];
      EXPECT_EQ(cl.OffsetX, sl.OffsetX);
      EXPECT_EQ(cl.OffsetY, sl.OffsetY);
      EXPECT_EQ(cl.MainPicture, sl.MainPicture) << "pictures are shared";
      EXPECT_EQ(cl.AlphaPicture, sl.AlphaPicture);
      EXPECT_EQ(cl.DrawRoutine, sl.DrawRoutine);
      EXPECT_EQ(cl.DrawParam, sl.DrawParam);
    }
    // The loop, stop and end pointers must lead to the copy's own node at the same place in the
    // list, not into the source's list.
    if (s == a->LoopStart) EXPECT_EQ(c, copy->LoopStart);
    if (s == a->LoopEnd) EXPECT_EQ(c, copy->LoopEnd);
    if (s == a->StopFrame) EXPECT_EQ(c, copy->StopFrame);
    if (s == a->EndFrame) EXPECT_EQ(c, copy->EndFrame);
    previous = c;
  }
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(c, nullptr);
  EXPECT_EQ(copy->LastFrame, previous);
}

TEST_F(AnimateExCopy, CopyPlaysOnAfterItsSourceIsGone) {
  std::unique_ptr<kavAnimateEx> a = source();
  std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(a.get()));
  ASSERT_NE(copy, nullptr);
  // The source goes before the copy is first played, so the copy cannot lean on the source's
  // frames.
  a.reset();
  copy->TimeCount(23, nullptr);  // frame 3 is the loop's end: back to 2
  EXPECT_EQ(copy->FrameNumber, 2u);
  // Frame 2 lasts 20, so this step enters frame 3 and logs one of the two 3s expected below; the
  // other was logged before the copy began to play. The next 30 units end frame 3 and loop back to
  // 2.
  copy->TimeCount(20, nullptr);
  copy->TimeCount(30, nullptr);
  EXPECT_EQ(copy->FrameNumber, 2u);
  EXPECT_EQ(entered(), (std::vector<uint32_t>{3, 3})) << "the entry event came along";
}

TEST_F(AnimateExCopy, NullAndEmptySources) {
  EXPECT_EQ(CopyEzAnimateEx(nullptr), nullptr);
  // An animation without frames is still copied: the list stays null while plain fields such as
  // PosX come across.
  kavAnimateEx empty(nullptr);
  empty.PosX = 4;
  std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(&empty));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FirstFrame, nullptr);
  EXPECT_EQ(copy->CurrentFrame, nullptr);
  EXPECT_EQ(copy->PosX, 4);
  EXPECT_EQ(copy->Enabled, 1);
}

// A copy that would lack frames is no copy: null, and nothing of it stays allocated (the
// fixture checks the heap at the end).
TEST_F(AnimateExCopy, AFrameThatCannotBeAllocatedFailsTheCopy) {
  std::unique_ptr<kavAnimateEx> a = source();
  // Each round lets `skip` allocations through and fails the next, so each of the four frames is
  // once the one that cannot be made.
  for (int skip = 0; skip < 4; ++skip) {
    SCOPED_TRACE(skip);
    zp_fail_next(ZP_OP_HEAP_ALLOC, skip, 1);
    kavAnimateEx* copy = CopyEzAnimateEx(a.get());
    zp_clear_faults(ZP_OP_HEAP_ALLOC);
    EXPECT_EQ(copy, nullptr);
    // Does nothing for the expected null; if a copy did come back, it is freed here so that it
    // does not also count as a leak.
    delete copy;
  }
  // The fault now waits for a fifth allocation, which a copy of four frames never makes.
  zp_fail_next(ZP_OP_HEAP_ALLOC, 4, 1);
  std::unique_ptr<kavAnimateEx> copy(CopyEzAnimateEx(a.get()));
  zp_clear_faults(ZP_OP_HEAP_ALLOC);
  EXPECT_NE(copy, nullptr) << "four frames, four allocations";
  EXPECT_EQ(frame_count(*copy), 4);
}

}  // namespace
}  // namespace zoruvu_test
