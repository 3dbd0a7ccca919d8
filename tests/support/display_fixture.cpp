/*
 * Gives each test the same starting state by resetting the platform and the library's display
 * globals both before and after it. SetUp ends by making the 640 by 480 window that TearDown
 * destroys. The setters change the platform's configuration, while the two free functions ask
 * DirectDraw for the current mode and free memory.
 */
#include "support/display_fixture.h"

#include <cstring>

#include "core/library_state.h"

namespace zoruvu_test {

void DisplayTest::SetUp() {
  zp_reset();
  vek_DxDrawCleanup();
  ModeFlags = 0;
  vek_Flip = vek_Flip_BLT;
  Display = {0, 0, 0, 0};
  BackSurfaceRect = {0, 0, 0, 0};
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
  HWND window = CreateWindowExA(0, "core-test", "core test", WS_POPUP | WS_VISIBLE, left, top,
                                width, height, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(window, nullptr);
  // As a program's message loop would: the new window's first WM_PAINT is served, so that
  // a test's waits see only what the test itself queues.
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  return window;
}

void DisplayTest::set_video_memory(uint64_t bytes) {
  ZpDisplayConfig config;
  // Reading the whole configuration first keeps its other fields as they were.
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

DDSURFACEDESC display_mode() {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  IDirectDraw* device = DxDraw;
  if (!device) EXPECT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DD_OK);
  EXPECT_EQ(device->GetDisplayMode(&desc), DD_OK);
  // Only a device created here is released; DxDraw keeps its reference.
  if (device != DxDraw) device->Release();
  return desc;
}

// Needs a non-null DxDraw, as display_mode does not.
DWORD free_video_memory() {
  DDCAPS caps;
  std::memset(&caps, 0, sizeof(caps));
  caps.dwSize = sizeof(caps);
  EXPECT_EQ(DxDraw->GetCaps(&caps, nullptr), DD_OK);
  return caps.dwVidMemFree;
}

}  // namespace zoruvu_test
