/*
 * Brings the emulated platform and the library's display globals to a known state around each
 * test, and gives tests pixel access to DirectDraw surfaces. The configuration setters hold until
 * the next zp_reset, which SetUp and TearDown both call. Pixel helpers lock the surface anew on
 * each call and pick the pixel size from the depth the lock reports. Failures are recorded through
 * GoogleTest, and a helper that returns a value still returns one after a failure.
 */
#include "display_fixture.h"

#include <cstring>

#include "core/library_state.h"
#include "core/locked_surface.h"
#include "core/pixel_format.h"

namespace core_test {

void DisplayTest::SetUp() {
  // The platform is reset first, so a fault left armed cannot hit the cleanup that follows.
  zp_reset();
  vek_DxDrawCleanup();
  ModeFlags = 0;
  vek_Flip = vek_Flip_BLT;
  Display = {0, 0, 0, 0};
  BackSurfaceRect = {0, 0, 0, 0};
  // TearDown does not restore the depth order, so a test that changes it relies on this reset
  // before the next one.
  DisplayMode_BPPOrder[0] = 16;
  DisplayMode_BPPOrder[1] = 32;
  DisplayMode_BPPOrder[2] = 24;
  SleepTime = 30000;
  window_ = make_window(0, 0, 640, 480);
}

void DisplayTest::TearDown() {
  vek_DxDrawCleanup();
  ModeFlags = 0;
  vek_Flip = vek_Flip_BLT;
  if (window_) DestroyWindow(window_);
  window_ = nullptr;
  zp_reset();
}

HWND DisplayTest::make_window(int left, int top, int width, int height) {
  // A pop-up without a border style has no frame, so its client area is the whole window.
  HWND window = CreateWindowExA(0, "core-test", "core test", WS_POPUP | WS_VISIBLE, left, top,
                                width, height, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  return window;
}

void DisplayTest::set_video_memory(uint64_t bytes) {
  ZpDisplayConfig config;
  // Reads the whole configuration first, so that writing it back keeps the other fields.
  zp_get_display_config(&config);
  config.video_memory = bytes;
  zp_set_display_config(&config);
}

void DisplayTest::set_accepted_depths(DWORD depths) {
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.accepted_depths = depths;
  zp_set_display_config(&config);
}

namespace {

template <int Bytes>
void fill_rows(const zoruvu::LockedSurface& locked, const PixelAt& pixel) {
  for (int y = 0; y < locked.height(); ++y) {
    // Each row start comes from the lock, since a surface's pitch can be larger than width times
    // Bytes.
    std::byte* row = locked.row(y);
    for (int x = 0; x < locked.width(); ++x) {
      zoruvu::PixelStorage<Bytes>::store(row + x * Bytes, pixel(x, y));
    }
  }
}

}  // namespace

void fill_surface(IDirectDrawSurface* surface, const PixelAt& pixel) {
  zoruvu::LockedSurface locked(surface);
  // A failed assertion leaves only this function; the calling test goes on with an unfilled
  // surface.
  ASSERT_TRUE(locked.ok());
  // Bits outside the three channels are dropped before storing, such as the top byte of a 32-bit
  // pixel with 8-bit channels. A test that compares with its own pattern must apply the same mask.
  const uint32_t mask = locked.red_mask() | locked.green_mask() | locked.blue_mask();
  const PixelAt masked = [&](int x, int y) { return pixel(x, y) & mask; };
  switch (locked.bits_per_pixel()) {
    case 16: fill_rows<2>(locked, masked); break;
    case 24: fill_rows<3>(locked, masked); break;
    case 32: fill_rows<4>(locked, masked); break;
    default: FAIL() << "unexpected depth " << locked.bits_per_pixel();
  }
}

uint32_t read_pixel(IDirectDrawSurface* surface, int x, int y) {
  zoruvu::LockedSurface locked(surface);
  EXPECT_TRUE(locked.ok());
  // ASSERT macros need a void function, so a bad lock or position is recorded as a failure and a
  // marker value returned. The lock is tested before its width and height are used.
  if (!locked.ok() || x < 0 || y < 0 || x >= locked.width() || y >= locked.height()) {
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return 0xDEADBEEF;
  }
  const std::byte* at = locked.row(y);
  switch (locked.bits_per_pixel()) {
    case 16: return zoruvu::PixelStorage<2>::load(at + x * 2);
    case 24: return zoruvu::PixelStorage<3>::load(at + x * 3);
    case 32: return zoruvu::PixelStorage<4>::load(at + x * 4);
    default: ADD_FAILURE() << "unexpected depth"; return 0xDEADBEEF;
  }
}

uint32_t pattern_pixel(int x, int y) {
  // The product wraps at 32 bits and the shift then brings its better mixed upper bits down into
  // the channels. At 0, 0: 0x050607 times the factor leaves 13859287, and >> 7 gives 0x1A6F3.
  return static_cast<uint32_t>(x * 0x010203 + y * 0x0A0B0C + 0x050607) * 2654435761u >> 7;
}

DDSURFACEDESC describe(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  return desc;
}

DDSURFACEDESC display_mode() {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  IDirectDraw* device = DxDraw;
  // Without a library device a temporary one is made just for the question and released below;
  // DxDraw itself stays null.
  if (!device) EXPECT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device->GetDisplayMode(&desc), DD_OK);
  if (device != DxDraw) device->Release();
  return desc;
}

DWORD free_video_memory() {
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(caps);
  // Needs a live DxDraw, so a mode call must have created the device first.
  EXPECT_EQ(DxDraw->GetCaps(&caps, nullptr), DD_OK);
  return caps.dwVidMemFree;
}

}  // namespace core_test
