// Surfaces: creation in each format and memory, flip chains and their back buffers, video
// memory shortage, locking, DCs, colour keys and reference counts.
#include <gtest/gtest-spi.h>

#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

using DdrawSurface = DdrawTest;

// No fixture call sets a cooperative level first, so the valid 4 x 4 description must be refused
// for that reason alone, and the output pointer must stay null.
TEST_F(DdrawSurface, NeedsACooperativeLevel) {
  IDirectDrawSurface* s = nullptr;
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN);
  desc.dwWidth = desc.dwHeight = 4;
  EXPECT_EQ(create(desc, &s), DDERR_NOCOOPERATIVELEVELSET);
  EXPECT_EQ(s, nullptr);
}

// Each format is asked for by name and read back from the locked description, so what is compared
// is what the surface was made with. The odd width of 7 makes the pitch check count.
TEST_F(DdrawSurface, PixelFormatsOfOffscreenSurfaces) {
  normal_mode();
  for (const Format& f : kAllFormats) {
    IDirectDrawSurface* s = offscreen(7, 3, DDSCAPS_SYSTEMMEMORY, &f);
    ASSERT_NE(s, nullptr) << f.name;
    Pixels px(s);
    ASSERT_TRUE(px.ok()) << f.name;
    const DDSURFACEDESC& d = px.desc();
    EXPECT_EQ(d.dwWidth, 7u) << f.name;
    EXPECT_EQ(d.dwHeight, 3u);
    EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, f.bits_per_pixel) << f.name;
    EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, f.red_mask) << f.name;
    EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, f.green_mask) << f.name;
    EXPECT_EQ(d.ddpfPixelFormat.dwBBitMask, f.blue_mask) << f.name;
    EXPECT_EQ((d.ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8) != 0, f.bits_per_pixel == 8);
    // The pitch has to hold a row and also be a multiple of four: 7 pixels of 8 bits are 7 bytes,
    // so the pitch is at least 8; 7 pixels of 16 bits are 14 bytes, so at least 16.
    EXPECT_GE(d.lPitch, static_cast<LONG>(7 * f.bits_per_pixel / 8));
    EXPECT_EQ(d.lPitch % 4, 0);
    EXPECT_NE(d.lpSurface, nullptr);
    EXPECT_NE(d.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY, 0u);
  }
}

TEST_F(DdrawSurface, UnsupportedPixelFormatsAreRefused) {
  normal_mode();
  struct Case {
    const char* name;
    Format format;
    // Goes into the dwSize of the pixel format record. The last row pairs a supported format with
    // 31 instead of 32, so only the size can be the cause of its different error.
    DWORD pf_size;
    HRESULT expected;
  } cases[] = {
      {"16-bit 4-4-4", {"444", DDPF_RGB, 16, 0xF00, 0xF0, 0xF}, 32, DDERR_INVALIDPIXELFORMAT},
      {"32-bit BGR", {"bgr", DDPF_RGB, 32, 0xFF, 0xFF00, 0xFF0000}, 32, DDERR_INVALIDPIXELFORMAT},
      {"4-bit", {"4", DDPF_PALETTEINDEXED4 | DDPF_RGB, 4, 0, 0, 0}, 32, DDERR_INVALIDPIXELFORMAT},
      {"FourCC", {"yuv", DDPF_FOURCC, 16, 0, 0, 0}, 32, DDERR_INVALIDPIXELFORMAT},
      {"bad size", kRgb565, 31, DDERR_INVALIDPARAMS},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT,
                                      DDSCAPS_OFFSCREENPLAIN);
    desc.dwWidth = desc.dwHeight = 4;
    desc.ddpfPixelFormat = ddpf(c.format);
    // Has to come after the assignment above, which replaces the whole record, its size included.
    desc.ddpfPixelFormat.dwSize = c.pf_size;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(create(desc, &s), c.expected) << c.name;
    EXPECT_EQ(s, nullptr) << c.name;
  }
}

// The largest surface is the display's setting (8192 x 8192 unless changed, never above
// 16384): anything larger is refused before memory is taken, video memory included.
TEST_F(DdrawSurface, LargestSurfaceIsTheDisplaysSetting) {
  normal_mode();
  struct Case {
    const char* name;
    // A limit applies to its own direction: with 100 x 50 set, 101 x 50 fails on width and 100 x
    // 51 on height. A setting of 100000 still refuses 16385 and accepts 16384.
    DWORD max_width, max_height;  // 0: the default
    DWORD width, height;
    HRESULT expected;
  } cases[] = {
      {"default, largest", 0, 0, 8192, 1, DD_OK},
      {"default, one column more", 0, 0, 8193, 1, DDERR_TOOBIGWIDTH},
      {"default, one row more", 0, 0, 1, 8193, DDERR_TOOBIGHEIGHT},
      {"narrow display", 100, 50, 100, 50, DD_OK},
      {"narrow display, too wide", 100, 50, 101, 50, DDERR_TOOBIGWIDTH},
      {"narrow display, too high", 100, 50, 100, 51, DDERR_TOOBIGHEIGHT},
      {"set above the ceiling", 100000, 100000, 16385, 1, DDERR_TOOBIGWIDTH},
      {"set above the ceiling, largest", 100000, 100000, 1, 16384, DD_OK},
  };
  for (const Case& c : cases) {
    // The local name hides the fixture's method, hence the this->. Zero limits in a row leave the
    // fields as config() gives them.
    ZpDisplayConfig config = this->config();
    if (c.max_width) config.max_surface_width = c.max_width;
    if (c.max_height) config.max_surface_height = c.max_height;
    set_config(config);
    // Read after the new configuration is in force and before any create, as the baseline for
    // refused sizes.
    const DWORD free_before = video_free();
    for (DWORD caps : {DDSCAPS_SYSTEMMEMORY, DDSCAPS_VIDEOMEMORY}) {
      DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN | caps);
      desc.dwWidth = c.width;
      desc.dwHeight = c.height;
      IDirectDrawSurface* s = nullptr;
      EXPECT_EQ(create(desc, &s), c.expected) << c.name;
      // Only a refused create has to leave the count alone; one that succeeds in video memory
      // lowers it.
      if (c.expected != DD_OK) EXPECT_EQ(video_free(), free_before) << c.name;
    }
    // The row's surfaces go before the reset, and the next row then sets its own limits.
    release_surfaces();
    zp_reset();
  }
}

TEST_F(DdrawSurface, InvalidDescriptionsAreRefused) {
  normal_mode();
  struct Case {
    const char* name;
    // width does double duty: it is also stored as the back buffer count, so the chain row's 1
    // asks for one back buffer. size overrides the record's dwSize.
    DWORD flags, caps, width, height, size;
    HRESULT expected;
  } cases[] = {
      {"no size", DDSD_CAPS, DDSCAPS_OFFSCREENPLAIN, 0, 0, sizeof(DDSURFACEDESC),
       DDERR_INVALIDPARAMS},
      {"zero width", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 0, 4,
       sizeof(DDSURFACEDESC), DDERR_INVALIDPARAMS},
      {"too wide", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 100000, 4,
       sizeof(DDSURFACEDESC), DDERR_TOOBIGWIDTH},
      {"record size", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4, 4, 100,
       DDERR_INVALIDPARAMS},
      {"both memories", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_SYSTEMMEMORY, 4, 4,
       sizeof(DDSURFACEDESC), DDERR_INVALIDCAPS},
      {"texture", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_TEXTURE, 4, 4,
       sizeof(DDSURFACEDESC), DDERR_INVALIDCAPS},
      {"primary with size", DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_PRIMARYSURFACE, 4, 4,
       sizeof(DDSURFACEDESC), DDERR_INVALIDPARAMS},
      {"chain in normal mode", DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
       DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 1, 0, sizeof(DDSURFACEDESC),
       DDERR_NOEXCLUSIVEMODE},
  };
  for (const Case& c : cases) {
    // Each row has one thing wrong with it. A primary takes its size from the display, so giving
    // it one is an error even at 4 x 4, and a flip chain needs exclusive mode, which normal_mode()
    // does not give.
    DDSURFACEDESC desc = surface_desc(c.flags, c.caps);
    desc.dwSize = c.size;
    desc.dwWidth = c.width;
    desc.dwHeight = c.height;
    desc.dwBackBufferCount = c.width;  // only read with DDSD_BACKBUFFERCOUNT
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(create(desc, &s), c.expected) << c.name;
  }
}

// The first primary is still alive when the second is asked for; the tests below that make several
// in a row release the earlier one first.
TEST_F(DdrawSurface, OnePrimaryPerDevice) {
  normal_mode();
  ASSERT_NE(primary(), nullptr);
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(create(surface_desc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE), &second),
            DDERR_PRIMARYSURFACEALREADYEXISTS);
}

// A display of each format gives a chain in it; surfaces made without a format take the
// mode's at the moment they are made, so a chain made after the mode changed is in the new
// one, and the fixture, still naming the old, has to say so.
TEST_F(DdrawSurface, FlipChainsAreInTheModesFormatAndTheFixtureSeesAnother) {
  for (const Format& f : kAllFormats) {
    SCOPED_TRACE(f.name);
    exclusive_mode(16, 8, f);
    IDirectDrawSurface* back = nullptr;
    IDirectDrawSurface* front = flip_chain(2, &back);
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(has_format(front, f));
    EXPECT_TRUE(has_format(back, f));
    // A device has one primary at a time, so without this the next format's chain would be
    // refused.
    release_surfaces();
  }
  exclusive_mode(16, 8, kRgb555);
  // Goes straight to the device and past exclusive_mode, so the display is now 32-bit while the
  // fixture still expects x1r5g5b5.
  ASSERT_EQ(dd_->SetDisplayMode(16, 8, 32), DD_OK);
  IDirectDrawSurface* back = nullptr;
  // The failure is the expected result: the macro catches the fixture's own nonfatal failure and
  // passes only if its text contains the given words.
  EXPECT_NONFATAL_FAILURE(flip_chain(1, &back), "not x1r5g5b5");
}

// The primary and n back buffers; GetAttachedSurface walks the chain.
TEST_F(DdrawSurface, FlipChainWithBackBuffers) {
  exclusive_mode(320, 240, 16);
  for (DWORD n : {1u, 2u, 3u}) {
    DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                      DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    desc.dwBackBufferCount = n;
    IDirectDrawSurface* front = nullptr;
    ASSERT_EQ(create(desc, &front), DD_OK) << n;
    // Reused for the back buffer's description further down, so the front's values have to be
    // checked before that.
    DDSURFACEDESC got = surface_desc(0, 0);
    ASSERT_EQ(front->GetSurfaceDesc(&got), DD_OK);
    EXPECT_EQ(got.dwBackBufferCount, n);
    EXPECT_EQ(got.dwWidth, 320u);
    EXPECT_NE(got.ddsCaps.dwCaps & DDSCAPS_FRONTBUFFER, 0u);

    DDSCAPS back_caps{DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(&back_caps, &back), DD_OK);
    // GetAttachedSurface returns a counted reference; keep hands it to the fixture, to be dropped
    // by release_surfaces() at the end of the round.
    keep(back);
    ASSERT_EQ(back->GetSurfaceDesc(&got), DD_OK);
    EXPECT_NE(got.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER, 0u);
    EXPECT_EQ(got.dwWidth, 320u);
    EXPECT_EQ(got.ddpfPixelFormat.dwRGBBitCount, 16u);
    // The back buffer has no back buffer of its own.
    IDirectDrawSurface* none = nullptr;
    EXPECT_EQ(back->GetAttachedSurface(&back_caps, &none), DDERR_NOTFOUND);

    // Flip shows what the back buffer held; the old front becomes the last buffer.
    {
      // The braces end the pixel access before the next step, since a surface that is still locked
      // refuses other use.
      Pixels b(back);
      b.set(0, 0, 0x1234);
    }
    {
      Pixels f(front);
      f.set(0, 0, 0x0F0F);
    }
    // Taken right before the flip, so the difference of one counts that flip alone.
    const long frames = zp_presented_frames(window_);
    ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(zp_presented_frames(window_), frames + 1);
    {
      Pixels f(front);
      EXPECT_EQ(f.get(0, 0), 0x1234u);
    }
    // Flipping moves the contents and the interfaces keep their places in the chain. With n = 2
    // the first flip puts 0x0F0F in the second back buffer and this one moves it to the first.
    // With n = 1 the loop does not run, as the single flip above has already put it there.
    for (DWORD i = 1; i < n; ++i) ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    {
      Pixels b(back);
      EXPECT_EQ(b.get(0, 0), 0x0F0Fu) << "after n flips the first back buffer has the old front";
    }
    // Only the front of the chain can be flipped, even though the back buffer belongs to the same
    // chain.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    release_surfaces();
  }
}

TEST_F(DdrawSurface, ChainsThatDoNotFitFail) {
  // Room for the front buffer and one back buffer at 320 x 240 x 16 (153600 bytes each).
  ZpDisplayConfig c = config();
  // 308200 bytes in all. Two back buffers and the front need 460800 and fail; one back buffer and
  // the front need 307200 and leave 1000.
  c.video_memory = 2 * 153600 + 1000;
  set_config(c);
  exclusive_mode(320, 240, 16);
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                    DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  desc.dwBackBufferCount = 2;
  IDirectDrawSurface* front = nullptr;
  EXPECT_EQ(create(desc, &front), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(front, nullptr);
  // Two of the three buffers would have fitted, so this shows that a chain failing part way gives
  // back whatever it took.
  EXPECT_EQ(video_free(), 2u * 153600 + 1000) << "a failed chain leaves nothing behind";
  desc.dwBackBufferCount = 1;
  ASSERT_EQ(create(desc, &front), DD_OK);
  EXPECT_EQ(video_free(), 1000u);
  // A plain surface asked for in video memory no longer fits ...
  DDSURFACEDESC plain = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                     DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
  // 320 x 240 at the mode's 16 bits is 153600 bytes again, against the 1000 left.
  plain.dwWidth = 320;
  plain.dwHeight = 240;
  IDirectDrawSurface* s = nullptr;
  EXPECT_EQ(create(plain, &s), DDERR_OUTOFVIDEOMEMORY);
  // ... in system memory it does, and without either cap it falls back there.
  plain.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY | DDSCAPS_OWNDC;
  EXPECT_EQ(create(plain, &s), DD_OK);
  plain.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  ASSERT_EQ(create(plain, &s), DD_OK);
  DDSCAPS caps;
  ASSERT_EQ(s->GetCaps(&caps), DD_OK);
  EXPECT_NE(caps.dwCaps & DDSCAPS_SYSTEMMEMORY, 0u);
  // A small one without caps still goes to video memory.
  plain.dwWidth = plain.dwHeight = 10;
  // The two surfaces above went to system memory, so 1000 bytes are still free and 10 x 10 x 2 =
  // 200 fit.
  ASSERT_EQ(create(plain, &s), DD_OK);
  ASSERT_EQ(s->GetCaps(&caps), DD_OK);
  EXPECT_NE(caps.dwCaps & DDSCAPS_VIDEOMEMORY, 0u);
}

// A forced failure is reported by the kind of memory asked for: a shortage of video memory for
// video surfaces and the primary, a generic error for system memory.
TEST_F(DdrawSurface, CreateSurfaceFaults) {
  normal_mode();
  struct Case {
    DWORD caps;
    HRESULT expected;
  } cases[] = {
      {DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY, DDERR_OUTOFVIDEOMEMORY},
      {DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, DDERR_GENERIC},
      {DDSCAPS_PRIMARYSURFACE, DDERR_OUTOFVIDEOMEMORY},
  };
  for (const Case& c : cases) {
    DDSURFACEDESC desc = surface_desc(DDSD_CAPS, c.caps);
    // A primary must not be given a size, so only the plain surfaces get one.
    if (!(c.caps & DDSCAPS_PRIMARYSURFACE)) {
      desc.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
      desc.dwWidth = desc.dwHeight = 8;
    }
    IDirectDrawSurface* s = nullptr;
    zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
    EXPECT_EQ(create(desc, &s), c.expected) << std::hex << c.caps;
    // The fault covers one call. The same description then works, which for the primary also shows
    // that the failed attempt did not count as the device's one primary.
    EXPECT_EQ(create(desc, &s), DD_OK) << std::hex << c.caps;
  }
}

TEST_F(DdrawSurface, LockedSurfaceRefusesLockAndDc) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(16, 16);
  DDSURFACEDESC desc = surface_desc(0, 0);
  ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  // A second record keeps the first lock's lpSurface intact for the Unlock below.
  DDSURFACEDESC second = surface_desc(0, 0);
  EXPECT_EQ(s->Lock(nullptr, &second, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  HDC dc = nullptr;
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
  IDirectDrawSurface* other = offscreen(16, 16);
  // The destination is free; the locked source alone is enough to refuse the blit.
  EXPECT_EQ(other->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
  ASSERT_EQ(s->Unlock(desc.lpSurface), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(s->Lock(nullptr, &second, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  HDC again = nullptr;
  // A held DC gives a second GetDC its own error, while a lock gives it DDERR_SURFACEBUSY as
  // above.
  EXPECT_EQ(s->GetDC(&again), DDERR_DCALREADYCREATED);
  EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
  ASSERT_EQ(s->Lock(nullptr, &second, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  // The surface is unlocked by now, so the missing description is what is refused.
  EXPECT_EQ(s->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DdrawSurface, DcOnEveryFormatDrawsIntoTheSurface) {
  normal_mode();
  for (const Format& f : kAllFormats) {
    IDirectDrawSurface* s = offscreen(8, 8, DDSCAPS_SYSTEMMEMORY, &f);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK) << f.name;
    // White is the last entry of the default palette and all ones in every RGB format.
    SetPixel(dc, 3, 2, RGB(255, 255, 255));
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK) << f.name;
    // Only after ReleaseDC, because a surface with a DC out cannot be locked.
    Pixels px(s);
    // On 8-bit surfaces the pixel is a palette index, 255 for white. Elsewhere it is all the
    // colour bits together, 0xFFFF for 5-6-5.
    const uint32_t white = f.bits_per_pixel == 8 ? 0xFF : (f.red_mask | f.green_mask | f.blue_mask);
    EXPECT_EQ(px.get(3, 2), white) << f.name;
    // The neighbour was never drawn, so it still has the zero of a new surface.
    EXPECT_EQ(px.get(2, 2), 0u) << f.name;
  }
}

// Each injected fault hits one call and must leave no state behind: had the failed Lock or GetDC
// marked the surface as held, the real calls after them would be refused too.
TEST_F(DdrawSurface, LockAndDcFaults) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(4, 4);
  DDSURFACEDESC desc = surface_desc(0, 0);
  HDC dc = nullptr;
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
  zp_fail_next(ZP_OP_GET_DC, 0, 1);
  EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
  ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  EXPECT_EQ(s->Unlock(nullptr), DD_OK);
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
}

TEST_F(DdrawSurface, RectangleLockPointsAtTheRectangle) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(16, 8, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  // Locked and released once just to learn the surface's base address and pitch, which the
  // rectangle's pointer is measured against.
  DDSURFACEDESC whole = surface_desc(0, 0);
  ASSERT_EQ(s->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr), DD_OK);
  ASSERT_EQ(s->Unlock(nullptr), DD_OK);
  RECT r{3, 2, 10, 6};
  DDSURFACEDESC part = surface_desc(0, 0);
  ASSERT_EQ(s->Lock(&r, &part, DDLOCK_WAIT, nullptr), DD_OK);
  // Row 2, then 3 pixels of 2 bytes: the pointer is 2 pitches and 6 bytes past the start.
  EXPECT_EQ(static_cast<BYTE*>(part.lpSurface),
            static_cast<BYTE*>(whole.lpSurface) + 2 * whole.lPitch + 3 * 2);
  ASSERT_EQ(s->Unlock(part.lpSurface), DD_OK);
  // The right edge of 17 is one past the 16-pixel width, and the rectangle is refused, not
  // clipped.
  RECT outside{10, 2, 17, 6};
  EXPECT_EQ(s->Lock(&outside, &part, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
}

TEST_F(DdrawSurface, ColourKeys) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(4, 4);
  DDCOLORKEY key{};
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
  // Low and high differ so that the two ways of setting the key can be told apart: without
  // DDCKEY_COLORSPACE the low value is stored as both ends, with it the high value is kept.
  DDCOLORKEY set{0x00FF00FF, 0x12345678};
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 0x00FF00FFu);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x00FF00FFu) << "a single key without DDCKEY_COLORSPACE";
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &set), DD_OK);
  ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceHighValue, 0x12345678u);
  DDSURFACEDESC desc = surface_desc(0, 0);
  ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_NE(desc.dwFlags & DDSD_CKSRCBLT, 0u);
  // A null key removes the one that was set, so reading it gives the same error as on a new
  // surface.
  ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
  EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, nullptr), DDERR_INVALIDPARAMS);

  // A key given at creation.
  DDSURFACEDESC keyed = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_CKSRCBLT,
                                     DDSCAPS_OFFSCREENPLAIN);
  keyed.dwWidth = keyed.dwHeight = 4;
  keyed.ddckCKSrcBlt = DDCOLORKEY{7, 7};
  IDirectDrawSurface* k = nullptr;
  ASSERT_EQ(create(keyed, &k), DD_OK);
  ASSERT_EQ(k->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(key.dwColorSpaceLowValue, 7u);
}

TEST_F(DdrawSurface, ReferenceCounts) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(4, 4);
  // The fixture would otherwise release the surface a second time after the count has reached
  // zero.
  surfaces_.clear();  // released by hand below
  EXPECT_EQ(s->AddRef(), 2u);
  EXPECT_EQ(s->Release(), 1u);
  // The surface outlives its device while it is referenced.
  dd_->Release();
  // Cleared because the test has already given up the device's reference.
  dd_ = nullptr;
  {
    Pixels px(s);
    ASSERT_TRUE(px.ok());
    px.set(1, 1, 0xABCDEF);
  }
  EXPECT_EQ(s->Release(), 0u);
}

TEST_F(DdrawSurface, BackBuffersStayValidWhileReferenced) {
  exclusive_mode(64, 48, 32);
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                    DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  desc.dwBackBufferCount = 1;
  IDirectDrawSurface* front = nullptr;
  // Made through the device directly because this test drops both references itself and checks the
  // counts they return.
  ASSERT_EQ(dd_->CreateSurface(&desc, &front, nullptr), DD_OK);
  DDSCAPS caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
  const DWORD before_release = video_free();
  // The front's own count reaches zero here, yet the memory of the whole chain stays until the
  // back buffer is released as well.
  EXPECT_EQ(front->Release(), 0u);
  EXPECT_EQ(video_free(), before_release) << "the chain lives while its back buffer is held";
  {
    Pixels px(back);
    EXPECT_TRUE(px.ok());
  }
  EXPECT_EQ(back->Release(), 0u);
  // Both buffers come back at once: 64 x 48 x 4 = 12288 bytes each, 24576 together.
  EXPECT_EQ(video_free(), before_release + 2 * 64 * 48 * 4);
}

TEST_F(DdrawSurface, PalettisedSurfacesTakeAPalette) {
  normal_mode();
  IDirectDrawSurface* s = offscreen(4, 4, DDSCAPS_SYSTEMMEMORY, &kPal8);
  IDirectDrawPalette* got = nullptr;
  // A new 8-bit surface reports no palette until one is attached.
  EXPECT_EQ(s->GetPalette(&got), DDERR_NOPALETTEATTACHED);
  PALETTEENTRY entries[256] = {};
  entries[5] = PALETTEENTRY{10, 20, 30, 0};
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr),
            DD_OK);
  ASSERT_EQ(s->SetPalette(palette), DD_OK);
  ASSERT_EQ(s->GetPalette(&got), DD_OK);
  EXPECT_EQ(got, palette);
  PALETTEENTRY back[1];
  ASSERT_EQ(got->GetEntries(0, 5, 1, back), DD_OK);
  EXPECT_EQ(back[0].peGreen, 20);
  // GetPalette added a reference of its own, apart from the one CreatePalette gave.
  got->Release();
  // The 8-bit surface holds its own reference to the palette, so the object is still there for the
  // call on the RGB surface below.
  palette->Release();
  IDirectDrawSurface* rgb = offscreen(4, 4, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  EXPECT_EQ(rgb->SetPalette(palette), DDERR_NOTPALETTIZED);
}

}  // namespace
}  // namespace ddraw_test
