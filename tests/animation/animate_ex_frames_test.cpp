// kavAnimateEx's construction and frame list: AddFrame, SetFramePicture, the layer types,
// the bounds rule, Visible and the update word.
#include "animation_fixture.h"
#include "zoruvu/effects.h"

namespace zoruvu_test {
namespace {

// Checks how an animation builds its frame list and which state changes as it does. Each test
// makes its own kavAnimateEx, appends frames with AddFrame, fills further layers of the newest
// frame with SetFramePicture where needed, and reads the public fields back. The current frame
// stays the first one while others are appended, so Bounds and TimeLeft keep following that one.
// AddFrame can leave the redraw mark set, so tests that look for a later change reset StateFlags
// first.
class AnimateExFrames : public AnimationTest {};

TEST_F(AnimateExFrames, ConstructorStartsEnabledShownAndEmpty) {
  IDirectDrawSurface* target = make_surface(8, 8, kRgb565);
  kavAnimateEx a(target);
  EXPECT_EQ(a.Enabled, 1);
  EXPECT_EQ(a.Shown, 1);
  EXPECT_EQ(a.TargetSurface, target);
  EXPECT_EQ(a.Bounds, kEmpty);
  EXPECT_EQ(a.DrawnRect, kEmpty);
  // The OR is zero only if each field is zero, so one check covers them all.
  EXPECT_EQ(a.PosX | a.PosY | a.TimeLeft, 0);
  EXPECT_EQ(a.FrameNumber | a.LoopStartNumber | a.LoopEndNumber | a.StopNumber | a.EndNumber |
                a.StateFlags,
            0u);
  EXPECT_EQ(a.CurrentFrame, nullptr);
  EXPECT_EQ(a.FirstFrame, nullptr);
  EXPECT_EQ(a.StopFrame, nullptr);
  EXPECT_EQ(a.EndFrame, nullptr);
  EXPECT_EQ(a.UpdateFlag, nullptr);
  EXPECT_EQ(a.OnStop, nullptr);
}

TEST_F(AnimateExFrames, FirstFrameBecomesCurrentAndLaterOnesExtendTheLoop) {
  tag_vek_Picture* p = picture(6, 4);
  kavAnimateEx a(nullptr);
  a.PosX = 100;
  a.PosY = 50;
  a.AddFrame(p, 3, -2, 70, 0, 1, nullptr, 2);
  ASSERT_NE(a.FirstFrame, nullptr);
  const FrameNode* first = a.FirstFrame;
  EXPECT_EQ(first->LayerCount, 2u);
  EXPECT_EQ(first->Duration, 70);
  EXPECT_EQ(first->Number, 1u);
  EXPECT_EQ(first->OnEnter, nullptr);
  EXPECT_EQ(first->Prev, nullptr);
  EXPECT_EQ(a.CurrentFrame, first);
  EXPECT_EQ(a.LastFrame, first);
  EXPECT_EQ(a.LoopStart, first);
  EXPECT_EQ(a.LoopEnd, first);
  EXPECT_EQ(a.FrameNumber, 1u);
  EXPECT_EQ(a.TimeLeft, 70);
  EXPECT_EQ(a.StateFlags, kAnimateRedraw);
  // Left is 100 + 3 and top is 50 - 2; the 6 x 4 picture then puts the exclusive right and bottom
  // edges at 109 and 52.
  EXPECT_EQ(a.Bounds, (RECT{103, 48, 109, 52}));
  const FrameLayer& l0 = first->Layers()[0];
  EXPECT_EQ(l0.OffsetX, 3);
  EXPECT_EQ(l0.OffsetY, -2);
  EXPECT_EQ(l0.MainPicture, p);
  EXPECT_EQ(l0.DrawParam, 1u);
  const FrameLayer& l1 = first->Layers()[1];
  EXPECT_EQ(l1.MainPicture, nullptr) << "further layers stay zero";
  EXPECT_EQ(l1.DrawRoutine, nullptr);

  a.StateFlags = 0;
  // Offset 40 and duration 30 differ from the first frame's, so a leak would show: the right edge
  // would become 146 or TimeLeft 30.
  a.AddFrame(p, 40, 0, 30, 0, 0, nullptr, 1);
  const FrameNode* second = a.LastFrame;
  EXPECT_EQ(second->Number, 2u);
  EXPECT_EQ(second->Prev, first);
  EXPECT_EQ(first->Next, second);
  EXPECT_EQ(a.LoopEnd, second);
  EXPECT_EQ(a.CurrentFrame, first);
  EXPECT_EQ(a.TimeLeft, 70);
  EXPECT_EQ(a.StateFlags, 0u);
  EXPECT_EQ(a.Bounds, (RECT{103, 48, 109, 52})) << "only the current frame makes the bounds";
}

TEST_F(AnimateExFrames, FramesThatCannotBeMadeAreNotAdded) {
  zp_count_calls(1);
  kavAnimateEx a(nullptr);
  a.AddFrame(picture(2, 2), 0, 0, 10, 0, 0, nullptr, 0);
  EXPECT_EQ(a.FirstFrame, nullptr);
  // Read after the picture and the animation exist, so that only the next AddFrame can change the
  // count.
  const long before = zp_call_count(ZP_OP_HEAP_ALLOC);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(a.FirstFrame, nullptr) << "more layers than any frame can hold";
  EXPECT_EQ(zp_call_count(ZP_OP_HEAP_ALLOC), before) << "refused before any allocation";
  // A failed allocation must leave list and flags as they were; the retry below gets Number 1, so
  // failed attempts use up no number.
  zp_fail_next(ZP_OP_HEAP_ALLOC, 0, 1);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  EXPECT_EQ(a.FirstFrame, nullptr);
  EXPECT_EQ(a.StateFlags, 0u);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  ASSERT_NE(a.FirstFrame, nullptr);
  EXPECT_EQ(a.FirstFrame->Number, 1u);
}

TEST_F(AnimateExFrames, LayerTypeChoosesTheRoutineAndScansForTheEffects) {
  struct Case {
    DWORD type;
    vek_DrawRoutine routine;
    bool scanned;
  } cases[] = {{1, vek_Transparent, true}, {2, vek_Crystal, true}, {3, vek_BltFastEx, false},
               {0, vek_BltFast, false},    {4, vek_BltFast, false},  {0xFFFFFFFF, vek_BltFast, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // New pictures for each case, because a scan leaves LineCount set in the picture and would
    // carry over into the types that must not scan.
    tag_vek_Picture* main = picture(3, 3);
    tag_vek_Picture* second = picture(3, 3);
    kavAnimateEx a(nullptr);
    a.AddFrame(main, 0, 0, 10, c.type, 7, nullptr, 2);
    a.SetFramePicture(second, 0, 0, 0, c.type, 7, nullptr, 1);
    EXPECT_EQ(a.FirstFrame->Layers()[0].DrawRoutine, c.routine);
    EXPECT_EQ(a.FirstFrame->Layers()[1].DrawRoutine, c.routine);
    EXPECT_EQ(main->LineCount != 0, c.scanned);
    EXPECT_EQ(second->LineCount != 0, c.scanned);
    a.AddFrame(nullptr, 0, 0, 10, c.type, 0, nullptr, 1);  // nothing to scan
    EXPECT_EQ(a.LastFrame->Layers()[0].DrawRoutine, c.routine);
  }
}

TEST_F(AnimateExFrames, SetFramePictureFillsTheLastFrameOnly) {
  tag_vek_Picture* p = picture(4, 4);
  tag_vek_Picture* alpha = picture(4, 4);
  kavAnimateEx a(nullptr);
  a.SetFramePicture(p, 0, 0, 0, 0, 0, nullptr, 0);  // no frame yet: nothing
  EXPECT_EQ(a.FirstFrame, nullptr);
  a.AddFrame(p, 0, 0, 10, 0, 0, nullptr, 2);
  a.AddFrame(p, 0, 0, 10, 0, 0, nullptr, 2);
  // The picture is the same as in layer 0, but the offsets, type 3 and the alpha picture are new,
  // so each checked field shows that it was written.
  a.SetFramePicture(p, 9, 8, 12345, 3, 5, alpha, 1);
  const FrameLayer& filled = a.LastFrame->Layers()[1];
  EXPECT_EQ(filled.OffsetX, 9);
  EXPECT_EQ(filled.OffsetY, 8);
  EXPECT_EQ(filled.MainPicture, p);
  EXPECT_EQ(filled.AlphaPicture, alpha);
  EXPECT_EQ(filled.DrawRoutine, vek_BltFastEx);
  EXPECT_EQ(filled.DrawParam, 5u);
  EXPECT_EQ(a.FirstFrame->Layers()[1].MainPicture, nullptr);
  // Had the new layer counted, its offset (9, 8) would have widened this to {0, 0, 13, 12}.
  EXPECT_EQ(a.Bounds, (RECT{0, 0, 4, 4})) << "the current frame is still the first";
  // Layer indices start at 0, so 2 is the first one outside a two-layer frame. Passing alpha
  // instead of p makes a stray write visible.
  a.SetFramePicture(alpha, 0, 0, 0, 0, 0, nullptr, 2);  // beyond the layer count
  a.SetFramePicture(alpha, 0, 0, 0, 0, 0, nullptr, 0xFFFFFFFFu);
  EXPECT_EQ(a.LastFrame->Layers()[0].MainPicture, p);
  EXPECT_EQ(a.LastFrame->Layers()[1].MainPicture, p);
}

// Bounds: the first layer's rectangle widened by every further layer with a picture; empty
// when the first layer has none.
TEST_F(AnimateExFrames, BoundsFollowTheLayersOfTheCurrentFrame) {
  tag_vek_Picture* wide = picture(10, 2);
  tag_vek_Picture* tall = picture(2, 10);
  // In "widened both ways" the wide layer covers {20, 30, 30, 32} and the tall one {17, 26, 19,
  // 36}, which join to {17, 26, 30, 36}. The skipped gap has offset (90, 90), which would stretch
  // the result if it counted.
  struct Case {
    const char* name;
    tag_vek_Picture* layers[3];
    POINT offsets[3];
    RECT bounds;
  } cases[] = {
      {"one layer", {wide, nullptr, nullptr}, {{1, 2}, {0, 0}, {0, 0}}, {21, 32, 31, 34}},
      {"widened both ways", {wide, tall, nullptr}, {{0, 0}, {-3, -4}, {0, 0}}, {17, 26, 30, 36}},
      {"a gap is skipped", {wide, nullptr, tall}, {{0, 0}, {90, 90}, {12, 0}}, {20, 30, 34, 40}},
      {"no first picture", {nullptr, wide, tall}, {{0, 0}, {0, 0}, {0, 0}}, kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kavAnimateEx a(nullptr);
    // The position goes in before AddFrame because a plain field write does not recompute Bounds.
    a.PosX = 20;
    a.PosY = 30;
    a.AddFrame(c.layers[0], c.offsets[0].x, c.offsets[0].y, 10, 0, 0, nullptr, 3);
    for (DWORD i = 1; i < 3; ++i)
      a.SetFramePicture(c.layers[i], c.offsets[i].x, c.offsets[i].y, 0, 0, 0, nullptr, i);
    EXPECT_EQ(a.Bounds, c.bounds);
  }
}

TEST_F(AnimateExFrames, BoundsWrapAsOn32BitsAtTheEndsOfTheRange) {
  tag_vek_Picture* p = picture(4, 4);
  kavAnimateEx a(nullptr);
  a.PosX = INT32_MAX;
  a.PosY = INT32_MIN;
  a.AddFrame(p, 2, -1, 10, 0, 0, nullptr, 1);
  // INT32_MAX + 2 wraps to INT32_MIN + 1, and INT32_MIN - 1 to INT32_MAX. Adding the height 4
  // wraps again, so the bottom ends up below the top in value.
  EXPECT_EQ(a.Bounds, (RECT{INT32_MIN + 1, INT32_MAX, INT32_MIN + 5, INT32_MIN + 3}));
}

struct VisibleCase {
  const char* name;
  int shown_before;
  bool with_picture;
  int argument;
  uint32_t update_after;
  uint32_t flags_after;
};

TEST_F(AnimateExFrames, VisibleMarksAndTellsTheHostOnlyOnChange) {
  // The last row separates the two signals: showing a frame without a picture sets the redraw mark
  // but leaves the host's word at 0. The argument 5 checks that any nonzero value is stored as 1.
  const VisibleCase cases[] = {
      {"show a shown one", 1, true, 1, 0, 0},
      {"hide a hidden one", 0, true, 0, 0, 0},
      {"hide", 1, true, 0, 1, kAnimateRedraw},
      {"show", 0, true, 5, 1, kAnimateRedraw},
      {"show without a picture", 0, false, 1, 0, kAnimateRedraw},
  };
  tag_vek_Picture* p = picture(4, 4);
  for (const VisibleCase& c : cases) {
    SCOPED_TRACE(c.name);
    kavAnimateEx a(nullptr);
    uint32_t update = 0;
    a.AddFrame(c.with_picture ? p : nullptr, 0, 0, 10, 0, 0, nullptr, 1);
    // Fields are set directly to undo what AddFrame left behind, and the update word is attached
    // only afterwards, so what is checked below comes from Visible alone.
    a.Shown = c.shown_before;
    a.Bounds = kEmpty;
    a.StateFlags = 0;
    a.UpdateFlag = &update;
    a.Visible(c.argument);
    EXPECT_EQ(a.Shown, c.argument ? 1 : 0);
    EXPECT_EQ(update, c.update_after);
    EXPECT_EQ(a.StateFlags, c.flags_after);
    // Only a change from hidden to shown recomputes Bounds; hiding leaves the emptied rectangle as
    // it is.
    const bool recomputed = !c.shown_before && c.argument && c.with_picture;
    EXPECT_EQ(a.Bounds, (recomputed ? RECT{0, 0, 4, 4} : kEmpty));
  }
}

TEST_F(AnimateExFrames, EnableChangesNothingElse) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10});
  a.StateFlags = 0;
  a.Enable(0);
  EXPECT_EQ(a.Enabled, 0);
  // Enabled keeps the 7 as given, unlike Shown, which Visible reduces to 0 or 1.
  a.Enable(7);
  EXPECT_EQ(a.Enabled, 7);
  EXPECT_EQ(a.StateFlags, 0u);
}

TEST_F(AnimateExFrames, OtherStateBitsAreLeftAlone) {
  kavAnimateEx a(nullptr);
  add_frames(a, {10, 10});
  // Plain assignment drops any earlier mark and presets bits that the calls below must carry
  // through unchanged.
  a.StateFlags = 0xF0;
  a.SetStopFrame(2);
  a.TimeCount(10, nullptr);
  a.TimeCount(10, nullptr);
  EXPECT_EQ(a.StateFlags, 0xF0 | kAnimateRedraw | kAnimateStopped);
  // Going to a frame clears the stopped bit but keeps the redraw mark.
  a.SetFrame(1);
  EXPECT_EQ(a.StateFlags, 0xF0 | kAnimateRedraw);
}

}  // namespace
}  // namespace zoruvu_test
