// The rectangle calls against what Win32 documents: a rectangle holds left <= x < right and
// top <= y < bottom, an empty one (right <= left or bottom <= top) holds no point, and the
// combining calls answer FALSE with an all-zero rectangle when nothing is left.
#include <gtest/gtest.h>

#include <climits>

#include "support/rects.h"
#include "zoruvu_platform/windows.h"

namespace {

using zoruvu_test::describe_rect;
using zoruvu_test::same_rect;

// The tests call the rectangle functions directly and compare results by coordinates through
// same_rect, with describe_rect supplying the failure text. Output rectangles start as kUntouched,
// whose -7s match no computed result expected here, so a call that answers TRUE without writing is
// caught, and a call that must not write can be checked for it. The three combining calls share
// one signature, so their tables of Combination rows all pass through run.
constexpr RECT kUntouched{-7, -7, -7, -7};

TEST(Rectangles, SetCopyMoveAndGrow) {
  RECT r = kUntouched;
  EXPECT_TRUE(SetRect(&r, 1, 2, 30, 40));
  EXPECT_TRUE(same_rect(r, RECT{1, 2, 30, 40})) << describe_rect(r);
  RECT copy = kUntouched;
  EXPECT_TRUE(CopyRect(&copy, &r));
  EXPECT_TRUE(same_rect(copy, r));
  EXPECT_TRUE(OffsetRect(&copy, -5, 10));
  EXPECT_TRUE(same_rect(copy, RECT{-4, 12, 25, 50})) << describe_rect(copy);
  // A positive amount grows and a negative one shrinks: left is -4 - 2 = -6 and right 25 + 2 = 27,
  // while top is 12 + 3 = 15 and bottom 50 - 3 = 47.
  EXPECT_TRUE(InflateRect(&copy, 2, -3));
  EXPECT_TRUE(same_rect(copy, RECT{-6, 15, 27, 47})) << "dx on both sides, dy at top and bottom: " << describe_rect(copy);
  EXPECT_TRUE(SetRectEmpty(&copy));
  EXPECT_TRUE(same_rect(copy, RECT{0, 0, 0, 0}));

  // Coordinates wrap as 32-bit values do.
  RECT edge{INT_MAX - 1, 0, INT_MAX, 1};
  // INT_MAX - 1 + 2 is one past INT_MAX, so left comes out as INT_MIN.
  EXPECT_TRUE(OffsetRect(&edge, 2, 0));
  EXPECT_EQ(edge.left, INT_MIN);

  // NULL answers FALSE and writes nothing.
  EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
  EXPECT_FALSE(SetRectEmpty(nullptr));
  EXPECT_FALSE(CopyRect(nullptr, &r));
  EXPECT_FALSE(CopyRect(&copy, nullptr));
  EXPECT_FALSE(OffsetRect(nullptr, 1, 1));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}

TEST(Rectangles, EmptinessEqualityAndPoints) {
  struct Case {
    RECT rect;
    bool empty;
  };
  const Case cases[] = {
      {{0, 0, 1, 1}, false},
      {{0, 0, 0, 5}, true},     // no width
      {{0, 0, 5, 0}, true},     // no height
      {{5, 5, 1, 9}, true},     // right left of left
      {{-3, -3, -1, -2}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRectEmpty(&c.rect) != FALSE, c.empty) << describe_rect(c.rect);
  // A missing rectangle counts as empty, while EqualRect and PtInRect below answer FALSE for one.
  EXPECT_TRUE(IsRectEmpty(nullptr));

  // c differs from a in bottom alone, so a comparison that left out the last coordinate would
  // fail.
  const RECT a{1, 2, 3, 4}, b{1, 2, 3, 4}, c{1, 2, 3, 5};
  EXPECT_TRUE(EqualRect(&a, &b));
  EXPECT_FALSE(EqualRect(&a, &c));
  EXPECT_FALSE(EqualRect(&a, nullptr));

  const RECT box{0, 0, 2, 2};
  EXPECT_TRUE(PtInRect(&box, POINT{0, 0}));
  EXPECT_TRUE(PtInRect(&box, POINT{1, 1}));
  EXPECT_FALSE(PtInRect(&box, POINT{2, 1})) << "the right edge is outside";
  EXPECT_FALSE(PtInRect(&box, POINT{1, 2})) << "the bottom edge is outside";
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

struct Combination {
  const char* what;
  RECT first, second;
  BOOL result;
  RECT expected;
};

// Only the truth of the answer is compared, since a BOOL may be any nonzero value. The output is
// checked on FALSE rows too, where zeros must have replaced the -7s.
void run(BOOL(WINAPI* call)(LPRECT, const RECT*, const RECT*), const Combination& c) {
  RECT out = kUntouched;
  EXPECT_EQ(call(&out, &c.first, &c.second) != FALSE, c.result != FALSE) << c.what;
  EXPECT_TRUE(same_rect(out, c.expected)) << c.what << ": " << describe_rect(out);
}

TEST(Rectangles, Intersection) {
  // The result takes the larger left and top and the smaller right and bottom. For the touching
  // pair that gives left 10 and right 10, which has no width, so the answer is FALSE.
  const Combination cases[] = {
      {"overlapping", {0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
      {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {"touching edges share no point", {0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},
      {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, FALSE, {0, 0, 0, 0}},
      {"an empty one", {0, 0, 10, 10}, {2, 2, 2, 8}, FALSE, {0, 0, 0, 0}},
  };
  for (const Combination& c : cases) run(IntersectRect, c);
}

TEST(Rectangles, Union) {
  // Empty rectangles must be dropped before the bounds are taken: {0, 0, 4, 4} with {50, 50, 50,
  // 90} would otherwise grow to {0, 0, 50, 90}.
  const Combination cases[] = {
      {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, TRUE, {0, 0, 6, 6}},
      {"overlapping", {0, 0, 10, 10}, {5, -5, 20, 8}, TRUE, {0, -5, 20, 10}},
      {"an empty one adds nothing, wherever it lies", {0, 0, 4, 4}, {50, 50, 50, 90}, TRUE, {0, 0, 4, 4}},
      {"the empty one first", {50, 50, 40, 90}, {1, 2, 3, 4}, TRUE, {1, 2, 3, 4}},
      {"both empty", {1, 1, 1, 1}, {3, 3, 2, 2}, FALSE, {0, 0, 0, 0}},
  };
  for (const Combination& c : cases) run(UnionRect, c);
}

TEST(Rectangles, Subtraction) {
  // Something is cut off only when the second rectangle spans the first's full height or width and
  // reaches one of its sides. The band from 40 to 60 leaves a piece on either side, so the bounds
  // of what remains are still 10 to 100.
  const Combination cases[] = {
      // The two examples of the documentation.
      {"a corner: the bounds stay whole", {10, 10, 100, 100}, {50, 50, 150, 150}, TRUE, {10, 10, 100, 100}},
      {"the whole height from the right", {10, 10, 100, 100}, {50, 10, 150, 150}, TRUE, {10, 10, 50, 100}},
      {"the whole height from the left", {10, 10, 100, 100}, {0, 0, 40, 200}, TRUE, {40, 10, 100, 100}},
      {"the whole width from the top", {10, 10, 100, 100}, {0, 0, 200, 30}, TRUE, {10, 30, 100, 100}},
      {"the whole width from the bottom", {10, 10, 100, 100}, {10, 60, 100, 100}, TRUE, {10, 10, 100, 60}},
      {"a band through the middle", {10, 10, 100, 100}, {40, 0, 60, 200}, TRUE, {10, 10, 100, 100}},
      {"apart", {10, 10, 100, 100}, {200, 200, 300, 300}, TRUE, {10, 10, 100, 100}},
      {"all of it", {10, 10, 100, 100}, {0, 0, 200, 200}, FALSE, {0, 0, 0, 0}},
      {"nothing to take from", {10, 10, 10, 100}, {0, 0, 5, 5}, FALSE, {0, 0, 0, 0}},
  };
  for (const Combination& c : cases) run(SubtractRect, c);
}

TEST(Rectangles, CombiningWithNullAnswersFalse) {
  const RECT a{0, 0, 1, 1};
  RECT out = kUntouched;
  // out is set once, before the loop, so a write by one function still shows in the later rounds.
  for (auto call : {IntersectRect, UnionRect, SubtractRect}) {
    EXPECT_FALSE(call(nullptr, &a, &a));
    EXPECT_FALSE(call(&out, nullptr, &a));
    EXPECT_FALSE(call(&out, &a, nullptr));
    EXPECT_TRUE(same_rect(out, kUntouched));
  }
}

}  // namespace
