// kavAnimateEx drawing: Refresh's overlap test, its mark and DrawnRect, the parameter block
// each layer is drawn with, real blits through it, the whole repaint cycle, DrawAlpha, and
// hit tests on a region made from the picture.
#include "animation_fixture.h"
#include "zoruvu/primitives.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kPaper = 0x0841;
constexpr uint32_t kInk = 0xF800;
constexpr uint32_t kKey = 0x001F;

class AnimateExRepaint : public AnimationTest {
 protected:
  // A shown animation of one 10 x 10 layer at (20, 20) whose routine records its calls;
  // drawn once, so unmarked.
  kavAnimateEx& recorded(kavAnimateEx& a) {
    a.AddFrame(picture(10, 10), 0, 0, 10, 0, 0, nullptr, 1);
    a.FirstFrame->Layers()[0].DrawRoutine = recording_routine;
    a.MovePos(20, 20);
    a.Refresh(nullptr);
    draw_calls().clear();
    return a;
  }
};

TEST_F(AnimateExRepaint, UnmarkedAnimationsDrawWhereTheyOverlapTheArea) {
  struct Case {
    const char* name;
    RECT area;
    bool drawn;
  } cases[] = {
      {"inside", {0, 0, 640, 480}, true},
      {"one pixel of overlap", {29, 29, 40, 40}, true},
      {"touching on the right", {30, 0, 50, 50}, false},
      {"touching below", {0, 30, 50, 50}, false},
      {"touching on the left", {0, 0, 20, 50}, false},
      {"the empty area", kEmpty, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kavAnimateEx a(nullptr);
    recorded(a);
    a.DrawnRect = kEmpty;
    RECT area = c.area;
    a.Refresh(&area);
    EXPECT_EQ(draw_calls().size(), c.drawn ? 1u : 0u);
    EXPECT_EQ(a.DrawnRect, (c.drawn ? a.Bounds : kEmpty)) << "not drawn: nothing changes";
    draw_calls().clear();
  }
}

TEST_F(AnimateExRepaint, WithoutAnAreaAnUnmarkedAnimationDraws) {
  kavAnimateEx a(nullptr);
  recorded(a);
  a.Refresh(nullptr);
  EXPECT_EQ(draw_calls().size(), 1u);
  EXPECT_EQ(a.DrawnRect, (RECT{20, 20, 30, 30}));
}

TEST_F(AnimateExRepaint, MarkedAnimationsDrawAnywhereAndLoseTheirMark) {
  kavAnimateEx a(nullptr);
  recorded(a);
  a.MovePos(300, 300);
  ASSERT_EQ(a.StateFlags, kAnimateRedraw);
  RECT elsewhere{0, 0, 5, 5};
  a.Refresh(&elsewhere);
  EXPECT_EQ(draw_calls().size(), 1u);
  EXPECT_EQ(a.StateFlags, 0u);
  EXPECT_EQ(a.DrawnRect, (RECT{300, 300, 310, 310}));
}

// Hidden and marked: the update area takes only the old place, and Refresh forgets it, so
// the next update does not add it again.
TEST_F(AnimateExRepaint, AHiddenMarkedAnimationIsEraseOnlyOnce) {
  kavAnimateEx a(nullptr);
  recorded(a);
  a.Visible(0);
  RECT area = kEmpty;
  a.SetUpdateRect(&area);
  EXPECT_EQ(area, (RECT{20, 20, 30, 30}));
  a.Refresh(&area);
  EXPECT_TRUE(draw_calls().empty());
  EXPECT_EQ(a.StateFlags, 0u);
  EXPECT_EQ(a.DrawnRect, kEmpty);
  a.StateFlags |= kAnimateRedraw;
  RECT next = kEmpty;
  a.SetUpdateRect(&next);
  EXPECT_EQ(next, kEmpty);
}

TEST_F(AnimateExRepaint, NothingToDrawStillClearsTheMark) {
  kavAnimateEx a(nullptr);
  a.AddFrame(nullptr, 0, 0, 10, 0, 0, nullptr, 1);
  a.FirstFrame->Layers()[0].DrawRoutine = recording_routine;
  a.DrawnRect = RECT{1, 1, 2, 2};
  a.Refresh(nullptr);
  EXPECT_TRUE(draw_calls().empty()) << "no first picture, nothing drawn";
  EXPECT_EQ(a.StateFlags, 0u);
  EXPECT_EQ(a.DrawnRect, kEmpty);
  kavAnimateEx empty(nullptr);
  empty.StateFlags = kAnimateRedraw;
  empty.Refresh(nullptr);
  EXPECT_EQ(empty.StateFlags, 0u);
}

TEST_F(AnimateExRepaint, EachLayerIsDrawnWithItsOwnParameterBlock) {
  IDirectDrawSurface* target = make_surface(64, 64, kRgb565);
  tag_vek_Picture* body = picture(8, 8);
  tag_vek_Picture* hat = picture(4, 2);
  kavAnimateEx a(target);
  a.AddFrame(body, 1, 2, 10, 0, 1, nullptr, 4);
  a.SetFramePicture(hat, 2, -2, 0, 0, 0xFFFFFF80u, nullptr, 1);
  a.SetFramePicture(nullptr, 5, 5, 0, 0, 3, nullptr, 2);  // a routine but no picture
  // layer 3 is never set: it has no routine and is passed over
  for (uint32_t i = 0; i < 3; ++i) a.FirstFrame->Layers()[i].DrawRoutine = recording_routine;
  a.MovePos(10, 20);
  DescSurface = nullptr;
  RECT area{0, 0, 64, 64};
  a.Refresh(&area);
  ASSERT_EQ(draw_calls().size(), 3u);
  const DrawCall& c0 = draw_calls()[0];
  EXPECT_EQ(c0.surface, target);
  EXPECT_EQ(c0.dx, 11);
  EXPECT_EQ(c0.dy, 22);
  EXPECT_EQ(c0.picture, body);
  EXPECT_EQ(c0.param1, 1);
  EXPECT_EQ(c0.param2, reinterpret_cast<INT_PTR>(&area));
  EXPECT_EQ(c0.param3, reinterpret_cast<INT_PTR>(&body->Rect));
  const DrawCall& c1 = draw_calls()[1];
  EXPECT_EQ(c1.dx, 12);
  EXPECT_EQ(c1.dy, 18);
  EXPECT_EQ(c1.picture, hat);
  EXPECT_EQ(c1.param1, -128) << "the 32-bit parameter as the signed word it was";
  EXPECT_EQ(c1.param3, reinterpret_cast<INT_PTR>(&hat->Rect));
  const DrawCall& c2 = draw_calls()[2];
  EXPECT_EQ(c2.picture, nullptr);
  EXPECT_EQ(c2.param3, 0);
  EXPECT_EQ(a.DrawnRect, (RECT{11, 18, 19, 30}));
}

// Through the real routines: a plain keyed copy draws whole, a type-3 layer is clipped to
// the area, and a translucent one blends at its weight.
TEST_F(AnimateExRepaint, LayersDrawThroughTheirRoutines) {
  IDirectDrawSurface* target = make_surface(32, 16, kRgb565, [](int, int) { return kPaper; });
  auto sprite = [](int x, int y) { return x == 0 && y == 0 ? kKey : kInk; };
  tag_vek_Picture* plain = make_picture(4, 4, kRgb565, sprite, kKey);
  tag_vek_Picture* limited = make_picture(4, 4, kRgb565, sprite, kKey);
  tag_vek_Picture* translucent = make_picture(4, 4, kRgb565, sprite, kKey);
  kavAnimateEx a(target);
  a.AddFrame(plain, 0, 0, 10, 0, 1, nullptr, 3);
  a.SetFramePicture(limited, 8, 0, 0, 3, 1, nullptr, 1);
  a.SetFramePicture(translucent, 16, 0, 0, 1, 128, nullptr, 2);
  a.MovePos(2, 2);
  RECT area{0, 0, 11, 4};  // cuts the type-3 layer after its first column and row
  a.Refresh(&area);
  EXPECT_EQ(pixel(target, 2, 2), kPaper) << "keyed";
  EXPECT_EQ(pixel(target, 5, 5), kInk) << "the plain copy ignores the area";
  EXPECT_EQ(pixel(target, 10, 2), kPaper) << "type 3: the key pixel";
  EXPECT_EQ(pixel(target, 10, 3), kInk) << "type 3: inside the area";
  EXPECT_EQ(pixel(target, 11, 2), kPaper) << "type 3: clipped at the area's right";
  EXPECT_EQ(pixel(target, 10, 4), kPaper) << "type 3: clipped at the area's bottom";
  EXPECT_EQ(pixel(target, 18, 2), kPaper) << "translucent: the key pixel";
  const uint32_t red = pixel(target, 19, 3) >> 11;  // ink's red 31 at weight 128 over 1
  EXPECT_GT(red, 1u) << "not left as the paper";
  EXPECT_LT(red, 31u) << "not copied opaque";
}

// The cycle of a host: one animation moves, a still one overlaps its area and is drawn
// again over the repainted background, a far one is left alone.
TEST_F(AnimateExRepaint, TheRepaintCycleRedrawsWhatTheAreaTouches) {
  tag_vek_Picture* p = picture(10, 10);
  kavAnimateEx moving(nullptr), still(nullptr), far(nullptr);
  const struct {
    kavAnimateEx* a;
    int x, y;
  } placed[] = {{&moving, 0, 0}, {&still, 12, 5}, {&far, 100, 100}};
  for (const auto& it : placed) {
    it.a->AddFrame(p, 0, 0, 10, 0, 0, nullptr, 1);
    it.a->FirstFrame->Layers()[0].DrawRoutine = recording_routine;
    it.a->MovePos(it.x, it.y);
    it.a->Refresh(nullptr);
  }
  draw_calls().clear();
  moving.MovePos(5, 0);
  RECT area = kEmpty;
  for (const auto& it : placed) it.a->SetUpdateRect(&area);
  EXPECT_EQ(area, (RECT{0, 0, 15, 10}));
  for (const auto& it : placed) it.a->Refresh(&area);
  ASSERT_EQ(draw_calls().size(), 2u);
  EXPECT_EQ(draw_calls()[0].dx, 5);
  EXPECT_EQ(draw_calls()[1].dx, 12);
  EXPECT_EQ(moving.DrawnRect, (RECT{5, 0, 15, 10}));
}

TEST_F(AnimateExRepaint, DrawAlphaDrawsTheSecondPicturesKeyed) {
  IDirectDrawSurface* mask = make_surface(16, 16, kRgb565, [](int, int) { return kPaper; });
  auto sprite = [](int x, int y) { return x == 0 && y == 0 ? kKey : kInk; };
  tag_vek_Picture* main = picture(4, 4);
  tag_vek_Picture* alpha = make_picture(4, 4, kRgb565, sprite, kKey);
  kavAnimateEx a(nullptr);
  a.AddFrame(main, 1, 1, 10, 0, 0, alpha, 3);
  a.SetFramePicture(main, 8, 8, 0, 0, 0, alpha, 1);
  a.SetFramePicture(main, 4, 4, 0, 0, 0, nullptr, 2);  // no second picture: nothing
  a.MovePos(2, 2);
  a.Refresh(nullptr);
  const RECT drawn = a.DrawnRect;
  a.StateFlags = 0x30;
  a.DrawAlpha(mask);
  EXPECT_EQ(Param1, 1);
  EXPECT_EQ(DescSurface, mask);
  EXPECT_EQ(pixel(mask, 3, 3), kPaper) << "keyed";
  EXPECT_EQ(pixel(mask, 4, 4), kInk);
  EXPECT_EQ(pixel(mask, 11, 11), kInk) << "second layer";
  EXPECT_EQ(pixel(mask, 7, 7), kPaper) << "third layer has no second picture";
  EXPECT_EQ(a.StateFlags, 0x30u);
  EXPECT_EQ(a.DrawnRect, drawn);
}

TEST_F(AnimateExRepaint, DrawAlphaNeedsAShownFrameWithBothFirstPictures) {
  IDirectDrawSurface* mask = make_surface(8, 8, kRgb565, [](int, int) { return kPaper; });
  tag_vek_Picture* p = picture(4, 4, kInk);
  kavAnimateEx no_alpha(nullptr), hidden(nullptr), empty(nullptr);
  no_alpha.AddFrame(p, 0, 0, 10, 0, 0, nullptr, 2);
  no_alpha.SetFramePicture(p, 0, 0, 0, 0, 0, p, 1);
  hidden.AddFrame(p, 0, 0, 10, 0, 0, p, 1);
  hidden.Visible(0);
  Param1 = 77;
  for (kavAnimateEx* a : {&no_alpha, &hidden, &empty}) a->DrawAlpha(mask);
  EXPECT_EQ(Param1, 77) << "returned before touching the parameter block";
  EXPECT_EQ(pixel(mask, 1, 1), kPaper);
}

// A region made from the picture's own pixels: the hit test follows its shape.
TEST_F(AnimateExRepaint, RegionFromThePictureAnswersItsShape) {
  // A plus sign: row 2 and column 2 of a 5 x 5 picture.
  tag_vek_Picture* plus = make_picture(
      5, 5, kRgb565, [](int x, int y) { return x == 2 || y == 2 ? kInk : kKey; }, kKey);
  DescSurface = plus->Surface;
  plus->Region = vek_GetPictureRegion_F();
  ASSERT_NE(plus->Region, nullptr);
  kavAnimateEx a(nullptr);
  a.AddFrame(plus, 10, 20, 10, 0, 0, nullptr, 1);
  a.MovePos(300, 200);  // the position is not part of the point's frame
  EXPECT_EQ(a.PtInAnimate(POINT{12, 20}), 1);
  EXPECT_EQ(a.PtInAnimate(POINT{10, 22}), 1);
  EXPECT_EQ(a.PtInAnimate(POINT{14, 22}), 1);
  EXPECT_EQ(a.PtInAnimate(POINT{10, 20}), 0) << "a key corner";
  EXPECT_EQ(a.PtInAnimate(POINT{15, 22}), 0) << "beyond the last column";
  EXPECT_EQ(a.PtInAnimateBox(POINT{310, 220}), 1) << "the box hit test takes surface points";
}

}  // namespace
}  // namespace zoruvu_test
