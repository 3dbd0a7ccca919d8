// Animation tests: a clean machine whose library heap must hold as many blocks at the end
// of each test as at its start, so that every frame or table left behind shows; small
// keyed pictures, recorded events, and a draw routine that records the parameter block it
// is called with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "support/library_heap.h"
#include "support/surface_fixture.h"
#include "zoruvu/animation.h"

// Rectangles compare and print in test expectations (RECT is a global type, so these are
// found for it only at global scope).
inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
  return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

namespace zoruvu_test {

inline constexpr RECT kEmpty{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

// What one call of a draw routine saw.
struct DrawCall {
  IDirectDrawSurface* surface;
  int32_t dx, dy;
  INT_PTR param1, param2, param3;
  tag_vek_Picture* picture;
};

// Every call of the recording routine, in order.
inline std::vector<DrawCall>& draw_calls() {
  static std::vector<DrawCall> calls;
  return calls;
}

inline void VEKAPI recording_routine() {
  draw_calls().push_back({DescSurface, DX, DY, Param1, Param2, Param3, Picture});
}

// Events: each callback runs the test's hook, which may call back into the animation.
inline std::function<void(kavAnimateEx*)>& ex_enter_hook() {
  static std::function<void(kavAnimateEx*)> hook;
  return hook;
}
inline std::function<void(kavAnimateEx*)>& ex_stop_hook() {
  static std::function<void(kavAnimateEx*)> hook;
  return hook;
}
inline std::function<void(kavAnimate*)>& simple_enter_hook() {
  static std::function<void(kavAnimate*)> hook;
  return hook;
}
// The frame numbers the animation was on when its entry events ran, and how often OnStop ran.
inline std::vector<uint32_t>& entered() {
  static std::vector<uint32_t> numbers;
  return numbers;
}
inline int& stops() {
  static int count = 0;
  return count;
}

inline void VEK_CALLBACK on_enter_ex(kavAnimateEx* a) {
  entered().push_back(a->FrameNumber);
  if (ex_enter_hook()) ex_enter_hook()(a);
}
inline void VEK_CALLBACK on_stop_ex(kavAnimateEx* a) {
  ++stops();
  if (ex_stop_hook()) ex_stop_hook()(a);
}
inline void VEK_CALLBACK on_enter_simple(kavAnimate* a) {
  entered().push_back(a->FrameNumber);
  if (simple_enter_hook()) simple_enter_hook()(a);
}

class AnimationTest : public SurfaceTest {
 protected:
  void SetUp() override {
    draw_calls().clear();
    entered().clear();
    stops() = 0;
    ex_enter_hook() = nullptr;
    ex_stop_hook() = nullptr;
    simple_enter_hook() = nullptr;
    SurfaceTest::SetUp();
    heap_blocks_ = library_heap_blocks();
  }

  void TearDown() override {
    SurfaceTest::TearDown();  // frees the pictures and their tables
    EXPECT_EQ(library_heap_blocks(), heap_blocks_)
        << "frames or tables were left in the library heap";
  }

  // A w x h 5-6-5 picture, keyed on 0, every pixel `colour`.
  tag_vek_Picture* picture(int w, int h, uint32_t colour = 0xF800) {
    tag_vek_Picture* p = make_picture(w, h, kRgb565, [=](int, int) { return colour; });
    set_source_key(p->Surface, 0);
    return p;
  }

  // An animation without pictures whose frames last `durations`, one layer each.
  static void add_frames(kavAnimateEx& a, std::initializer_list<int> durations) {
    for (int d : durations) a.AddFrame(nullptr, 0, 0, d, 0, 0, nullptr, 1);
  }
  static void add_frames(kavAnimate& a, std::initializer_list<int> durations) {
    for (int d : durations) a.AddFrame(nullptr, 0, 0, d, 0, 0, nullptr);
  }

  static int frame_count(const kavAnimateEx& a) {
    int n = 0;
    for (const FrameNode* f = a.FirstFrame; f; f = f->Next) ++n;
    return n;
  }

 private:
  size_t heap_blocks_ = 0;
};

}  // namespace zoruvu_test
