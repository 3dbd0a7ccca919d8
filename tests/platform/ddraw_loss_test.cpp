// Surface loss: by a mode change and by zp_lose_video_surfaces; what lost surfaces refuse;
// Restore.
#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

using DdrawLoss = DdrawTest;

// The system memory surface is the control: it goes through the same mode change and must stay
// usable.
TEST_F(DdrawLoss, ModeChangeLosesVideoMemoryOnly) {
  exclusive_mode(640, 480, 16);
  IDirectDrawSurface* front = primary();
  IDirectDrawSurface* video = offscreen(32, 32, DDSCAPS_VIDEOMEMORY);
  IDirectDrawSurface* system = offscreen(32, 32, DDSCAPS_SYSTEMMEMORY);
  EXPECT_EQ(front->IsLost(), DD_OK);
  EXPECT_EQ(video->IsLost(), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(800, 600, 32), DD_OK);
  EXPECT_EQ(front->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(system->IsLost(), DD_OK);
  {
    // The block ends the pixel access before the restores below; creating it shows that the
    // surface can still be locked, not just that IsLost says so.
    Pixels px(system);
    EXPECT_TRUE(px.ok());
  }
  // The old primary belongs to the old mode; a video surface comes back.
  EXPECT_EQ(front->Restore(), DDERR_WRONGMODE);
  EXPECT_EQ(video->Restore(), DD_OK);
  EXPECT_EQ(video->IsLost(), DD_OK);
}

// Each way out of a mode is tried on the same surface, so it has to be restored between steps or
// an old loss would pass for a new one.
TEST_F(DdrawLoss, RestoreDisplayModeAndLeavingExclusiveModeLoseToo) {
  exclusive_mode(320, 240, 32);
  IDirectDrawSurface* video = offscreen(8, 8, DDSCAPS_VIDEOMEMORY);
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  ASSERT_EQ(video->Restore(), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(320, 240, 32), DD_OK);
  // Setting the mode may lose the surface again. Restoring it here means the loss seen at the end
  // comes from leaving exclusive mode.
  ASSERT_EQ(video->Restore(), DD_OK);
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
}

TEST_F(DdrawLoss, LostSurfacesRefuseBlitsLockAndDc) {
  exclusive_mode(320, 240, 32);
  // A complex flipping primary creates its back buffer along with it, so the chain is one front
  // and one back made by a single call.
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                    DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  desc.dwBackBufferCount = 1;
  IDirectDrawSurface* front = nullptr;
  ASSERT_EQ(create(desc, &front), DD_OK);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
  // GetAttachedSurface returned a counted reference, which is handed to the fixture to release.
  keep(back);
  IDirectDrawSurface* picture = offscreen(16, 16, DDSCAPS_VIDEOMEMORY);
  // The key is set before the loss, so the keyed copies below test it both while the surface is
  // lost and after its restore.
  set_key(picture, 0);
  IDirectDrawSurface* system = offscreen(16, 16, DDSCAPS_SYSTEMMEMORY);

  // The mode stays as it is, unlike in a loss by mode change, and that is why the primary can be
  // restored later.
  zp_lose_video_surfaces();
  for (IDirectDrawSurface* s : {front, back, picture}) EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(system->IsLost(), DD_OK);

  DDSURFACEDESC lock = surface_desc(0, 0);
  HDC dc = nullptr;
  // The wait flag covers a busy surface only; a lost one is reported at once, as waiting would not
  // bring it back.
  EXPECT_EQ(picture->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(picture->GetDC(&dc), DDERR_SURFACELOST);
  // Lost source or lost destination.
  EXPECT_EQ(back->BltFast(0, 0, system, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(system->BltFast(0, 0, picture, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_SURFACELOST);
  EXPECT_EQ(system->Blt(nullptr, picture, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);

  // Restoring the front restores the whole chain; the mode is the same, so it works.
  ASSERT_EQ(front->Restore(), DD_OK);
  EXPECT_EQ(back->IsLost(), DD_OK);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The picture is not attached to the front, so restoring the chain leaves it lost until it is
  // restored itself.
  EXPECT_EQ(picture->IsLost(), DDERR_SURFACELOST);
  ASSERT_EQ(picture->Restore(), DD_OK);
  // This keyed copy works without another set_key call.
  EXPECT_EQ(system->BltFast(0, 0, picture, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  // The colour key survives the loss.
  DDCOLORKEY key{};
  EXPECT_EQ(picture->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
}

TEST_F(DdrawLoss, RestoreFaultAndNoOpOnAHealthySurface) {
  normal_mode();
  IDirectDrawSurface* video = offscreen(8, 8, DDSCAPS_VIDEOMEMORY);
  // Restore succeeds on a surface that is not lost, so a caller may call it without asking IsLost
  // first.
  EXPECT_EQ(video->Restore(), DD_OK);
  zp_lose_video_surfaces();
  // The fault is set only now, so the call on the healthy surface above cannot use it up.
  zp_fail_next(ZP_OP_RESTORE, 0, 1);
  EXPECT_EQ(video->Restore(), DDERR_GENERIC);
  // A failed Restore leaves the surface lost, and the plain retry then succeeds.
  EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(video->Restore(), DD_OK);
}

TEST_F(DdrawLoss, FlipAndAttachedSurfaceFaults) {
  exclusive_mode(64, 64, 16);
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                    DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  // Two back buffers and the front make a chain of three, so a single flip does not bring the
  // first buffer back round to the front.
  desc.dwBackBufferCount = 2;
  IDirectDrawSurface* front = nullptr;
  ASSERT_EQ(create(desc, &front), DD_OK);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  zp_fail_next(ZP_OP_GET_ATTACHED_SURFACE, 0, 1);
  EXPECT_EQ(front->GetAttachedSurface(&caps, &back), DDERR_GENERIC);
  // The fault is used up by the first Flip. The second succeeds and moves the front away from its
  // creation-time buffer, which FlipToGDISurface needs in order to have something to undo.
  zp_fail_next(ZP_OP_FLIP, 0, 1);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_GENERIC);
  EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
  keep(back);
  // FlipToGDISurface brings the creation-time front buffer back: one more flip of three.
  {
    // This marks the buffer in front after the flip. The block closes the access before the
    // buffers move.
    Pixels(front).set(0, 0, 0xBEEF);
  }
  ASSERT_EQ(dd_->FlipToGDISurface(), DD_OK);
  // The mark is gone from the front because another buffer is there now; the marked one was not
  // cleared by this test.
  EXPECT_NE(Pixels(front).get(0, 0), 0xBEEFu);
  // A second call finds the creation-time buffer already in front and still succeeds.
  ASSERT_EQ(dd_->FlipToGDISurface(), DD_OK);
}

}  // namespace
}  // namespace ddraw_test
