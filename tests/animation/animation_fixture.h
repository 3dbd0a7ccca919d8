// Animation tests: a clean machine whose library heap is a private one for the test, so
// that every frame and table left behind shows at the end, small keyed pictures, recorded
// events, and a draw routine that records the parameter block it is called with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

#include "core/library_state.h"
#include "support/picture_surfaces.h"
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
  // Larger than anything a test allocates; an empty heap can give all of it in one block.
  static constexpr SIZE_T kHeapLimit = 16u << 20;

  void SetUp() override {
    library_heap_ = LibraryHeap;
    test_heap_ = HeapCreate(0, 0, kHeapLimit);
    ASSERT_NE(test_heap_, nullptr);
    LibraryHeap = test_heap_;
    draw_calls().clear();
    entered().clear();
    stops() = 0;
    ex_enter_hook() = nullptr;
    ex_stop_hook() = nullptr;
    simple_enter_hook() = nullptr;
    SurfaceTest::SetUp();
  }

  void TearDown() override {
    SurfaceTest::TearDown();  // frees the pictures and their tables
    EXPECT_TRUE(heap_is_empty()) << "frames or tables were left in the library heap";
    LibraryHeap = library_heap_;
    HeapDestroy(test_heap_);
  }

  // True when no block of the test's heap is allocated.
  bool heap_is_empty() {
    void* all = HeapAlloc(test_heap_, 0, kHeapLimit);
    HeapFree(test_heap_, 0, all);
    return all != nullptr;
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
  HANDLE library_heap_ = nullptr;
  HANDLE test_heap_ = nullptr;
};

}  // namespace zoruvu_test
