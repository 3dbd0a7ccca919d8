// A clean machine and a clean display for every test: the platform's settings and faults
// are reset, the display globals are put back to their load-time values, and a host
// window is at hand.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdint>
#include <functional>

#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace core_test {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible pop-up window whose client area is the given screen rectangle.
  HWND make_window(int left, int top, int width, int height);

  // Changes one field of the emulated display.
  void set_video_memory(uint64_t bytes);
  void set_accepted_depths(DWORD depths);

  HWND window_ = nullptr;
};

// Surface helpers for the tests; all of them lock the whole surface.
using PixelAt = std::function<uint32_t(int x, int y)>;
void fill_surface(IDirectDrawSurface* surface, const PixelAt& pixel);
uint32_t read_pixel(IDirectDrawSurface* surface, int x, int y);
// A pattern that differs at every pixel of a small surface and in every channel.
uint32_t pattern_pixel(int x, int y);
DDSURFACEDESC describe(IDirectDrawSurface* surface);
// The display mode DxDraw reports (or a new device when DxDraw is null).
DDSURFACEDESC display_mode();
DWORD free_video_memory();

}  // namespace core_test
