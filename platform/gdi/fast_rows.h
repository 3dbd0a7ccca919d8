// Direct row converters between the most common formats (8-8-8 sources into 5-6-5, 5-5-5,
// 8-8-8 and X-8-8-8 targets), with every shift known at compile time so the loops
// vectorise. They give exactly what RowDecoder followed by RowEncoder gives.
#pragma once

#include "gdi/pixel_format.h"

namespace zp::gdi {

using FastRowFn = void (*)(const BYTE* src, BYTE* dst, int count);

// A converter for these two formats, or null when there is none.
FastRowFn choose_fast_row(const PixelFormat& source, const PixelFormat& target);

}  // namespace zp::gdi
