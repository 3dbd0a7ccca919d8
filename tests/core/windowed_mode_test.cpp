// Windowed mode: Display from the host's left and top, the clipper on the window, and
// every result code.
#include "core/library_state.h"
#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

using WindowedModeTest = DisplayTest;

// The far edges come from the near ones plus the size: 100 + 320 = 420 and 50 + 240 = 290. The 7
// and 9 passed in as right and bottom are overwritten.
TEST_F(WindowedModeTest, DisplayKeepsTheHostsLeftAndTop) {
  Display = {100, 50, 7, 9};
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  EXPECT_EQ(Display.left, 100);
  EXPECT_EQ(Display.top, 50);
  EXPECT_EQ(Display.right, 420);
  EXPECT_EQ(Display.bottom, 290);
  EXPECT_EQ(BackSurfaceRect.left, 0);
  EXPECT_EQ(BackSurfaceRect.top, 0);
  EXPECT_EQ(BackSurfaceRect.right, 320);
  EXPECT_EQ(BackSurfaceRect.bottom, 240);
}

// A far edge that no coordinate holds becomes the last coordinate (no signed overflow),
// and presenting into the rectangle still works.
TEST_F(WindowedModeTest, ExtremePositionsKeepTheFarEdgeInRange) {
  // In the first row INT32_MAX - 100 + 320 would pass the largest coordinate by 220, so right
  // stops at INT32_MAX. In the second both edges land there and the rectangle is empty. The
  // negative size clamps at INT32_MIN instead and ends with code 5, no BackSurface. The last row
  // needs no clamp: -100 + 240 = 140.
  const struct {
    const char* name;
    LONG left, top;
    int width, height;
    int result;
    RECT display;
    HRESULT presented;  // an empty rectangle is refused as DirectDraw refuses it
  } cases[] = {
      {"near the largest coordinate", INT32_MAX - 100, INT32_MAX - 10, 320, 240, 0,
       {INT32_MAX - 100, INT32_MAX - 10, INT32_MAX, INT32_MAX}, DD_OK},
      {"at the largest coordinate", INT32_MAX, INT32_MAX, 320, 240, 0,
       {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, DDERR_INVALIDRECT},
      {"near the smallest, negative size", INT32_MIN + 5, INT32_MIN + 5, -320, -240, 5,
       {INT32_MIN + 5, INT32_MIN + 5, INT32_MIN, INT32_MIN}, DD_OK},
      {"far left, fits", INT32_MIN, -100, 320, 240, 0, {INT32_MIN, -100, INT32_MIN + 320, 140},
       DD_OK},
  };
  for (const auto& c : cases) {
    Display = {c.left, c.top, 0, 0};
    ASSERT_EQ(vek_ModeNormal(window_, c.width, c.height, FALSE), c.result) << c.name;
    EXPECT_EQ(Display.left, c.display.left) << c.name;
    EXPECT_EQ(Display.top, c.display.top) << c.name;
    EXPECT_EQ(Display.right, c.display.right) << c.name;
    EXPECT_EQ(Display.bottom, c.display.bottom) << c.name;
    // A mode that failed is not presented, so the DD_OK in the negative-size row is never
    // compared.
    if (c.result == 0) EXPECT_EQ(vek_Flip(), c.presented) << c.name;
    vek_DxDrawCleanup();
  }
}

TEST_F(WindowedModeTest, ReadyWithClipperOnTheWindow) {
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  EXPECT_EQ(GetFocus(), window_);
  EXPECT_EQ(ModeFlags, kModeWindowed);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT_WindowMode);
  EXPECT_EQ(AttachedBackBuffer, nullptr);

  // The primary is the desktop: its size and depth stay those of the machine.
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  const DDSURFACEDESC primary = describe(PrimarySurface);
  EXPECT_EQ(primary.dwWidth, config.desktop_width);
  EXPECT_EQ(primary.dwHeight, config.desktop_height);
  const DDSURFACEDESC back = describe(BackSurface);
  EXPECT_EQ(back.dwWidth, 320u);
  EXPECT_EQ(back.dwHeight, 240u);
  EXPECT_EQ(back.ddpfPixelFormat.dwRGBBitCount, config.desktop_depth);
  EXPECT_TRUE(back.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);

  ASSERT_NE(DxClipper, nullptr);
  HWND clipped = nullptr;
  EXPECT_EQ(DxClipper->GetHWnd(&clipped), DD_OK);
  EXPECT_EQ(clipped, window_);
  IDirectDrawClipper* attached = nullptr;
  ASSERT_EQ(PrimarySurface->GetClipper(&attached), DD_OK);
  EXPECT_EQ(attached, DxClipper);
  // GetClipper adds a reference for the caller, which has to be given back here.
  attached->Release();
}

TEST_F(WindowedModeTest, BackSurfaceInVideoMemoryOrSystemMemory) {
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, TRUE), 0);
  EXPECT_TRUE(describe(BackSurface).ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY);
  vek_DxDrawCleanup();

  // A fault stands in for a driver without room: the surface goes to system memory.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 1, 1);
  // Creation 0 is the primary and passes; creation 1, BackSurface in video memory, fails once. The
  // retry in system memory succeeds, so the result is still 0.
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, TRUE), 0);
  const DWORD caps = describe(BackSurface).ddsCaps.dwCaps;
  EXPECT_EQ(caps & (DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC), DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC);
}

// One row of ResultCodes: the first skip calls of the fault operation pass and the next count
// calls fail. ZP_OP_COUNT stands for no fault at all.
struct CodeCase {
  const char* name;
  ZpOperation fault;
  int skip;
  int count;
  int expected;
};

TEST_F(WindowedModeTest, ResultCodes) {
  // Code 3 has no row, since it reports refused display depths and windowed mode keeps the
  // desktop's.
  const CodeCase cases[] = {
      {"ready", ZP_OP_COUNT, 0, 0, 0},
      {"no DirectDraw", ZP_OP_DIRECTDRAW_CREATE, 0, 1, 1},
      {"cooperative level refused", ZP_OP_SET_COOPERATIVE_LEVEL, 0, 1, 2},
      {"no primary", ZP_OP_CREATE_SURFACE, 0, 1, 4},
      {"no BackSurface", ZP_OP_CREATE_SURFACE, 1, 2, 5},
      {"no clipper", ZP_OP_CREATE_CLIPPER, 0, 1, 6},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    zp_reset();
    if (c.fault != ZP_OP_COUNT) zp_fail_next(c.fault, c.skip, c.count);
    Display = {10, 20, 0, 0};
    EXPECT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), c.expected);
    // The present routine and Display are set before anything can fail.
    EXPECT_EQ(vek_Flip, &vek_Flip_BLT_WindowMode);
    EXPECT_EQ(Display.right, 330);
    EXPECT_EQ(Display.bottom, 260);
    EXPECT_EQ(DxDraw == nullptr, c.expected == 1);
    // The flag is set only once the cooperative level is accepted, so codes 1 and 2 leave it 0
    // while 4, 5 and 6 find it set.
    EXPECT_EQ(ModeFlags, c.expected >= 4 || c.expected == 0 ? kModeWindowed : 0u);
    // Each object exists only if the steps before it worked: DxDraw, primary, BackSurface,
    // clipper. With code 5, for example, the primary is there but BackSurface and the clipper are
    // null.
    EXPECT_EQ(PrimarySurface == nullptr, c.expected >= 1 && c.expected <= 4);
    EXPECT_EQ(BackSurface == nullptr, c.expected >= 1 && c.expected <= 5);
    EXPECT_EQ(DxClipper == nullptr, c.expected != 0);
    vek_DxDrawCleanup();
    // A following row may expect 0, so the kModeWindowed of this one must not carry over.
    ModeFlags = 0;
  }
}

TEST_F(WindowedModeTest, SwitchingModesReusesTheDevice) {
  zp_count_calls(1);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  IDirectDraw* const device = DxDraw;
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  EXPECT_EQ(DxDraw, device);
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 1);
  EXPECT_EQ(ModeFlags, kModeWindowed);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  // Leaving exclusive mode put the desktop mode back.
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  EXPECT_EQ(display_mode().dwWidth, config.desktop_width);
  EXPECT_EQ(display_mode().ddpfPixelFormat.dwRGBBitCount, config.desktop_depth);

  ASSERT_EQ(vek_ModeExclusive(window_, 640, 480, 0, FALSE), 0);
  EXPECT_EQ(DxDraw, device);
  // The window clipper belongs to windowed mode alone, and with 0 back buffers there is no chain
  // to flip, so presenting goes back to copying.
  EXPECT_EQ(DxClipper, nullptr);
  EXPECT_EQ(vek_Flip, &vek_Flip_BLT);
  EXPECT_EQ(describe(BackSurface).dwWidth, 640u);
}

}  // namespace
}  // namespace zoruvu_test
