// kavAnimateEx::TimeCount and the frame choices around it: ticks through a list, loops,
// stop and end frames, entry events, the host's next due time and update word, and
// callbacks that call back into the animation.
#include "animation_fixture.h"

namespace zoruvu_test {
namespace {

// Steps short frame lists through TimeCount with chosen tick lengths and checks the frame reached,
// the time left and what the host is told. A tick takes its length off TimeLeft; at 0 or below the
// animation moves on, stops or ends, depending on the frame. Loop, stop and end frames and entry
// events are set before the ticks, and the callback tests change them from inside a tick. Due
// times mostly start at the largest DWORD, so that a reported time can lower them.
constexpr DWORD kFar = 0xFFFFFFFFu;

class AnimateExTiming : public AnimationTest {};

// What one tick must leave behind; time_left is also the due time expected from that tick.
struct Tick {
  uint32_t frame;
  int time_left;
};

// Durations 100, 50, 80 and ticks of 30: frame 1 for three ticks, then the overshoot is
// carried (-20 + 50 = 30); after the last frame the loop starts again at frame 1.
TEST_F(AnimateExTiming, TicksCarryTheOvershootIntoTheNextFrame) {
  kavAnimateEx a(nullptr);
  add_frames(a, {100, 50, 80});
  const Tick expected[] = {{1, 70}, {1, 40}, {1, 10}, {2, 30}, {3, 80},
                           {3, 50}, {3, 20}, {1, 90}, {1, 60}};
  for (size_t i = 0; i < std::size(expected); ++i) {
    // Reset for each tick, because TimeCount only lowers the word and an earlier, smaller value
    // would hide a later one.
    DWORD due = kFar;
    // The fifth tick uses frame 2's last 30 exactly, and 0 left already moves on, so frame 3
    // starts with its full 80. The eighth takes 20 to -10 and wraps to frame 1 with 90.
    a.TimeCount(30, &due);
    EXPECT_EQ(a.FrameNumber, expected[i].frame) << "tick " << i + 1;
    EXPECT_EQ(a.CurrentFrame->Number, expected[i].frame) << "tick " << i + 1;
    EXPECT_EQ(a.TimeLeft, expected[i].time_left) << "tick " << i + 1;
    EXPECT_EQ(due, static_cast<DWORD>(expected[i].time_left)) << "tick " << i + 1;
  }
}

TEST_F(AnimateExTiming, ALongTickMovesOneFrameAndLeavesNoTime) {
  kavAnimateEx a(nullptr);
  add_frames(a, {100, 50, 80});
  DWORD due = kFar;
  // Frame 2's 50 does not cover the overshoot, so the time is held at 0 rather than -50, and frame
  // 3 is not reached in the same call.
  a.TimeCount(200, &due);  // -100 + 50 is below 0
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, 0);
  EXPECT_EQ(due, 0u);
  a.TimeCount(0, &due);  // no time left: the next call moves on again
  EXPECT_EQ(a.FrameNumber, 3u);
  EXPECT_EQ(a.TimeLeft, 80);
}

TEST_F(AnimateExTiming, NextDueTimeIsOnlyEverLowered) {
  kavAnimateEx a(nullptr);
  add_frames(a, {100, 50});
  DWORD due = 20;
  a.TimeCount(30, &due);
  EXPECT_EQ(due, 20u) << "70 left is later than the host's 20";
  a.TimeCount(30, &due);
  EXPECT_EQ(due, 20u);
  a.TimeCount(30, nullptr);  // the host may pass no word
  EXPECT_EQ(a.TimeLeft, 10);
}

// Loop 2..3 on four frames: 1, 2, 3, 2, 3, ...; frame 4 only through SetFrame. From there
// the list runs out, and play rejoins the loop at its start.
TEST_F(AnimateExTiming, LoopRunsBetweenItsFramesAndRejoinsFromBehindIt) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 10, 10, 10});
  a.SetLoopFrame(2, 3);
  EXPECT_EQ(a.LoopStartNumber, 2u);
  EXPECT_EQ(a.LoopEndNumber, 3u);
  std::vector<uint32_t> order{a.FrameNumber};
  for (int i = 0; i < 6; ++i) {
    a.TimeCount(10, nullptr);
    order.push_back(a.FrameNumber);
  }
  EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 2, 3, 2, 3}));
  a.SetFrame(4);
  EXPECT_EQ(a.FrameNumber, 4u);
  // Frame 4 is the last in the list and lies behind the loop's end, so there is no next frame and
  // play goes to LoopStart. The time is 10 - 10 + 10 = 10.
  a.TimeCount(10, nullptr);
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, 10);
}

TEST_F(AnimateExTiming, LoopEndsThatMatchNoFrameStayAsTheyWere) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 10, 10});
  FrameNode* first = a.FirstFrame;
  // The two ends are looked up separately: 9 matches nothing and leaves the start's pointer and
  // number alone, while 2 still moves the end.
  a.SetLoopFrame(9, 2);
  EXPECT_EQ(a.LoopStart, first);
  EXPECT_EQ(a.LoopStartNumber, 0u);
  EXPECT_EQ(a.LoopEnd, first->Next);
  EXPECT_EQ(a.LoopEndNumber, 2u);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  EXPECT_EQ(a.LoopEnd, a.LastFrame) << "a new frame ends the loop again";
  EXPECT_EQ(a.LoopEndNumber, 2u) << "but the number stays";
}

TEST_F(AnimateExTiming, StopFrameStopsOnceItsTimeRunsOut) {
  kavAnimateEx a(nullptr);
  uint32_t update = 0;
  a.UpdateFlag = &update;
  a.OnStop = on_stop_ex;
  add_frames(a, {10, 20, 10});
  a.SetStopFrame(2);
  EXPECT_EQ(a.StopNumber, 2u);
  a.TimeCount(10, nullptr);
  ASSERT_EQ(a.FrameNumber, 2u);
  // Entering frame 2 has already told the host and marked the animation; clearing both leaves only
  // what the stopping tick does.
  update = 0;
  a.StateFlags = 0;
  DWORD due = 5;
  // 20 - 25 gives -5. Stopping neither adds a new duration nor raises the time to 0, and it does
  // not lower the due time.
  a.TimeCount(25, &due);
  EXPECT_EQ(stops(), 1);
  EXPECT_EQ(a.StateFlags, kAnimateStopped | kAnimateRedraw);
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, -5) << "the time left stays as the tick left it";
  EXPECT_EQ(due, 5u);
  EXPECT_EQ(update, 0u);
  for (int i = 0; i < 3; ++i) a.TimeCount(100, &due);
  EXPECT_EQ(stops(), 1) << "later ticks do nothing";
  EXPECT_EQ(a.TimeLeft, -5);
  a.SetStopFrame(2);
  EXPECT_TRUE(a.StateFlags & kAnimateStopped) << "the current frame again: still stopped";
  a.SetStopFrame(3);
  EXPECT_FALSE(a.StateFlags & kAnimateStopped) << "another frame: running again";
  // The time left is still -5, so this tick runs out at once and moves on to frame 3.
  a.TimeCount(100, nullptr);
  EXPECT_EQ(a.FrameNumber, 3u);
}

TEST_F(AnimateExTiming, SetFrameResumesAStoppedAnimation) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 10});
  a.SetStopFrame(1);
  a.TimeCount(10, nullptr);
  ASSERT_TRUE(a.StateFlags & kAnimateStopped);
  // Even for the current frame, SetFrame clears the stopped flag and loads the full duration
  // again, where SetStopFrame with the same number keeps the flag.
  a.SetFrame(1);
  EXPECT_FALSE(a.StateFlags & kAnimateStopped);
  EXPECT_EQ(a.TimeLeft, 10);
}

// The end frame hides, disables and rewinds without the start frame's entry event; the
// overshoot is carried into the start frame's time without a lower limit.
TEST_F(AnimateExTiming, EndFrameHidesDisablesAndRewinds) {
  kavAnimateEx a(nullptr);
  uint32_t update = 0;
  a.UpdateFlag = &update;
  tag_vek_Picture* p = picture(4, 4);
  // Frames with a picture give the animation real bounds, so the empty Bounds checked below is the
  // work of the end frame.
  for (int i = 0; i < 3; ++i) a.AddFrame(p, 0, 0, 10, 0, 0, nullptr, 1);
  a.SetLoopFrame(2, 3);
  a.SetEndFrame(3);
  a.SetFrameInEvent(2, on_enter_ex);
  a.SetFrame(3);
  // Drops anything logged during setup, so an entry found later could only come from the rewind to
  // frame 2, which has an event.
  entered().clear();
  update = 0;
  a.StateFlags = 0;
  DWORD due = kFar;
  a.TimeCount(25, &due);
  EXPECT_EQ(a.Shown, 0);
  EXPECT_EQ(a.Enabled, 0);
  EXPECT_EQ(a.CurrentFrame, a.LoopStart);
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, -15 + 10);
  EXPECT_EQ(a.Bounds, kEmpty);
  EXPECT_EQ(a.StateFlags, kAnimateRedraw);
  EXPECT_EQ(update, 1u);
  EXPECT_EQ(due, kFar);
  EXPECT_TRUE(entered().empty()) << "no entry event on the rewind";
  a.TimeCount(100, &due);
  EXPECT_EQ(a.FrameNumber, 2u) << "an ended animation is disabled";
  EXPECT_EQ(a.EndNumber, 3u);
}

TEST_F(AnimateExTiming, FrameChangesRunEntryEventsAndTellTheHost) {
  kavAnimateEx a(nullptr);
  // A bit the animation does not own; the later 0x101 shows that bit 0 is added to the word
  // instead of the word being overwritten.
  uint32_t update = 0x100;
  a.UpdateFlag = &update;
  add_frames(a, {10, 10, 10});
  a.SetFrameInEvent(2, on_enter_ex);
  a.SetFrameInEvent(3, on_enter_ex);
  // A null handler removes the one just set, so only frame 2 is logged although frame 3 is entered
  // too.
  a.SetFrameInEvent(3, nullptr);
  a.SetFrameInEvent(7, on_enter_ex);  // no such frame
  a.StateFlags = 0;
  a.TimeCount(5, nullptr);
  EXPECT_EQ(update, 0x100u) << "no change of frame";
  EXPECT_EQ(a.StateFlags, 0u);
  a.TimeCount(5, nullptr);
  a.TimeCount(10, nullptr);
  EXPECT_EQ(entered(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(update, 0x101u);
  EXPECT_EQ(a.StateFlags, kAnimateRedraw);
}

TEST_F(AnimateExTiming, NothingRunsWhileDisabledOrWithoutFrames) {
  kavAnimateEx empty(nullptr);
  DWORD due = kFar;
  empty.TimeCount(100, &due);
  EXPECT_EQ(empty.CurrentFrame, nullptr);
  EXPECT_EQ(empty.TimeLeft, 0);
  EXPECT_EQ(due, kFar);
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 10});
  a.Enable(0);
  // Longer than the frame's 10, so the tick would change the frame if disabling did not stop it
  // before any time is taken off.
  a.TimeCount(100, &due);
  EXPECT_EQ(a.FrameNumber, 1u);
  EXPECT_EQ(a.TimeLeft, 10);
  a.Enable(1);
  a.TimeCount(10, &due);
  EXPECT_EQ(a.FrameNumber, 2u);
}

TEST_F(AnimateExTiming, TimesWrapAsOn32BitsInsteadOfOverflowing) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, INT32_MAX});
  // Signed overflow is undefined in C++, so the sums have to wrap as unsigned. The result 9 is not
  // negative and is therefore not raised to 0.
  a.TimeCount(INT32_MIN, nullptr);  // 10 - INT32_MIN wraps to 0x8000000A, below 0
  EXPECT_EQ(a.FrameNumber, 2u);
  EXPECT_EQ(a.TimeLeft, 9) << "0x8000000A + 0x7FFFFFFF wraps to 9";
}

TEST_F(AnimateExTiming, SetFrameToTheCurrentFrameKeepsTheHostWordButRunsTheEvent) {
  kavAnimateEx a(nullptr);
  uint32_t update = 0;
  a.UpdateFlag = &update;
  add_frames(a, {10, 10});
  a.SetFrameInEvent(1, on_enter_ex);
  // Leaves 6, so the 10 expected after SetFrame proves that the duration was loaded again.
  a.TimeCount(4, nullptr);
  a.StateFlags = 0;
  a.SetFrame(1);
  EXPECT_EQ(update, 0u);
  EXPECT_EQ(entered(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(a.TimeLeft, 10);
  EXPECT_EQ(a.StateFlags, kAnimateRedraw);
  a.SetFrame(2);
  EXPECT_EQ(update, 1u);
  a.SetFrame(9);
  EXPECT_EQ(a.FrameNumber, 2u) << "no such frame";
}

TEST_F(AnimateExTiming, SetFrameWhileDisabledOrHidden) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 20});
  a.SetFrameInEvent(2, on_enter_ex);
  a.Enable(0);
  a.Visible(0);
  a.StateFlags = 0;
  a.SetFrame(2);
  EXPECT_EQ(a.FrameNumber, 2u) << "the frame still changes";
  EXPECT_EQ(a.TimeLeft, 20);
  EXPECT_TRUE(entered().empty()) << "but no entry event runs while disabled";
  EXPECT_EQ(a.StateFlags, 0u) << "and a hidden animation is not marked";
}

// Callbacks may call back into the animation: the call that ran them goes on from the state
// they left.
struct CallbackCase {
  const char* name;
  // Runs inside the tick that enters frame 2, before that tick has written the due time.
  std::function<void(kavAnimateEx*)> on_enter_2;
  uint32_t frame_after;  // after the tick that entered frame 2
  int time_left_after;
  int enabled_after;
  // Reached by a second tick exactly as long as the time left, with the callback no longer
  // installed.
  uint32_t frame_after_next_tick;
};

TEST_F(AnimateExTiming, EntryEventsMayCallBackIntoTheAnimation) {
  // In "tick again" the inner call takes 20 - 1000 + 30, which is below 0, so frame 3 is left with
  // 0 and a tick of 0 then moves to frame 4. In "end here" the time runs out on an end frame,
  // which rewinds to the loop start, frame 1.
  const CallbackCase cases[] = {
      {"change frame", [](kavAnimateEx* a) { a->SetFrame(4); }, 4, 40, 1, 1},
      {"disable", [](kavAnimateEx* a) { a->Enable(0); }, 2, 20, 0, 2},
      {"stop here", [](kavAnimateEx* a) { a->SetStopFrame(2); }, 2, 20, 1, 2},
      {"end here", [](kavAnimateEx* a) { a->SetEndFrame(2); }, 2, 20, 1, 1},
      {"add a frame", [](kavAnimateEx* a) { a->AddFrame(nullptr, 0, 0, 50, 0, 0, nullptr, 1); },
       2, 20, 1, 3},
      {"tick again", [](kavAnimateEx* a) { a->TimeCount(1000, nullptr); }, 3, 0, 1, 4},
      {"loop here", [](kavAnimateEx* a) { a->SetLoopFrame(2, 2); }, 2, 20, 1, 2},
  };
  for (const CallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    kavAnimateEx a(nullptr);
    uint32_t update = 0;
    a.UpdateFlag = &update;
    add_frames(a, {10, 20, 30, 40});
    a.SetFrameInEvent(2, on_enter_ex);
    ex_enter_hook() = c.on_enter_2;
    DWORD due = kFar;
    a.TimeCount(10, &due);
    // Removed before the next tick, because "loop here" enters frame 2 again and would otherwise
    // run the callback a second time.
    ex_enter_hook() = nullptr;
    EXPECT_EQ(a.FrameNumber, c.frame_after);
    EXPECT_EQ(a.CurrentFrame->Number, c.frame_after);
    EXPECT_EQ(a.TimeLeft, c.time_left_after);
    // The due time follows the state the callback left: 40 after the change to frame 4, not the 20
    // of frame 2.
    EXPECT_EQ(due, static_cast<DWORD>(c.time_left_after)) << "lowered after the event";
    EXPECT_EQ(a.Enabled, c.enabled_after);
    EXPECT_EQ(update, 1u);
    a.TimeCount(a.TimeLeft, nullptr);
    EXPECT_EQ(a.FrameNumber, c.frame_after_next_tick);
  }
}

TEST_F(AnimateExTiming, OnStopMayRestartTheAnimation) {
  kavAnimateEx a(nullptr);
  a.OnStop = on_stop_ex;
  add_frames(a, {10, 20});
  a.SetStopFrame(2);
  // Called from within TimeCount while it is stopping. The stopped flag must not be set after
  // OnStop returns, or it would undo the resume done by SetFrame.
  ex_stop_hook() = [](kavAnimateEx* self) { self->SetFrame(1); };
  a.TimeCount(10, nullptr);
  a.TimeCount(20, nullptr);
  EXPECT_EQ(stops(), 1);
  EXPECT_EQ(a.FrameNumber, 1u);
  EXPECT_FALSE(a.StateFlags & kAnimateStopped) << "SetFrame in OnStop resumes it";
  // SetFrame resumed play without removing the stop frame, so 10 and then 20 run through to frame
  // 2's end and stop there again.
  a.TimeCount(10, nullptr);
  a.TimeCount(20, nullptr);
  EXPECT_EQ(stops(), 2) << "and the stop frame stops it again";
}

}  // namespace
}  // namespace zoruvu_test
