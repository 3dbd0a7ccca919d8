// vek_ClipperEnable both ways, in each mode, and when there is nothing to switch.
#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

// Drives vek_ClipperEnable on and off after different mode calls and checks three things that must
// change together: the DxClipper global, the clipper attached to PrimarySurface, and the routine
// in vek_Flip. A mode call comes first in most tests, because the switch needs a DirectDraw object
// to make a clipper. The two helpers ask the surface and the clipper themselves, so a global that
// disagrees with the real attachment is noticed.
class ClipperSwitchTest : public DisplayTest {
 protected:
  // GetClipper adds a reference, which is given back at once; the returned pointer is borrowed and
  // fit only for comparison. Null also stands for a failed GetClipper, as when no clipper is
  // attached.
  IDirectDrawClipper* attached_clipper() {
    IDirectDrawClipper* clipper = nullptr;
    if (PrimarySurface->GetClipper(&clipper) != DD_OK) return nullptr;
    clipper->Release();
    return clipper;
  }
  HWND clipper_window() {
    // A non-null start value, so that a null result can only have been written by GetHWnd.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(DxClipper->GetHWnd(&window), DD_OK);
    return window;
  }
};

TEST_F(ClipperSwitchTest, ExclusiveWithoutChainSwitchesToStretching) {
  zp_count_calls(1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  ASSERT_EQ(DxClipper, nullptr);
  vek_ClipperEnable(window_, TRUE);
  ASSERT_NE(DxClipper, nullptr);
  EXPECT_EQ(attached_clipper(), DxClipper);
  EXPECT_EQ(clipper_window(), window_);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT_WindowMode);

  IDirectDrawClipper* const clipper = DxClipper;
  vek_ClipperEnable(window_, FALSE);
  EXPECT_EQ(DxClipper, clipper);  // kept for later
  EXPECT_EQ(attached_clipper(), nullptr);
  EXPECT_EQ(clipper_window(), nullptr);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);

  vek_ClipperEnable(window_, TRUE);
  EXPECT_EQ(DxClipper, clipper);
  // The count covers both enables: the second attaches the kept clipper again instead of making
  // another.
  EXPECT_EQ(zp_call_count(ZP_OP_CREATE_CLIPPER), 1);
  EXPECT_EQ(attached_clipper(), clipper);
}

TEST_F(ClipperSwitchTest, WindowedWithoutClipperCopiesToTheCorner) {
  // A copy that followed Display would land at 40, 30; the loop below wants back-surface pixel x,
  // y at primary pixel x, y.
  Display = {40, 30, 0, 0};
  ASSERT_EQ(vek_ModeNormal(window_, 64, 48, FALSE), 0);
  vek_ClipperEnable(window_, FALSE);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  fill(BackSurface, pattern_pixel);
  ASSERT_EQ(vek_Flip(), DD_OK);
  for (int y = 0; y < 48; y += 5) {
    for (int x = 0; x < 64; x += 3) {
      ASSERT_EQ(pixel(PrimarySurface, x, y), pixel(BackSurface, x, y));
    }
  }
}

// With a flipping chain the switch still makes a clipper, but vek_Flip stays with the chain in
// both directions.
TEST_F(ClipperSwitchTest, ChainKeepsFlipping) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  vek_ClipperEnable(window_, TRUE);
  EXPECT_NE(DxClipper, nullptr);
  EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
  vek_ClipperEnable(window_, FALSE);
  EXPECT_EQ(vek_Flip, &vek_Flip_Flip);
}

TEST_F(ClipperSwitchTest, NothingToSwitch) {
  zp_count_calls(1);
  vek_ClipperEnable(window_, TRUE);  // no DirectDraw object
  EXPECT_EQ(DxClipper, nullptr);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(zp_call_count(ZP_OP_CREATE_CLIPPER), 0);

  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  vek_ClipperEnable(window_, FALSE);  // no clipper
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(zp_call_count(ZP_OP_SET_CLIPPER), 0);

  // The stretching routine must not be installed when its clipper could not be made.
  zp_fail_next(ZP_OP_CREATE_CLIPPER, 0, 1);
  vek_ClipperEnable(window_, TRUE);
  EXPECT_EQ(DxClipper, nullptr);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(attached_clipper(), nullptr);
}

// Code 4 leaves a device but no primary surface, so the clipper is made with nothing to attach it
// to, and both directions must cope with that.
TEST_F(ClipperSwitchTest, WithoutPrimarySurface) {
  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 4);
  vek_ClipperEnable(window_, TRUE);
  EXPECT_NE(DxClipper, nullptr);
  vek_ClipperEnable(window_, FALSE);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
}

}  // namespace
}  // namespace zoruvu_test
