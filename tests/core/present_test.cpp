// The present routines: what reaches the primary surface in each mode, loss recovery and
// its result, and a present routine left without its surfaces.
#include "core/library_state.h"
#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

class PresentTest : public DisplayTest {
 protected:
  // Compares a block of the primary surface with BackSurface placed at (left, top) and
  // scaled by `scale`.
  void expect_back_surface_at(int left, int top, int scale, int width, int height) {
    for (int y = 0; y < height * scale; y += 7) {
      for (int x = 0; x < width * scale; x += 5) {
        ASSERT_EQ(pixel(PrimarySurface, left + x, top + y),
                  pixel(BackSurface, x / scale, y / scale))
            << "at " << x << ", " << y;
      }
    }
  }
  static uint32_t inverse_pattern(int x, int y) { return ~pattern_pixel(x, y); }
};

TEST_F(PresentTest, NothingToPresentBeforeAnyMode) {
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(vek_Flip_Flip(), DD_OK);
  EXPECT_EQ(vek_Flip_BLT_WindowMode(), DD_OK);
}

TEST_F(PresentTest, ExclusiveWithoutChainCopiesToTheCorner) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  fill(BackSurface, pattern_pixel);
  EXPECT_EQ(vek_Flip(), DD_OK);
  expect_back_surface_at(0, 0, 1, 320, 240);
}

TEST_F(PresentTest, ExclusiveWithChainFlipsEachFrame) {
  zp_count_calls(1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 2, FALSE), 0);
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    fill(BackSurface, frame % 2 ? inverse_pattern : pattern_pixel);
    const long flips = zp_call_count(ZP_OP_FLIP);
    EXPECT_EQ(vek_Flip(), DD_OK);
    EXPECT_EQ(zp_call_count(ZP_OP_FLIP), flips + 1);
    expect_back_surface_at(0, 0, 1, 320, 240);
  }
}

TEST_F(PresentTest, ChainFlipsWhateverTheCopyGave) {
  zp_count_calls(1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  zp_fail_next(ZP_OP_BLT_FAST, 0, 1);
  const long flips = zp_call_count(ZP_OP_FLIP);
  EXPECT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(zp_call_count(ZP_OP_FLIP), flips + 1);

  zp_fail_next(ZP_OP_FLIP, 0, 1);
  EXPECT_EQ(vek_Flip(), DDERR_GENERIC);
}

TEST_F(PresentTest, WindowedStretchesIntoDisplayClippedToTheWindow) {
  HWND window = make_window(100, 50, 400, 300);
  Display = {100, 50, 0, 0};
  ASSERT_EQ(vek_ModeNormal(window, 160, 120, FALSE), 0);
  // Everything outside the window keeps this.
  fill(PrimarySurface, [](int, int) { return 0x123456u; });
  fill(BackSurface, pattern_pixel);

  // Unscaled first; then the host stretches Display to three times the size, beyond the
  // 400 x 300 window.
  EXPECT_EQ(vek_Flip(), DD_OK);
  expect_back_surface_at(100, 50, 1, 160, 120);
  fill(BackSurface, inverse_pattern);
  Display = {100, 50, 100 + 480, 50 + 360};
  EXPECT_EQ(vek_Flip(), DD_OK);
  expect_back_surface_at(100, 50, 3, 133, 100);
  EXPECT_EQ(pixel(PrimarySurface, 100 + 450, 50 + 100) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(pixel(PrimarySurface, 100 + 10, 50 + 320) & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(pixel(PrimarySurface, 99, 49) & 0xFFFFFF, 0x123456u);
  DestroyWindow(window);
}

// Loss recovery: the frame is dropped, the lost surfaces are restored in order, and the
// result is the last IsLost or Restore.
struct LossCase {
  const char* name;
  BOOL back_surface_in_video_memory;
  int failing_restore;  // -1: none; otherwise the index of the Restore call that fails
  HRESULT expected;
};

TEST_F(PresentTest, LossRecoveryAndItsResult) {
  zp_count_calls(1);
  const LossCase cases[] = {
      {"back surface kept", FALSE, -1, DD_OK},
      {"both restored", TRUE, -1, DD_OK},
      {"primary not restored", TRUE, 0, DD_OK},  // the back surface's Restore comes last
      {"back surface not restored", TRUE, 1, DDERR_GENERIC},
  };
  const struct {
    const char* name;
    bool windowed;
  } modes[] = {{"exclusive", false}, {"windowed", true}};
  for (const auto& mode : modes) {
    for (const LossCase& c : cases) {
      SCOPED_TRACE(std::string(mode.name) + ": " + c.name);
      const int code = mode.windowed
                           ? vek_ModeNormal(window_, 160, 120, c.back_surface_in_video_memory)
                           : vek_ModeExclusive(window_, 160, 120, 0, c.back_surface_in_video_memory);
      ASSERT_EQ(code, 0);
      fill(BackSurface, pattern_pixel);
      zp_lose_video_surfaces();
      if (c.failing_restore >= 0) zp_fail_next(ZP_OP_RESTORE, c.failing_restore, 1);
      const long restores = zp_call_count(ZP_OP_RESTORE);
      EXPECT_EQ(vek_Flip(), c.expected);
      EXPECT_EQ(zp_call_count(ZP_OP_RESTORE), restores + (c.back_surface_in_video_memory ? 2 : 1));
      if (c.failing_restore < 0) {
        EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
        EXPECT_EQ(BackSurface->IsLost(), DD_OK);
        // The next frame is shown again.
        fill(BackSurface, pattern_pixel);
        EXPECT_EQ(vek_Flip(), DD_OK);
        const int left = mode.windowed ? Display.left : 0;
        const int top = mode.windowed ? Display.top : 0;
        expect_back_surface_at(left, top, 1, 160, 120);
      }
      vek_DxDrawCleanup();
    }
  }
}

TEST_F(PresentTest, LossRecoveryOverTheChain) {
  ASSERT_EQ(vek_ModeExclusive(window_, 160, 120, 1, TRUE), 0);
  zp_lose_video_surfaces();
  EXPECT_EQ(vek_Flip(), DD_OK);
  EXPECT_EQ(PrimarySurface->IsLost(), DD_OK);
  EXPECT_EQ(AttachedBackBuffer->IsLost(), DD_OK);
  EXPECT_EQ(BackSurface->IsLost(), DD_OK);
  fill(BackSurface, pattern_pixel);
  EXPECT_EQ(vek_Flip(), DD_OK);
  expect_back_surface_at(0, 0, 1, 160, 120);

  zp_lose_video_surfaces();
  zp_fail_next(ZP_OP_RESTORE, 0, 10);
  EXPECT_EQ(vek_Flip(), DDERR_GENERIC);
}

TEST_F(PresentTest, MissingSurfacesGiveAnErrorInsteadOfACrash) {
  // The chain was made but its back buffer could not be had: vek_Flip is vek_Flip_Flip.
  zp_fail_next(ZP_OP_GET_ATTACHED_SURFACE, 0, 1);
  ASSERT_EQ(vek_ModeExclusive(window_, 160, 120, 1, FALSE), 5);
  ASSERT_EQ(vek_Flip, &vek_Flip_Flip);
  EXPECT_EQ(vek_Flip(), DDERR_INVALIDOBJECT);
  vek_DxDrawCleanup();

  // Exclusive without a chain and windowed, both without BackSurface.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 1, 2);
  ASSERT_EQ(vek_ModeExclusive(window_, 160, 120, 0, FALSE), 5);
  EXPECT_EQ(vek_Flip(), DDERR_INVALIDOBJECT);
  vek_DxDrawCleanup();
  zp_fail_next(ZP_OP_CREATE_SURFACE, 1, 2);
  ASSERT_EQ(vek_ModeNormal(window_, 160, 120, FALSE), 5);
  EXPECT_EQ(vek_Flip(), DDERR_INVALIDOBJECT);
  vek_DxDrawCleanup();

  // The chain's back buffer is there but BackSurface is not.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 1, 2);
  ASSERT_EQ(vek_ModeExclusive(window_, 160, 120, 1, FALSE), 5);
  ASSERT_NE(AttachedBackBuffer, nullptr);
  EXPECT_EQ(vek_Flip(), DDERR_INVALIDOBJECT);
}

}  // namespace
}  // namespace zoruvu_test
