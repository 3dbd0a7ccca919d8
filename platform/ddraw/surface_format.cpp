/*
 * Converts pixel formats between display depths, the DDPIXELFORMAT an application passes in and
 * SurfaceFormat. Both functions that produce a SurfaceFormat pick one of five constants and write
 * the output only on success, so formats they accept can be compared field by field. The reverse
 * conversion rebuilds a description from the stored masks, without any alpha channel.
 */
#include "ddraw/surface_format.h"

#include <cstring>

namespace zp::ddraw {
namespace {

constexpr SurfaceFormat kIndexed8{8, 0, 0, 0};
constexpr SurfaceFormat kRgb565{16, 0xF800, 0x07E0, 0x001F};
constexpr SurfaceFormat kRgb555{16, 0x7C00, 0x03E0, 0x001F};
constexpr SurfaceFormat kRgb888{24, 0xFF0000, 0x00FF00, 0x0000FF};
constexpr SurfaceFormat kXrgb8888{32, 0xFF0000, 0x00FF00, 0x0000FF};

bool same_masks(const DDPIXELFORMAT& ddpf, const SurfaceFormat& format) {
  return ddpf.dwRBitMask == format.red_mask && ddpf.dwGBitMask == format.green_mask &&
         ddpf.dwBBitMask == format.blue_mask;
}

}  // namespace

bool display_format(DWORD depth, const ZpDisplayConfig& config, SurfaceFormat* format) {
  switch (depth) {
    case 8: *format = kIndexed8; return true;
    case 16: *format = config.rgb555 ? kRgb555 : kRgb565; return true;
    case 24: *format = kRgb888; return true;
    case 32: *format = kXrgb8888; return true;
    default: return false;
  }
}

HRESULT format_from_ddpf(const DDPIXELFORMAT& ddpf, SurfaceFormat* format) {
  if (ddpf.dwSize != sizeof(DDPIXELFORMAT)) return DDERR_INVALIDPARAMS;
  // Tested before DDPF_RGB because a palettised description can carry both flags, as those from
  // ddpf_from_format do. A bit count of 0 is taken as 8.
  if (ddpf.dwFlags & DDPF_PALETTEINDEXED8) {
    if (ddpf.dwRGBBitCount != 8 && ddpf.dwRGBBitCount != 0) return DDERR_INVALIDPIXELFORMAT;
    *format = kIndexed8;
    return DD_OK;
  }
  if (!(ddpf.dwFlags & DDPF_RGB) || (ddpf.dwFlags & (DDPF_FOURCC | DDPF_YUV | DDPF_ZBUFFER)))
    return DDERR_INVALIDPIXELFORMAT;
  // An alpha channel is accepted only where it fills bits the colour leaves unused.
  const DWORD alpha = (ddpf.dwFlags & DDPF_ALPHAPIXELS) ? ddpf.dwRGBAlphaBitMask : 0;
  // An accepted alpha mask is checked and then dropped. The 5-5-5 colours cover 0x7FFF, which
  // leaves 0x8000 free for alpha, while 5-6-5 covers 0xFFFF and leaves nothing.
  switch (ddpf.dwRGBBitCount) {
    case 16:
      if (same_masks(ddpf, kRgb565) && alpha == 0) *format = kRgb565;
      else if (same_masks(ddpf, kRgb555) && (alpha == 0 || alpha == 0x8000)) *format = kRgb555;
      else return DDERR_INVALIDPIXELFORMAT;
      return DD_OK;
    case 24:
      if (!same_masks(ddpf, kRgb888) || alpha != 0) return DDERR_INVALIDPIXELFORMAT;
      *format = kRgb888;
      return DD_OK;
    case 32:
      if (!same_masks(ddpf, kXrgb8888) || (alpha != 0 && alpha != 0xFF000000u))
        return DDERR_INVALIDPIXELFORMAT;
      *format = kXrgb8888;
      return DD_OK;
    default:
      return DDERR_INVALIDPIXELFORMAT;
  }
}

DDPIXELFORMAT ddpf_from_format(const SurfaceFormat& format) {
  DDPIXELFORMAT ddpf;
  // Zeroing first leaves the alpha mask at 0, and the colour masks of an 8-bit format stay 0 too.
  std::memset(&ddpf, 0, sizeof(ddpf));
  ddpf.dwSize = sizeof(DDPIXELFORMAT);
  ddpf.dwFlags = format.palettised() ? (DDPF_PALETTEINDEXED8 | DDPF_RGB) : DDPF_RGB;
  ddpf.dwRGBBitCount = format.bits_per_pixel;
  ddpf.dwRBitMask = format.red_mask;
  ddpf.dwGBitMask = format.green_mask;
  ddpf.dwBBitMask = format.blue_mask;
  return ddpf;
}

}  // namespace zp::ddraw
