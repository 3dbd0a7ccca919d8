// vek_ResetMode between modes and vek_DxDrawCleanup at the end.
#include "core/library_state.h"
#include "support/display_fixture.h"

namespace zoruvu_test {
namespace {

using DisplayTeardownTest = DisplayTest;

// The chain and the clipper are set up first so that the reset has every one of these objects to
// drop. Only DxDraw outlives it, and the desktop size comes back in place of 320 x 240.
TEST_F(DisplayTeardownTest, ResetModeKeepsTheDevice) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  vek_ClipperEnable(window_, TRUE);
  IDirectDraw* const device = DxDraw;
  vek_ResetMode();
  EXPECT_EQ(DxDraw, device);
  EXPECT_EQ(PrimarySurface, nullptr);
  EXPECT_EQ(BackSurface, nullptr);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  EXPECT_EQ(DxClipper, nullptr);
  EXPECT_EQ(ModeFlags, 0u);
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  EXPECT_EQ(display_mode().dwWidth, config.desktop_width);
  EXPECT_EQ(display_mode().dwHeight, config.desktop_height);
}

TEST_F(DisplayTeardownTest, CleanupReleasesEachObjectOnce) {
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 0);
  vek_ClipperEnable(window_, TRUE);
  // Extra references of our own: after the cleanup they are the last ones.
  IDirectDrawSurface* const back = BackSurface;
  // Both pointers are copied before the cleanup, which sets the globals to null.
  IDirectDrawClipper* const clipper = DxClipper;
  back->AddRef();
  clipper->AddRef();
  vek_DxDrawCleanup();
  EXPECT_EQ(DxDraw, nullptr);
  EXPECT_EQ(PrimarySurface, nullptr);
  EXPECT_EQ(BackSurface, nullptr);
  EXPECT_EQ(AttachedBackBuffer, nullptr);
  EXPECT_EQ(DxClipper, nullptr);
  // Release returns the references that remain, so anything above 0 would mean the library still
  // held one.
  EXPECT_EQ(back->Release(), 0u);
  EXPECT_EQ(clipper->Release(), 0u);
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  // DxDraw is null by now, so display_mode asks a new device; the desktop mode must be back
  // without the old one.
  EXPECT_EQ(display_mode().dwWidth, config.desktop_width);
  EXPECT_EQ(display_mode().ddpfPixelFormat.dwRGBBitCount, config.desktop_depth);

  vek_DxDrawCleanup();  // nothing left: releases nothing
  EXPECT_EQ(DxDraw, nullptr);
}

TEST_F(DisplayTeardownTest, CleanupBeforeAnyModeAndAfterAFailedOne) {
  vek_DxDrawCleanup();
  vek_DxDrawCleanup();
  EXPECT_EQ(DxDraw, nullptr);

  // With only 8-bit modes accepted the call ends with code 3: a device exists but no surfaces, so
  // the cleanup meets a half-built display.
  set_accepted_depths(ZP_DEPTH_8);
  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 1, FALSE), 3);
  vek_DxDrawCleanup();
  EXPECT_EQ(DxDraw, nullptr);
  vek_DxDrawCleanup();
}

// One DirectDrawCreate for each mode call, since the cleanup gave up the device in between.
// vek_ResetMode, by contrast, keeps it.
TEST_F(DisplayTeardownTest, NextModeAfterCleanupMakesANewDevice) {
  zp_count_calls(1);
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  vek_DxDrawCleanup();
  ASSERT_EQ(vek_ModeNormal(window_, 320, 240, FALSE), 0);
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 2);
  EXPECT_NE(DxDraw, nullptr);
}

TEST_F(DisplayTeardownTest, CreateSurfaceInTheDisplayFormat) {
  // The dummy non-null value shows that a failed call clears the caller's pointer.
  IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(1);
  EXPECT_EQ(vek_CreateSurface(&surface, 8, 8, DDSCAPS_OFFSCREENPLAIN), DDERR_NOTINITIALIZED);
  EXPECT_EQ(surface, nullptr);
  // There is still no device here, so a null output pointer is reported ahead of the missing
  // device.
  EXPECT_EQ(vek_CreateSurface(nullptr, 8, 8, DDSCAPS_OFFSCREENPLAIN), DDERR_INVALIDPARAMS);

  ASSERT_EQ(vek_ModeExclusive(window_, 320, 240, 0, FALSE), 0);
  ASSERT_EQ(vek_CreateSurface(&surface, 33, 17, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY),
            DD_OK);
  const DDSURFACEDESC desc = describe(surface);
  EXPECT_EQ(desc.dwWidth, 33u);
  EXPECT_EQ(desc.dwHeight, 17u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  // The bit count cannot tell 5-6-5 from 5-5-5, as both take 16 bits; the green mask can, being
  // 0x07E0 in one and 0x03E0 in the other.
  EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, describe(BackSurface).ddpfPixelFormat.dwGBitMask);
  // The caller owns the surface it receives and releases it itself.
  surface->Release();

  // The creation error must reach the caller as it is, not as a general failure.
  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  EXPECT_EQ(vek_CreateSurface(&surface, 8, 8, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY),
            DDERR_OUTOFVIDEOMEMORY);
}

}  // namespace
}  // namespace zoruvu_test
