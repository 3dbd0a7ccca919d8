// kavAnimate: frames, timing (its own stop and end rules), entry events and Render through
// the parameter block.
#include "animation_fixture.h"
#include "zoruvu/effects.h"

namespace zoruvu_test {
namespace {

// Drives kavAnimate as a host would: frames are added, UpdateTime is fed elapsed time, and Render
// hands the current frame to its draw routine through global variables such as DX, Param1 and
// Picture. AddFrame links the list and picks the routine; UpdateTime then walks that list under
// the loop, stop and end settings and runs entry events. The rendering tests either swap in a
// recording routine after AddFrame, since AddFrame sets DrawRoutine itself, or read the pixels
// drawn. The fixture clears recorded calls, events and hooks before each test and compares heap
// block counts afterwards.
class SimpleAnimation : public AnimationTest {};

TEST_F(SimpleAnimation, ConstructorLeavesEverythingZero) {
  kavAnimate a;
  EXPECT_EQ(a.Playing, 0);
  EXPECT_EQ(a.ClipRect, (RECT{0, 0, 0, 0}));
  EXPECT_EQ(a.CurrentFrame, nullptr);
  EXPECT_EQ(a.FirstFrame, nullptr);
  EXPECT_EQ(a.TimeLeft, 0);
  // The OR is zero exactly when all five numbers are zero.
  EXPECT_EQ(a.FrameNumber | a.LoopStartNumber | a.LoopEndNumber | a.StopNumber | a.EndNumber, 0u);
}

TEST_F(SimpleAnimation, FirstFrameStartsPlaying) {
  tag_vek_Picture* p = picture(4, 4);
  kavAnimate a;
  RECT source{1, 1, 3, 3};
  a.AddFrame(p, 2, 3, 40, 0, 9, &source);
  ASSERT_NE(a.FirstFrame, nullptr);
  const SimpleFrame& f = *a.FirstFrame;
  EXPECT_EQ(a.Playing, 1);
  EXPECT_EQ(a.CurrentFrame, &f);
  EXPECT_EQ(a.LoopStart, &f);
  EXPECT_EQ(a.LoopEnd, &f);
  EXPECT_EQ(a.FrameNumber, 1u);
  EXPECT_EQ(a.TimeLeft, 40);
  EXPECT_EQ(f.Number, 1u);
  EXPECT_EQ(f.OffsetX, 2);
  EXPECT_EQ(f.OffsetY, 3);
  EXPECT_EQ(f.FramePicture, p);
  EXPECT_EQ(f.DrawParam, 9u);
  EXPECT_EQ(f.SourceRect, source);
  EXPECT_EQ(f.OnEnter, nullptr);
  // Playing is cleared by hand so that a second AddFrame that set it again would show.
  a.Playing = 0;
  a.AddFrame(p, 0, 0, 10, 0, 0, nullptr);
  EXPECT_EQ(a.Playing, 0) << "only the first frame starts it";
  EXPECT_EQ(a.LastFrame->Number, 2u);
  EXPECT_EQ(a.LoopEnd, a.LastFrame);
  EXPECT_EQ(a.LastFrame->Prev, &f);
  // Makes the very next heap allocation fail, once. The list must then still end at frame 2.
  zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
  a.AddFrame(p, 0, 0, 10, 0, 0, nullptr);
  EXPECT_EQ(a.LastFrame->Number, 2u) << "a frame that cannot be allocated is not added";
}

TEST_F(SimpleAnimation, TypeAndSourceRectangleChooseTheRoutine) {
  struct Case {
    DWORD type;
    vek_DrawRoutine whole, limited;
    bool scanned;
  } cases[] = {{1, vek_Transparent, vek_Transparent_rc, true},
               {2, vek_Crystal, vek_Crystal_rc, true},
               {3, vek_BltFast, vek_BltFastEx, false},
               {0, vek_BltFast, vek_BltFastEx, false},
               {77, vek_BltFast, vek_BltFastEx, false}};
  RECT source{0, 0, 1, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // A fresh picture per case, because a run table built for an earlier type would leave
    // LineCount nonzero and spoil the check below.
    tag_vek_Picture* p = picture(2, 2);
    kavAnimate a;
    a.AddFrame(p, 0, 0, 10, c.type, 0, nullptr);
    a.AddFrame(p, 0, 0, 10, c.type, 0, &source);
    // A frame without a picture still gets the whole-picture routine, so the choice rests on the
    // type and the rectangle, not on the picture.
    a.AddFrame(nullptr, 0, 0, 10, c.type, 0, nullptr);
    EXPECT_EQ(a.FirstFrame->DrawRoutine, c.whole);
    EXPECT_EQ(a.FirstFrame->Next->DrawRoutine, c.limited);
    EXPECT_EQ(a.LastFrame->DrawRoutine, c.whole);
    EXPECT_EQ(p->LineCount != 0, c.scanned);
  }
}

// Durations 40, 40, 40: UpdateTime(100) moves once, to frame 2, leaving -60 + 40 = -20, so
// UpdateTime(0) moves on to frame 3 with 20.
TEST_F(SimpleAnimation, NegativeTimeLeftIsCarriedToTheNextCall) {
  kavAnimate a;
  add_frames(a, {40, 40, 40});
  a.UpdateTime(100);
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.CurrentFrame->Number, 2u);
  EXPECT_EQ(a.TimeLeft, -20);
  a.UpdateTime(0);
  EXPECT_EQ(a.FrameNumber, 3u);
  EXPECT_EQ(a.TimeLeft, 20);
  a.UpdateTime(10);
  EXPECT_EQ(a.TimeLeft, 10);
  // The remaining 10 drops to exactly 0, which already counts as expired. Frame 3 is the loop's
  // end by default, as the last frame added.
  a.UpdateTime(10);
  EXPECT_EQ(a.FrameNumber, 1u) << "after the loop's end, its start";
}

TEST_F(SimpleAnimation, LoopFramesAndRejoiningTheLoopFromBehindIt) {
  kavAnimate a;
  add_frames(a, {10, 10, 10, 10});
  a.SetLoopFrame(2, 3);
  std::vector<uint32_t> order{a.FrameNumber};
  for (int i = 0; i < 5; ++i) {
    a.UpdateTime(10);
    order.push_back(a.FrameNumber);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 2, 3, 2}));
  // Frame 4 lies behind the loop end 3, so the loop check never matches there. Play has to notice
  // that the list has run out and go to LoopStart.
  a.SetFrame(4);
  a.UpdateTime(10);
  EXPECT_EQ(a.FrameNumber, 2u) << "past the last frame, play rejoins the loop";
}

TEST_F(SimpleAnimation, AStopFrameOnTheCurrentFrameFreezesAtOnce) {
  kavAnimate a;
  add_frames(a, {40, 40});
  a.UpdateTime(15);
  a.SetStopFrame(1);
  EXPECT_EQ(a.StopNumber, 1u);
  a.UpdateTime(1000);
  EXPECT_EQ(a.FrameNumber, 1u);
  EXPECT_EQ(a.TimeLeft, 25) << "the stop frame's time does not run";
  a.SetStopFrame(2);
  // Frame 1 is no longer the stop frame, so its clock resumes from the held 25, reaches 0 and play
  // enters frame 2.
  a.UpdateTime(25);
  EXPECT_EQ(a.FrameNumber, 2u);
  const int left = a.TimeLeft;
  a.UpdateTime(1000);
  EXPECT_EQ(a.TimeLeft, left) << "held as soon as it became current";
  a.SetStopFrame(5);
  EXPECT_EQ(a.StopNumber, 2u) << "no such frame";
}

TEST_F(SimpleAnimation, EndFrameStopsPlayingAndRewindsWithoutEvent) {
  kavAnimate a;
  add_frames(a, {10, 20, 30});
  a.SetLoopFrame(2, 3);
  a.SetEndFrame(3);
  // The event sits on the frame the rewind lands on, so an empty log proves that rewinding does
  // not count as entering.
  a.SetEvent(2, on_enter_simple);
  a.SetFrame(3);
  // Frame 3 starts with 30, so 45 leaves -15. The overshoot is carried into the rewound frame's
  // 20, giving 5.
  a.UpdateTime(45);
  EXPECT_EQ(a.Playing, 0);
  EXPECT_EQ(a.CurrentFrame, a.LoopStart);
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, -15 + 20);
  EXPECT_TRUE(entered().empty());
  a.UpdateTime(100);
  EXPECT_EQ(a.TimeLeft, 5) << "not playing";
  EXPECT_EQ(a.EndNumber, 3u);
}

TEST_F(SimpleAnimation, EntryEventsRunOnFrameChangesButNotOnSetFrame) {
  kavAnimate a;
  add_frames(a, {10, 10, 10});
  a.SetEvent(2, on_enter_simple);
  a.SetEvent(3, on_enter_simple);
  a.SetEvent(9, on_enter_simple);
  a.SetFrame(2);
  EXPECT_TRUE(entered().empty());
  a.Playing = 0;
  a.SetFrame(1);
  EXPECT_EQ(a.Playing, 0) << "SetFrame leaves Playing alone";
  EXPECT_EQ(a.FrameNumber, 1u);
  a.Playing = 1;
  // Three ticks go 1 to 2, 2 to 3 and 3 back to 1. Frame 1 has no event, hence two entries.
  a.UpdateTime(10);
  a.UpdateTime(10);
  a.UpdateTime(10);
  EXPECT_EQ(entered(), (std::vector<uint32_t>{2, 3}));
  a.SetFrame(0);
  EXPECT_EQ(a.FrameNumber, 1u) << "no frame 0";
}

TEST_F(SimpleAnimation, EntryEventsMayCallBackIntoTheAnimation) {
  // Each callback runs inside UpdateTime, just after play reaches frame 2. What it changes must
  // survive the rest of that outer call: SetFrame(4), for example, must not be overwritten with 2.
  struct Case {
    const char* name;
    std::function<void(kavAnimate*)> on_enter_2;
    uint32_t frame_after;
    int playing_after;
  } cases[] = {
      {"change frame", [](kavAnimate* a) { a->SetFrame(4); }, 4, 1},
      {"stop playing", [](kavAnimate* a) { a->Playing = 0; }, 2, 0},
      {"add a frame", [](kavAnimate* a) { a->AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr); }, 2, 1},
      {"tick again", [](kavAnimate* a) { a->UpdateTime(1000); }, 3, 1},
      {"stop here", [](kavAnimate* a) { a->SetStopFrame(2); }, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kavAnimate a;
    add_frames(a, {10, 10, 10, 10});
    a.SetEvent(2, on_enter_simple);
    simple_enter_hook() = c.on_enter_2;
    a.UpdateTime(10);
    // Without this, the later ticks would run the hook again whenever play re-enters frame 2.
    simple_enter_hook() = nullptr;
    EXPECT_EQ(a.FrameNumber, c.frame_after);
    EXPECT_EQ(a.CurrentFrame->Number, c.frame_after);
    EXPECT_EQ(a.Playing, c.playing_after);
    for (int i = 0; i < 8; ++i) a.UpdateTime(10);  // keeps going without fault
  }
}

TEST_F(SimpleAnimation, WithoutFramesNothingRunsOrDraws) {
  kavAnimate a;
  a.Playing = 1;  // set by the host before any frame
  a.UpdateTime(50);
  EXPECT_EQ(a.CurrentFrame, nullptr);
  EXPECT_EQ(a.TimeLeft, 0);
  // A marker value: if Render wrote its parameters before checking for a current frame, it would
  // be lost.
  Param1 = 0x55;
  a.Render();
  EXPECT_EQ(Param1, 0x55) << "the parameter block is untouched";
}

TEST_F(SimpleAnimation, RenderFillsTheParameterBlock) {
  tag_vek_Picture* p = picture(4, 4);
  IDirectDrawSurface* dest = destination_surface(8, 8, kRgb565, 0);
  kavAnimate a;
  RECT source{1, 0, 3, 2};
  a.AddFrame(p, -3, 4, 10, 0, 0xFFFFFFF0u, &source);
  a.FirstFrame->DrawRoutine = recording_routine;
  a.PosX = 10;
  a.PosY = 20;
  a.ClipRect = RECT{0, 0, 5, 5};
  a.Render();
  ASSERT_EQ(draw_calls().size(), 1u);
  const DrawCall& call = draw_calls()[0];
  EXPECT_EQ(call.surface, dest) << "the host's DescSurface";
  // Position plus frame offset: 10 - 3 = 7 across and 20 + 4 = 24 down.
  EXPECT_EQ(call.dx, 7);
  EXPECT_EQ(call.dy, 24);
  // 0xFFFFFFF0 must be sign-extended into INT_PTR; zero extension would give 4294967280 where
  // pointers have 64 bits.
  EXPECT_EQ(call.param1, -16) << "the 32-bit parameter, as the signed word it was";
  // The block holds addresses inside the animation and its frame, not copies, so both must outlive
  // the draw call.
  EXPECT_EQ(call.param2, reinterpret_cast<INT_PTR>(&a.ClipRect));
  EXPECT_EQ(call.param3, reinterpret_cast<INT_PTR>(&a.FirstFrame->SourceRect));
  EXPECT_EQ(call.picture, p);
}

TEST_F(SimpleAnimation, RenderDrawsNothingAfterTheEndUntilPlayingAgain) {
  tag_vek_Picture* p = picture(2, 2);
  destination_surface(4, 4, kRgb565, 0);
  kavAnimate a;
  a.AddFrame(p, 0, 0, 10, 0, 0, nullptr);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr);
  for (SimpleFrame* f = a.FirstFrame; f; f = f->Next) f->DrawRoutine = recording_routine;
  a.SetEndFrame(1);
  // The end rule rewinds to frame 1, which has a picture, so the empty log below comes from
  // Playing being 0.
  a.UpdateTime(10);
  ASSERT_EQ(a.Playing, 0);
  a.Render();
  EXPECT_TRUE(draw_calls().empty());
  a.Playing = 1;
  a.Render();
  EXPECT_EQ(draw_calls().size(), 1u);
  a.SetFrame(2);
  a.Render();
  EXPECT_EQ(draw_calls().size(), 1u) << "a frame without a picture draws nothing";
}

// Type 3 without a source rectangle is the whole keyed copy; with one it is the copy of
// that rectangle limited to ClipRect.
TEST_F(SimpleAnimation, TypeThreeDrawsWholeOrLimitedByClipRect) {
  constexpr uint32_t kKey = 0x001F, kInk = 0xF800, kPaper = 0x0841;
  tag_vek_Picture* p =
      source_picture(4, 4, kRgb565, [](int x, int y) { return x == 0 && y == 0 ? kKey : kInk; }, kKey);
  IDirectDrawSurface* dest = destination_surface(12, 12, kRgb565, kPaper);
  RECT source{0, 0, 4, 4};
  kavAnimate whole, limited;
  whole.AddFrame(p, 1, 1, 10, 3, 1, nullptr);
  limited.AddFrame(p, 1, 1, 10, 3, 1, &source);
  whole.PosX = 0;
  limited.PosX = 6;
  // The limited copy lands at x 6 + 1 = 7 and would cover columns 7 to 10 and rows 1 to 4. Right
  // and bottom are exclusive, so the clip keeps columns 7 and 8 and rows 1 and 2.
  limited.ClipRect = RECT{7, 1, 9, 3};
  whole.Render();
  limited.Render();
  EXPECT_EQ(pixel(dest, 1, 1), kPaper) << "keyed";
  EXPECT_EQ(pixel(dest, 2, 1), kInk);
  EXPECT_EQ(pixel(dest, 4, 4), kInk) << "whole picture";
  EXPECT_EQ(pixel(dest, 7, 1), kPaper) << "keyed, inside the clip";
  EXPECT_EQ(pixel(dest, 8, 2), kInk);
  EXPECT_EQ(pixel(dest, 9, 2), kPaper) << "outside ClipRect";
  EXPECT_EQ(pixel(dest, 8, 3), kPaper);
}

}  // namespace
}  // namespace zoruvu_test
