// A clean machine and a clean display for every test: the platform's settings and faults
// are reset, the display globals are put back to their load-time values, and a host
// window is at hand.
#pragma once

#include <gtest/gtest.h>
#include <zoruvu_platform/control.h>

#include <cstdint>

#include "support/surface_pixels.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace zoruvu_test {

class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A visible pop-up window whose client area is the given screen rectangle, with the
  // messages its creation queued (its first WM_PAINT) served.
  HWND make_window(int left, int top, int width, int height);

  // Changes one field of the emulated display.
  void set_video_memory(uint64_t bytes);
  void set_accepted_depths(DWORD depths);

  HWND window_ = nullptr;
};

// The display mode DxDraw reports (or a new device when DxDraw is null).
DDSURFACEDESC display_mode();
DWORD free_video_memory();

}  // namespace zoruvu_test
