// kavAnimateEx placement and hit tests: MovePos keeps the old place for the next update
// area, SetPos forgets it, SetUpdateRect widens the host's area by a marked animation's old
// and new places; PtInAnimate against the first layer's region, PtInAnimateBox against
// the bounds.
#include <memory>

#include "animation_fixture.h"

namespace zoruvu_test {
namespace {

// Exercises where an animation says it is and which points hit it. The fixture leaves one
// animation in the state of a finished draw: Bounds and DrawnRect agree and no redraw mark is set.
// The tests then move, hide, disable or mark it, or give its picture a region, and read back the
// rectangles, the flags and the area that SetUpdateRect widened. Cases without frames or without a
// picture build their own animation instead of using the shared one.
class AnimateExPlacement : public AnimationTest {
 protected:
  // A 10 x 8 picture as layer 0 at offset (2, 3), drawn once at (100, 50).
  void SetUp() override {
    AnimationTest::SetUp();
    body_ = picture(10, 8);
    owner_ = std::make_unique<kavAnimateEx>(nullptr);
    a_ = owner_.get();
    a_->AddFrame(body_, 2, 3, 10, 0, 1, nullptr, 1);
    a_->MovePos(100, 50);
    // MovePos has just marked the animation, so copying Bounds and clearing the flags by hand
    // stands in for a draw without calling Refresh. Bounds is position plus offset plus picture
    // size: 100 + 2 = 102 and 50 + 3 = 53, then 102 + 10 = 112 and 53 + 8 = 61.
    a_->DrawnRect = a_->Bounds;
    a_->StateFlags = 0;
  }
  void TearDown() override {
    // The animation's frame refers to body_, so it is destroyed before the base fixture is torn
    // down.
    owner_.reset();
    AnimationTest::TearDown();
  }

  // The area is taken by value, so each call starts from the rectangle given; with the empty
  // default the result is just what the animation added.
  RECT area_after_update(RECT area = kEmpty) {
    a_->SetUpdateRect(&area);
    return area;
  }

  tag_vek_Picture* body_ = nullptr;
  std::unique_ptr<kavAnimateEx> owner_;
  // Borrowed from owner_, so it dangles once TearDown has reset that pointer.
  kavAnimateEx* a_ = nullptr;
};

TEST_F(AnimateExPlacement, MovePosKeepsTheOldPlaceForTheUpdateArea) {
  const RECT old_place = a_->Bounds;
  EXPECT_EQ(old_place, (RECT{102, 53, 112, 61}));
  a_->MovePos(105, 50);
  EXPECT_EQ(a_->Bounds, (RECT{107, 53, 117, 61}));
  EXPECT_EQ(a_->DrawnRect, old_place);
  EXPECT_EQ(a_->StateFlags, kAnimateRedraw);
  EXPECT_EQ(area_after_update(), (RECT{102, 53, 117, 61})) << "the old and the new place";
}

TEST_F(AnimateExPlacement, SetPosForgetsTheOldPlace) {
  a_->SetPos(300, 10);
  EXPECT_EQ(a_->DrawnRect, kEmpty);
  EXPECT_EQ(a_->Bounds, (RECT{302, 13, 312, 21}));
  EXPECT_EQ(area_after_update(), (RECT{302, 13, 312, 21}));
}

TEST_F(AnimateExPlacement, TheSamePositionChangesNothing) {
  uint32_t update = 0;
  a_->UpdateFlag = &update;
  const RECT drawn = a_->DrawnRect;
  // The fixture already stands at (100, 50). A SetPos that did not return early would empty
  // DrawnRect here.
  a_->SetPos(100, 50);
  a_->MovePos(100, 50);
  EXPECT_EQ(a_->DrawnRect, drawn) << "not even DrawnRect";
  EXPECT_EQ(a_->StateFlags, 0u);
  EXPECT_EQ(area_after_update(), kEmpty) << "unmarked: the area stays";
  // A real move, so the host's word staying 0 is not just the early return for an equal position.
  a_->MovePos(101, 50);
  EXPECT_EQ(update, 0u) << "moving never touches the host's word";
}

TEST_F(AnimateExPlacement, HiddenAnimationMovesUnmarked) {
  a_->Visible(0);
  // Cleared after Visible, so a mark seen below could only come from MovePos.
  a_->StateFlags = 0;
  a_->MovePos(0, 0);
  EXPECT_EQ(a_->StateFlags, 0u);
  EXPECT_EQ(a_->Bounds, (RECT{2, 3, 12, 11})) << "the bounds still follow";
}

TEST_F(AnimateExPlacement, BoundsStayWithoutAFirstPicture) {
  kavAnimateEx b(nullptr);
  b.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  // A rectangle that a move to (40, 40) could not produce, so any recalculation would show.
  b.Bounds = RECT{1, 2, 3, 4};
  b.MovePos(40, 40);
  EXPECT_EQ(b.Bounds, (RECT{1, 2, 3, 4}));
  EXPECT_EQ(b.StateFlags, kAnimateRedraw);
}

TEST_F(AnimateExPlacement, UpdateAreaCases) {
  struct Case {
    const char* name;
    uint32_t flags;
    int shown;
    RECT area_before, area_after;
  } cases[] = {
      {"unmarked", 0, 1, {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"marked, shown", kAnimateRedraw, 1, kEmpty, {102, 53, 112, 61}},
      {"marked, widens the host's area", kAnimateRedraw, 1, {0, 100, 103, 120}, {0, 53, 112, 120}},
      {"marked, hidden: only the old place", kAnimateRedraw, 0, {0, 0, 1, 1}, {0, 0, 112, 61}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Flags and visibility are set afresh for each case, so no case depends on the one before. In
    // the third, the union of {0, 100, 103, 120} and {102, 53, 112, 61} takes the smaller left and
    // top and the larger right and bottom.
    a_->StateFlags = c.flags;
    a_->Shown = c.shown;
    EXPECT_EQ(area_after_update(c.area_before), c.area_after);
  }
  a_->StateFlags = kAnimateRedraw;
  a_->SetUpdateRect(nullptr);  // no area: nothing to widen
}

TEST_F(AnimateExPlacement, UpdateAreaWithoutFramesAddsOnlyTheOldPlace) {
  kavAnimateEx b(nullptr);
  b.StateFlags = kAnimateRedraw;
  b.DrawnRect = RECT{5, 5, 6, 6};
  // Far larger than the old place, so it would show in the area if Bounds were added without a
  // frame.
  b.Bounds = RECT{0, 0, 100, 100};
  RECT area = kEmpty;
  b.SetUpdateRect(&area);
  EXPECT_EQ(area, (RECT{5, 5, 6, 6}));
}

TEST_F(AnimateExPlacement, BoxHitTestIncludesTheTopLeftAndExcludesTheBottomRight) {
  struct Case {
    POINT p;
    int hit;
  } cases[] = {{{102, 53}, 1}, {{111, 60}, 1}, {{112, 61}, 0}, {{112, 55}, 0},
               {{105, 61}, 0}, {{101, 55}, 0}, {{105, 52}, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(a_->PtInAnimateBox(c.p), c.hit) << c.p.x << "," << c.p.y;
  }
}

TEST_F(AnimateExPlacement, RegionHitTestTakesThePointRelativeToThePosition) {
  // The region: the picture's left half, rows 0..3.
  body_->Region = CreateRectRgn(0, 0, 5, 4);
  struct Case {
    POINT p;
    int hit;
  } cases[] = {{{2, 3}, 1},       // picture (0, 0): the offset is taken off, not the position
               {{6, 6}, 1},       // picture (4, 3)
               {{7, 3}, 0},       // picture (5, 0): right of the region
               {{2, 7}, 0},       // picture (0, 4): below it
               {{1, 3}, 0},       // picture (-1, 0)
               {{102, 53}, 0}};   // surface coordinates are not what it takes
  for (const auto& c : cases) {
    EXPECT_EQ(a_->PtInAnimate(c.p), c.hit) << c.p.x << "," << c.p.y;
  }
}

TEST_F(AnimateExPlacement, HitTestsAnswerNothingWhenTheyCannot) {
  body_->Region = CreateRectRgn(0, 0, 10, 8);
  const POINT in_region{4, 4}, in_box{105, 55};
  // Both points must hit first, otherwise the zeros that follow would prove nothing about
  // disabling or the missing region.
  ASSERT_EQ(a_->PtInAnimate(in_region), 1);
  ASSERT_EQ(a_->PtInAnimateBox(in_box), 1);
  a_->Enable(0);
  EXPECT_EQ(a_->PtInAnimate(in_region), 0) << "disabled";
  EXPECT_EQ(a_->PtInAnimateBox(in_box), 0) << "disabled";
  a_->Enable(1);
  a_->Visible(0);
  EXPECT_EQ(a_->PtInAnimateBox(in_box), 1) << "hidden but enabled still answers";
  DeleteObject(body_->Region);
  body_->Region = nullptr;
  EXPECT_EQ(a_->PtInAnimate(in_region), 0) << "no region never hits";

  kavAnimateEx empty(nullptr);
  EXPECT_EQ(empty.PtInAnimate(in_region), 0);
  EXPECT_EQ(empty.PtInAnimateBox(in_box), 0);
  kavAnimateEx no_picture(nullptr);
  no_picture.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  // The bounds cover the point, so the miss can only come from the missing picture.
  no_picture.Bounds = RECT{0, 0, 1000, 1000};
  EXPECT_EQ(no_picture.PtInAnimateBox(in_box), 0);
}

}  // namespace
}  // namespace zoruvu_test
