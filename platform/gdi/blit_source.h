// The format a blit reads its source in: the source DC's own, except that a monochrome
// device-dependent bitmap has no colours of its own, and GDI draws its 0 bits in the
// destination's text colour and its 1 bits in its background colour.
#pragma once

#include "gdi/device_context.h"

namespace zp::gdi {

inline bool is_monochrome_ddb(const DeviceContext& dc) {
  return dc.bitmap && !dc.bitmap->dib_section && dc.memory.bits_per_pixel == 1;
}

// `mono_colours` holds the two colours when the source is such a bitmap; it must live as
// long as the format is used.
inline PixelFormat source_format(const DeviceContext& src, const DeviceContext& dest,
                                 uint32_t (&mono_colours)[2]) {
  PixelFormat format = src.format();
  if (is_monochrome_ddb(src) && !is_monochrome_ddb(dest)) {
    mono_colours[0] = dest.drawn_rgb(dest.text_colour);
    mono_colours[1] = dest.drawn_rgb(dest.background_colour);
    format.palette = mono_colours;
    format.palette_size = 2;
  }
  return format;
}

}  // namespace zp::gdi
