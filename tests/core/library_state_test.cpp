// The exported globals hold their documented values when the library has just loaded.
#include <gtest/gtest.h>

#include "core/library_state.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

// Taken during static initialisation, before any test touches the globals.
struct LoadTimeState {
  int32_t order[3];
  int32_t sleep_time;
  vek_PresentRoutine flip;
  bool null_pointers;
  bool empty_rectangles;
  bool empty_parameter_block;
  uint32_t mode_flags;
};

// Pointers, rectangles and parameter words are folded into three flags, so a failure names the
// group that was not empty but not the member. The other values are kept as they were read, so a
// failure prints them.
LoadTimeState capture() {
  const bool empty_rect = Display.left == 0 && Display.top == 0 && Display.right == 0 &&
                          Display.bottom == 0 && BackSurfaceRect.left == 0 &&
                          BackSurfaceRect.top == 0 && BackSurfaceRect.right == 0 &&
                          BackSurfaceRect.bottom == 0;
  const bool no_params = !DescSurface && DX == 0 && DY == 0 && Param1 == 0 && Param2 == 0 &&
                         Param3 == 0 && Param4 == 0 && Param5 == 0 && Param6 == 0 && !Picture;
  return {{DisplayMode_BPPOrder[0], DisplayMode_BPPOrder[1], DisplayMode_BPPOrder[2]},
          SleepTime,
          vek_Flip,
          !DxDraw && !PrimarySurface && !BackSurface && !DxClipper && !AttachedBackBuffer,
          empty_rect,
          no_params,
          ModeFlags};
}

// The initialiser calls a function, so this is dynamic initialisation. It reads globals defined
// elsewhere, which therefore need constant initialisers: one that was itself set dynamically could
// still be zero at this point.
const LoadTimeState kAtLoad = capture();

TEST(LibraryState, LoadTimeValues) {
  EXPECT_EQ(kAtLoad.order[0], 16);
  EXPECT_EQ(kAtLoad.order[1], 32);
  EXPECT_EQ(kAtLoad.order[2], 24);
  EXPECT_EQ(kAtLoad.sleep_time, 30000);
  EXPECT_EQ(kAtLoad.flip, &vek_Flip_BLT);
  EXPECT_TRUE(kAtLoad.null_pointers);
  EXPECT_TRUE(kAtLoad.empty_rectangles);
  EXPECT_TRUE(kAtLoad.empty_parameter_block);
  EXPECT_EQ(kAtLoad.mode_flags, 0u);
}

TEST(LibraryState, ParameterWordsHoldPointersAndSignedIntegers) {
  // Checked when compiling, so a parameter word of the wrong width stops the build. The cast tells
  // signed from unsigned: in an unsigned type, -1 becomes the largest value and is not below zero.
  static_assert(sizeof(Param1) == sizeof(void*));
  static_assert(static_cast<decltype(Param1)>(-1) < 0);
  static_assert(sizeof(DX) == 4 && sizeof(DY) == 4);
}

TEST(LibraryState, HeapBlocksAreZeroedAndFreedQuietly) {
  auto* block = static_cast<unsigned char*>(zoruvu::library_alloc(100));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(block[i], 0);
  zoruvu::library_free(block);
  // The two frees have nothing to compare; the test passes when both return normally.
  zoruvu::library_free(nullptr);
}

}  // namespace
