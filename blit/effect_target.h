// The common frame of the effect blits: the locked destination, the format traits its
// pixels are blended with, and the form of the picture's colour table. The kernel is
// chosen here, once per call.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "blit/narrow_rows.h"
#include "edging/edge_blend.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// The whole-picture forms blend 16-bit destinations with fixed masks chosen by the
// destination's green mask; the _rc forms, and every 24 and 32-bit path, with the
// destination's own masks.
enum class MaskChoice { kFixedAt16, kDestination };

struct PictureFormat {
  uint32_t bits = 0;
  uint32_t red = 0, green = 0, blue = 0;
};

inline PictureFormat picture_format(IDirectDrawSurface* surface) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  if (!surface || surface->GetPixelFormat(&format) != DD_OK) return {};
  return {format.dwRGBBitCount, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
}

// The narrow kernels apply when the colour entries were made under the very masks the
// destination is blended with (see narrow_rows.h).
template <class Fmt>
bool use_narrow_rows(const Fmt& f, const PictureFormat& picture, NarrowLayout* layout) {
  return narrow_rows_apply(f.red_mask, f.green_mask, f.blue_mask, picture.red, picture.green,
                           picture.blue, layout);
}

template <class Fmt>
EdgeMasks edge_masks_of(const Fmt& f) {
  return EdgeMasks{f.red_mask, f.green_mask, f.blue_mask};
}

// Calls fn(fmt, entry) with the destination's format traits and a null pointer of the
// colour entry type: PixelRGB16 for a 16-bit picture, PixelRGB32 for a 24 or 32-bit one.
// The entry type follows the picture, so a table is never read with the wrong entry size
// even when the destination's format differs. Other bit counts draw nothing.
template <class Fn>
void with_effect_kernel(const LockedSurface& dst, MaskChoice masks, uint32_t picture_bits,
                        Fn&& fn) {
  auto with_entry = [&](const auto& fmt) {
    if (picture_bits == 16) {
      fn(fmt, static_cast<const PixelRGB16*>(nullptr));
    } else if (picture_bits == 24 || picture_bits == 32) {
      fn(fmt, static_cast<const PixelRGB32*>(nullptr));
    }
  };
  const uint32_t r = dst.red_mask(), g = dst.green_mask(), b = dst.blue_mask();
  switch (dst.bits_per_pixel()) {
    case 16:
      if (masks == MaskChoice::kDestination) {
        with_entry(SurfaceFormat<2>(r, g, b));
      } else if (is_rgb565(g)) {
        with_entry(Rgb565{});
      } else {
        with_entry(Rgb555{});
      }
      break;
    case 24: with_entry(SurfaceFormat<3>(r, g, b)); break;
    case 32: with_entry(SurfaceFormat<4>(r, g, b)); break;
    default: break;
  }
}

template <class Fmt>
std::byte* pixel_address(const LockedSurface& dst, int64_t x, int64_t y) {
  return dst.row(static_cast<int32_t>(y)) + x * Fmt::kBytes;
}

}  // namespace zoruvu
