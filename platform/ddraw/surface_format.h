// Pixel formats of DirectDraw surfaces: what the display uses and what DDSD_PIXELFORMAT may
// ask for. 16 bits are 5-6-5 or 5-5-5, 24 and 32 bits are 8-8-8 (32 with an unused top
// byte), 8 bits are palette indices.
#pragma once

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"

namespace zp::ddraw {

struct SurfaceFormat {
  DWORD bits_per_pixel = 0;  // 8, 16, 24 or 32
  DWORD red_mask = 0;        // zero at 8 bits per pixel
  DWORD green_mask = 0;
  DWORD blue_mask = 0;

  bool palettised() const { return bits_per_pixel == 8; }
  int bytes_per_pixel() const { return static_cast<int>(bits_per_pixel / 8); }
  // The bits that make a pixel's colour: colour keys compare these only, so the unused top
  // byte of 32-bit pixels and the top bit of 5-5-5 pixels never matter.
  DWORD colour_mask() const { return palettised() ? 0xFFu : red_mask | green_mask | blue_mask; }

  bool operator==(const SurfaceFormat&) const = default;
};

// The format of a display mode of `depth` bits per pixel on the configured machine (16-bit
// modes are 5-5-5 when the configuration says so). False for depths no display has.
bool display_format(DWORD depth, const ZpDisplayConfig& config, SurfaceFormat* format);

// The format a DDPIXELFORMAT asks for, or DDERR_INVALIDPIXELFORMAT when it is not one of the
// supported ones (DDERR_INVALIDPARAMS when its size is wrong).
HRESULT format_from_ddpf(const DDPIXELFORMAT& ddpf, SurfaceFormat* format);

DDPIXELFORMAT ddpf_from_format(const SurfaceFormat& format);

}  // namespace zp::ddraw
