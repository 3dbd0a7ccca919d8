/*
 * Sets up the DirectDraw environment for each test and builds the surfaces the tests draw on.
 * SetUp resets the machine, opens the window and creates the device; TearDown undoes that in
 * reverse. Surfaces pass through create or keep, so each non-null one lands in surfaces_ and is
 * released before the device. The exclusive_mode overload that takes a Format leaves a pointer in
 * display_format_, which primary and flip_chain read later, so it has to be called before them.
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
  // Surfaces go before the device that made them, and the device before its window. The null
  // checks matter because gtest also runs TearDown after a failed ASSERT in SetUp.
  release_surfaces();
  if (dd_) dd_->Release();
  if (window_) DestroyWindow(window_);
  zp_reset();
}

void DdrawTest::release_surfaces() {
  // Newest first, so back buffers give up their references before the front buffer. Clearing the
  // list afterwards lets a test call this itself without a second release in TearDown.
  for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) (*it)->Release();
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
  // EXPECT, because ASSERT needs a void function; a failed creation returns null, which callers
  // must check.
  EXPECT_EQ(result, DD_OK) << "offscreen " << width << "x" << height;
  if (surface && format) EXPECT_TRUE(has_format(surface, *format));
  return surface;
}

IDirectDrawSurface* DdrawTest::primary() {
  IDirectDrawSurface* surface = nullptr;
  EXPECT_EQ(create(surface_desc(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE), &surface), DD_OK);
  if (surface && display_format_) EXPECT_TRUE(has_format(surface, *display_format_));
  return surface;
}

void DdrawTest::exclusive_mode(DWORD width, DWORD height, DWORD depth) {
  // Drops a format left by an earlier call; the Format overload sets its own after this returns.
  display_format_ = nullptr;
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  ASSERT_EQ(dd_->SetDisplayMode(width, height, depth), DD_OK);
}

void DdrawTest::exclusive_mode(DWORD width, DWORD height, const Format& format) {
  ZpDisplayConfig c = config();
  // Both 16-bit layouts share a depth, which is all SetDisplayMode is given, so the green mask
  // decides: 0x03E0 selects 5-5-5, 0x07E0 does not.
  c.rgb555 = format.bits_per_pixel == 16 && format.green_mask == kRgb555.green_mask;
  set_config(c);
  exclusive_mode(width, height, format.bits_per_pixel);
  // Keeps the address alone, so the format must outlive later surface checks.
  display_format_ = &format;
}

IDirectDrawSurface* DdrawTest::flip_chain(DWORD back_buffers, IDirectDrawSurface** last) {
  *last = nullptr;
  DDSURFACEDESC desc = surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                    DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  desc.dwBackBufferCount = back_buffers;
  IDirectDrawSurface* front = nullptr;
  EXPECT_EQ(create(desc, &front), DD_OK) << "a chain of " << back_buffers << " back buffers";
  IDirectDrawSurface* buffer = front;
  // Each buffer yields the next: with two back buffers, front gives the first and that gives the
  // second. GetAttachedSurface adds a reference, hence keep. With none, *last is the front buffer.
  for (DWORD i = 0; buffer && i < back_buffers; ++i) {
    DDSCAPS caps{DDSCAPS_FLIP};
    IDirectDrawSurface* next = nullptr;
    EXPECT_EQ(buffer->GetAttachedSurface(&caps, &next), DD_OK) << "back buffer " << i + 1;
    buffer = keep(next);
  }
  if (display_format_) {
    ::testing::AssertionResult in_format = ::testing::AssertionSuccess();
    for (IDirectDrawSurface* s : {front, buffer})
      if (s && in_format) in_format = has_format(s, *display_format_);
    EXPECT_TRUE(in_format) << "the flip chain";
  }
  *last = buffer;
  return front;
}

DWORD DdrawTest::video_free() {
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(caps);
  EXPECT_EQ(dd_->GetCaps(&caps, nullptr), DD_OK);
  return caps.dwVidMemFree;
}

::testing::AssertionResult has_format(IDirectDrawSurface* surface, const Format& format) {
  DDPIXELFORMAT got;
  std::memset(&got, 0, sizeof(got));
  got.dwSize = sizeof(got);
  if (surface->GetPixelFormat(&got) != DD_OK) return ::testing::AssertionFailure() << "no pixel format";
  const DDPIXELFORMAT want = ddpf(format);
  // Of the flags, the palette bit alone is compared; differences in the others are ignored.
  if (got.dwRGBBitCount == want.dwRGBBitCount && got.dwRBitMask == want.dwRBitMask &&
      got.dwGBitMask == want.dwGBitMask && got.dwBBitMask == want.dwBBitMask &&
      (got.dwFlags & DDPF_PALETTEINDEXED8) == (want.dwFlags & DDPF_PALETTEINDEXED8))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the surface is " << got.dwRGBBitCount << "-bit " << std::hex << "0x" << got.dwRBitMask
         << "/0x" << got.dwGBitMask << "/0x" << got.dwBBitMask << ", not " << format.name;
}

RGNDATA* make_region(std::vector<uint8_t>& storage, std::initializer_list<RECT> rects) {
  // One rectangle takes 32 + 16 = 48 bytes. The result points into storage, so resizing the vector
  // invalidates it.
  storage.assign(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT), 0);
  RGNDATAHEADER header{};
  header.dwSize = sizeof(RGNDATAHEADER);
  header.iType = RDH_RECTANGLES;
  header.nCount = static_cast<DWORD>(rects.size());
  header.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
  std::memcpy(storage.data(), &header, sizeof(header));
  std::memcpy(storage.data() + sizeof(header), rects.begin(), rects.size() * sizeof(RECT));
  return reinterpret_cast<RGNDATA*>(storage.data());
}

void set_key(IDirectDrawSurface* surface, DWORD key) {
  // Equal low and high values make the key a single colour.
  DDCOLORKEY ck{key, key};
  ASSERT_EQ(surface->SetColorKey(DDCKEY_SRCBLT, &ck), DD_OK);
}

}  // namespace ddraw_test
