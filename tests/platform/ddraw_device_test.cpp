// The DirectDraw object: creation, cooperative levels, display modes, capabilities and video
// memory, faults on demand.
#include <cstddef>
#include <functional>

#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

// Creates DirectDraw objects and checks the codes they return and the state they report
// afterwards. The DdrawCreate tests use no fixture, so each calls zp_reset first to clear call
// counts and planned faults left by another test. The DdrawDevice tests share the fixture's dd_
// and window_; those that depend on the display copy the configuration, change some fields and set
// it before choosing a cooperative level. The order matters after that too: a display mode can be
// set only once the exclusive level has been accepted.
TEST(DdrawCreate, AcceptsOnlyTheDisplayDriver) {
  zp_reset();
  IDirectDraw* dd = nullptr;
  EXPECT_EQ(DirectDrawCreate(nullptr, nullptr, nullptr), DDERR_INVALIDPARAMS);
  // An arbitrary GUID that names no display driver; a null GUID stands for the active display.
  GUID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(DirectDrawCreate(&other, &dd, nullptr), DDERR_INVALIDDIRECTDRAWGUID);
  EXPECT_EQ(dd, nullptr);
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  IUnknown* unknown = nullptr;
  // QueryInterface adds a second reference, which is why the releases below return 1 and then 0.
  // COM also requires that asking for IUnknown gives the same pointer each time.
  EXPECT_EQ(dd->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(dd));
  EXPECT_EQ(dd->Release(), 1u);
  EXPECT_EQ(dd->Release(), 0u);
}

TEST(DdrawCreate, FaultOnDemand) {
  zp_reset();
  zp_count_calls(1);
  // Skip one call, then fail one.
  zp_fail_next(ZP_OP_DIRECTDRAW_CREATE, 1, 1);
  IDirectDraw* dd = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);  // skipped
  dd->Release();
  EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DDERR_GENERIC);
  // dd still held the address of the released object before the failing call, so null here shows
  // that a failed creation clears the caller's pointer.
  EXPECT_EQ(dd, nullptr);
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
  dd->Release();
  // The skipped call, the failed one and the one after it all count.
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 3);
}

// Counting costs nothing until it is asked for: off at start and after zp_reset, on with
// zp_count_calls or a planned fault, and a planned fault keeps counting once it has fired.
TEST(DdrawCreate, CallsAreCountedOnlyWhileArmed) {
  const auto create_and_release = [] {
    IDirectDraw* dd = nullptr;
    // Creation may fail here, since one part of the test plans a fault, and then there is nothing
    // to release.
    if (DirectDrawCreate(nullptr, &dd, nullptr) == DD_OK) dd->Release();
  };
  zp_reset();
  create_and_release();
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 0) << "off after zp_reset";
  zp_count_calls(1);
  create_and_release();
  create_and_release();
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 2) << "on";
  zp_count_calls(0);
  create_and_release();
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 2) << "switched off, counts kept";
  zp_reset();
  zp_fail_next(ZP_OP_DIRECTDRAW_CREATE, 0, 1);
  create_and_release();
  create_and_release();
  // The first of the two calls fails and the second succeeds; both are counted.
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 2) << "armed by the planned fault";
  zp_reset();
  create_and_release();
  EXPECT_EQ(zp_call_count(ZP_OP_DIRECTDRAW_CREATE), 0) << "zp_reset counts and disarms";
}

using DdrawDevice = DdrawTest;

TEST_F(DdrawDevice, CooperativeLevels) {
  // The normal level takes a window or none, while the exclusive level needs one. Exclusive is
  // valid only together with fullscreen, and never combined with normal.
  struct Case {
    const char* name;
    bool with_window;
    DWORD flags;
    HRESULT expected;
  } cases[] = {
      {"normal, no window", false, DDSCL_NORMAL, DD_OK},
      {"normal, window", true, DDSCL_NORMAL, DD_OK},
      {"exclusive fullscreen, window", true, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DD_OK},
      {"exclusive fullscreen, no window", false, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN,
       DDERR_INVALIDPARAMS},
      {"exclusive without fullscreen", true, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
      {"normal and exclusive", true, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN,
       DDERR_INVALIDPARAMS},
      {"no level", true, 0, DDERR_INVALIDPARAMS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dd_->SetCooperativeLevel(c.with_window ? window_ : nullptr, c.flags), c.expected)
        << c.name;
  }
  // A handle that belongs to no window is refused even for the normal level, where a null handle
  // is accepted.
  EXPECT_EQ(dd_->SetCooperativeLevel(reinterpret_cast<HWND>(0x1234), DDSCL_NORMAL),
            DDERR_INVALIDPARAMS);
}

TEST_F(DdrawDevice, OneExclusiveOwnerAtATime) {
  exclusive_mode(640, 480, 16);
  IDirectDraw* other = nullptr;
  ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
  // Exclusive mode belongs to the DirectDraw object, not the window: a second object is refused
  // even with the same window, yet may still take the normal level.
  EXPECT_EQ(other->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
            DDERR_EXCLUSIVEMODEALREADYSET);
  EXPECT_EQ(other->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
  // Releasing the owner gives the desktop back and frees exclusive mode.
  dd_->Release();
  // The object is gone after that release, so the fixture must not be left holding its address.
  dd_ = nullptr;
  EXPECT_EQ(other->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  DDSURFACEDESC mode = surface_desc(0, 0);
  ASSERT_EQ(other->GetDisplayMode(&mode), DD_OK);
  // The owner had set a width of 640; 1024 is the desktop's, so the release undid the mode as
  // well.
  EXPECT_EQ(mode.dwWidth, 1024u);
  other->Release();
}

// A mode set in exclusive mode has the window cover the screen, so that its client
// coordinates are the screen's; it goes back to its place when exclusive mode ends.
// DDSCL_NOWINDOWCHANGES leaves it alone.
TEST_F(DdrawDevice, ExclusiveModeWindowCoversTheScreen) {
  struct Case {
    DWORD extra_flags;
    RECT during;
  };
  const Case cases[] = {{0, RECT{0, 0, 320, 200}},
                        {DDSCL_NOWINDOWCHANGES, RECT{30, 20, 130, 100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra_flags);
    // Each round starts from a known place: position (30, 20) and size 100 x 80 give the rectangle
    // 30, 20, 130, 100.
    ASSERT_TRUE(MoveWindow(window_, 30, 20, 100, 80, FALSE));
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | c.extra_flags),
              DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(640, 480, 16), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(320, 200, 16), DD_OK);  // a second mode keeps the old place
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window_, &rect));
    EXPECT_EQ(rect.left, c.during.left);
    EXPECT_EQ(rect.top, c.during.top);
    EXPECT_EQ(rect.right, c.during.right);
    EXPECT_EQ(rect.bottom, c.during.bottom);
    // Leaving exclusive mode puts the window back. Had the second mode saved the place again, the
    // window would return to the rectangle it had under the first mode, not to this one.
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
    ASSERT_TRUE(GetWindowRect(window_, &rect));
    EXPECT_EQ(rect.left, 30);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 130);
    EXPECT_EQ(rect.bottom, 100);
  }
}

TEST_F(DdrawDevice, SetDisplayModeNeedsExclusiveMode) {
  normal_mode();
  // Both setting and restoring a mode are refused at the normal level, even for a size and depth
  // that exclusive mode accepts.
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(dd_->RestoreDisplayMode(), DDERR_NOEXCLUSIVEMODE);
}

TEST_F(DdrawDevice, ModesLargerThanTheLargestSurfaceAreRefused) {
  ZpDisplayConfig c = config();
  c.max_surface_width = 800;
  c.max_surface_height = 600;
  set_config(c);
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  // The limits are inclusive and hold for each dimension separately: 800 x 600 passes, and one
  // pixel more in either direction is refused.
  EXPECT_EQ(dd_->SetDisplayMode(800, 600, 32), DD_OK);
  EXPECT_EQ(dd_->SetDisplayMode(801, 600, 32), DDERR_INVALIDMODE);
  EXPECT_EQ(dd_->SetDisplayMode(800, 601, 32), DDERR_INVALIDMODE);
}

TEST_F(DdrawDevice, AcceptedDepthsComeFromTheConfiguration) {
  ZpDisplayConfig c = config();
  c.accepted_depths = ZP_DEPTH_24;  // a device that refuses 16 and 32
  set_config(c);
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DDERR_INVALIDMODE);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 32), DDERR_INVALIDMODE);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 24), DD_OK);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 15), DDERR_INVALIDMODE);
  // A zero width is a bad parameter, not a missing mode, although depth 24 is accepted.
  EXPECT_EQ(dd_->SetDisplayMode(0, 480, 24), DDERR_INVALIDPARAMS);
  DDSURFACEDESC mode = surface_desc(0, 0);
  // The refused calls after the accepted one must leave its mode in place, so 640 x 480 at 24 bits
  // is still reported.
  ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
  EXPECT_EQ(mode.dwWidth, 640u);
  EXPECT_EQ(mode.dwHeight, 480u);
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 24u);
  ASSERT_EQ(dd_->RestoreDisplayMode(), DD_OK);
  ASSERT_EQ(dd_->GetDisplayMode(&mode), DD_OK);
  EXPECT_EQ(mode.dwWidth, 1024u);
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);
}

TEST_F(DdrawDevice, SixteenBitModesAre565Or555ByConfiguration) {
  // Green has six bits in 0x07E0 and five in 0x03E0, and red moves down by one bit to match.
  struct Case {
    BOOL rgb555;
    DWORD red, green, blue;
  } cases[] = {{FALSE, 0xF800, 0x07E0, 0x001F}, {TRUE, 0x7C00, 0x03E0, 0x001F}};
  for (const Case& c : cases) {
    ZpDisplayConfig cfg = config();
    cfg.rgb555 = c.rgb555;
    // The configuration is set before the mode, because the mode's pixel format is taken from it.
    set_config(cfg);
    exclusive_mode(320, 240, 16);
    IDirectDrawSurface* front = primary();
    ASSERT_NE(front, nullptr);
    DDPIXELFORMAT pf;
    std::memset(&pf, 0, sizeof(pf));
    pf.dwSize = sizeof(pf);
    ASSERT_EQ(front->GetPixelFormat(&pf), DD_OK);
    // Both layouts report 16 bits per pixel, although 5-5-5 uses only 15 of them for colour; the
    // masks alone tell them apart.
    EXPECT_EQ(pf.dwRGBBitCount, 16u);
    EXPECT_EQ(pf.dwRBitMask, c.red) << "rgb555=" << c.rgb555;
    EXPECT_EQ(pf.dwGBitMask, c.green);
    EXPECT_EQ(pf.dwBBitMask, c.blue);
    // Off-screen surfaces without a format take the display's.
    IDirectDrawSurface* back = offscreen(8, 8);
    DDSURFACEDESC desc = surface_desc(0, 0);
    ASSERT_EQ(back->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, c.green);
    // Surfaces of this round's format go before the next round changes the display format.
    release_surfaces();
  }
}

TEST_F(DdrawDevice, NormalModeShowsTheDesktopFormat) {
  ZpDisplayConfig c = config();
  c.desktop_width = 800;
  c.desktop_height = 600;
  c.desktop_depth = 16;
  c.rgb555 = TRUE;
  set_config(c);
  normal_mode();
  // With no mode set, the primary has the size and format of the desktop, here 800 x 600 in 5-5-5.
  IDirectDrawSurface* front = primary();
  DDSURFACEDESC desc = surface_desc(0, 0);
  ASSERT_EQ(front->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 800u);
  EXPECT_EQ(desc.dwHeight, 600u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, 0x03E0u);
  EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE, 0u);
  EXPECT_NE(desc.ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY, 0u);
}

TEST_F(DdrawDevice, GetCapsReportsVideoMemory) {
  ZpDisplayConfig c = config();
  c.video_memory = 4u << 20;
  set_config(c);
  normal_mode();
  DDCAPS driver, emulation;
  std::memset(&driver, 0, sizeof(driver));
  std::memset(&emulation, 0, sizeof(emulation));
  // dwSize must be filled in before the call, because it tells GetCaps which size of record the
  // caller has.
  driver.dwSize = emulation.dwSize = sizeof(DDCAPS);
  ASSERT_EQ(dd_->GetCaps(&driver, &emulation), DD_OK);
  EXPECT_EQ(driver.dwSize, sizeof(DDCAPS));
  EXPECT_EQ(driver.dwVidMemTotal, 4u << 20);
  EXPECT_EQ(driver.dwVidMemFree, 4u << 20);
  EXPECT_NE(driver.dwCaps & DDCAPS_BLTSTRETCH, 0u);
  EXPECT_NE(driver.dwCKeyCaps & DDCKEYCAPS_SRCBLT, 0u);
  // The emulation record describes software drawing, which has no video memory of its own.
  EXPECT_EQ(emulation.dwVidMemTotal, 0u);

  // A 100 x 10 surface at 32 bpp takes 4000 bytes of it while it exists.
  IDirectDrawSurface* s = offscreen(100, 10, DDSCAPS_VIDEOMEMORY);
  // 100 pixels of 4 bytes make rows of 400 bytes, and ten of them 4000, so 4194304 drops to
  // 4190304.
  EXPECT_EQ(video_free(), (4u << 20) - 4000u);
  s->Release();
  // The surface was released by hand, so it is taken off the fixture's list to keep it from being
  // released twice.
  surfaces_.clear();
  EXPECT_EQ(video_free(), 4u << 20);

  // Either record alone; sizes of earlier releases; wrong sizes refused.
  EXPECT_EQ(dd_->GetCaps(nullptr, &emulation), DD_OK);
  EXPECT_EQ(dd_->GetCaps(nullptr, nullptr), DDERR_INVALIDPARAMS);
  // A shorter record is accepted and its dwSize stays 316, not raised to the full 380. A size that
  // matches no known record, such as 100, is refused.
  driver.dwSize = 316;
  EXPECT_EQ(dd_->GetCaps(&driver, nullptr), DD_OK);
  EXPECT_EQ(driver.dwSize, 316u);
  driver.dwSize = 100;
  EXPECT_EQ(dd_->GetCaps(&driver, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(DdrawDevice, RecordSizes) {
  // The sizes 32-bit Windows has where the records hold no pointers; the others follow the
  // host's pointer size.
  EXPECT_EQ(sizeof(DDPIXELFORMAT), 32u);
  EXPECT_EQ(sizeof(DDCAPS), 380u);
  EXPECT_EQ(sizeof(DDCOLORKEY), 8u);
  // These two records contain pointers, so their 32-bit sizes hold only where a pointer takes 4
  // bytes.
  if (sizeof(void*) == 4) {
    EXPECT_EQ(sizeof(DDSURFACEDESC), 108u);
    EXPECT_EQ(sizeof(DDBLTFX), 100u);
  }
  EXPECT_EQ(offsetof(DDCAPS, dwVidMemTotal), 60u);
  EXPECT_EQ(offsetof(DDCAPS, dwVidMemFree), 64u);
  // The low 16 bits carry the DirectDraw code: 0x17C is 380, 0x96 is 150 and 0x1C2 is 450. The
  // cast is needed because the literals do not fit a signed 32-bit HRESULT.
  EXPECT_EQ(DDERR_OUTOFVIDEOMEMORY, static_cast<HRESULT>(0x8876017C));
  EXPECT_EQ(DDERR_INVALIDRECT, static_cast<HRESULT>(0x88760096));
  EXPECT_EQ(DDERR_SURFACELOST, static_cast<HRESULT>(0x887601C2));
}

TEST_F(DdrawDevice, FaultsOnDemand) {
  normal_mode();
  IDirectDrawClipper* clipper = nullptr;
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(caps);
  struct Case {
    ZpOperation op;
    HRESULT expected;
    // The calls capture by reference, so the clipper created inside one of them is visible to the
    // loop for release.
    std::function<HRESULT()> call;
  } cases[] = {
      {ZP_OP_SET_COOPERATIVE_LEVEL, DDERR_GENERIC,
       [&] { return dd_->SetCooperativeLevel(window_, DDSCL_NORMAL); }},
      {ZP_OP_CREATE_CLIPPER, DDERR_GENERIC,
       [&] { return dd_->CreateClipper(0, &clipper, nullptr); }},
      {ZP_OP_GET_CAPS, DDERR_GENERIC, [&] { return dd_->GetCaps(&caps, nullptr); }},
  };
  for (const Case& c : cases) {
    zp_fail_next(c.op, 0, 1);
    EXPECT_EQ(c.call(), c.expected) << c.op;
    // The same call is made again to show that the fault hit once and left the object usable.
    const HRESULT again = c.call();
    EXPECT_EQ(again, DD_OK) << c.op;
    if (clipper) {
      clipper->Release();
      // Without this reset, the GetCaps round would release the same clipper a second time.
      clipper = nullptr;
    }
  }
  // SetDisplayMode stands outside the table because it needs the exclusive level, while the
  // table's first case sets the normal one.
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  zp_fail_next(ZP_OP_SET_DISPLAY_MODE, 0, 1);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DDERR_GENERIC);
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DD_OK);
}

TEST_F(DdrawDevice, EnumDisplayModesListsAcceptedDepths) {
  ZpDisplayConfig c = config();
  c.accepted_depths = ZP_DEPTH_16 | ZP_DEPTH_32;
  set_config(c);
  std::vector<std::pair<DWORD, DWORD>> seen;  // (width, depth)
  // The callback is a plain function pointer, so the lambda captures nothing and reaches the
  // vector through the context argument.
  auto collect = [](LPDDSURFACEDESC desc, LPVOID context) -> HRESULT {
    static_cast<std::vector<std::pair<DWORD, DWORD>>*>(context)->push_back(
        {desc->dwWidth, desc->ddpfPixelFormat.dwRGBBitCount});
    // This value asks for the next mode; DDENUMRET_CANCEL would end the list early.
    return DDENUMRET_OK;
  };
  // The filter fixes width and height but not depth, so 640 x 480 comes once for each accepted
  // depth, 16 before 32.
  DDSURFACEDESC filter = surface_desc(DDSD_WIDTH | DDSD_HEIGHT, 0);
  filter.dwWidth = 640;
  filter.dwHeight = 480;
  ASSERT_EQ(dd_->EnumDisplayModes(0, &filter, &seen, collect), DD_OK);
  const std::vector<std::pair<DWORD, DWORD>> expected = {{640, 16}, {640, 32}};
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace ddraw_test
