/*
 * Surrounds each DirectDraw test with a platform reset, a new window and a new device, and undoes
 * them afterwards. Surfaces from the helpers pass through create, which records them in surfaces_,
 * so a test borrows the pointer and leaves its release to the fixture. The fixture's helpers rely
 * on the device SetUp stores in dd_.
 */
#include "ddraw_test_support.h"

namespace ddraw_test {

void DdrawTest::SetUp() {
  zp_reset();
  window_ = CreateWindowExA(0, "ddraw-test", "ddraw test", 0, 100, 50, 640, 480, nullptr,
                            nullptr, nullptr, nullptr);
  ASSERT_NE(window_, nullptr);
  ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
  ASSERT_NE(dd_, nullptr);
}

void DdrawTest::TearDown() {
  // Surfaces go before the device that made them. GoogleTest runs TearDown even after a fatal
  // failure in SetUp, hence the null checks below.
  release_surfaces();
  if (dd_) dd_->Release();
  if (window_) DestroyWindow(window_);
  zp_reset();
}

void DdrawTest::release_surfaces() {
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) (*it)->Release();
  // Emptying the list keeps TearDown from releasing the same surfaces twice when a test has
  // already called this.
  surfaces_.clear();
}

IDirectDrawSurface* DdrawTest::offscreen(LONG width, LONG height, DWORD caps,
                                         const Format* format) {
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT,
                                    DDSCAPS_OFFSCREENPLAIN | caps);
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  if (format) {
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat = ddpf(*format);
  }
  IDirectDrawSurface* surface = nullptr;
  const HRESULT result = create(desc, &surface);
  EXPECT_EQ(result, DD_OK) << "offscreen " << width << "x" << height;
  return surface;
}

IDirectDrawSurface* DdrawTest::primary() {
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(create(surface_desc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE), &surface), DD_OK);
  return surface;
}

void DdrawTest::exclusive_mode(DWORD width, DWORD height, DWORD depth) {
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(width, height, depth), DD_OK);
}

DWORD DdrawTest::video_free() {
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(caps);
  EXPECT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  return caps.dwVidMemFree;
}

void set_key(IDirectDrawSurface* surface, DWORD key) {
  // Equal low and high ends key exactly one raw pixel value.
  DDCOLORKEY ck{key, key};
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
}

}  // namespace ddraw_test
