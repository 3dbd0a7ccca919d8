// Direct row converters between the most common formats (8-8-8 sources into 5-6-5, 5-5-5,
// 8-8-8 and X-8-8-8 targets), with every shift known at compile time so the loops
// vectorise. They give exactly what RowDecoder followed by RowEncoder gives.
#pragma once

#include "gdi/pixel_format.h"

namespace zp::gdi {

using FastRowFn = void (*)(const BYTE* src, BYTE* dst, int count);

// A converter for these two formats, or null when there is none. X-8-8-8 rows into 5-6-5,
// 5-5-5 and X-8-8-8 take the AVX2 converters where the CPU has them.
FastRowFn choose_fast_row(const PixelFormat& source, const PixelFormat& target);

// Tests: keep to the portable converters (true) or choose by the CPU again (false).
void set_fast_rows_portable_only(bool portable_only);

// Only on CPUs with AVX2 (fast_rows_avx2.cpp).
FastRowFn xrgb32_to_32_avx2();
FastRowFn xrgb32_to_565_avx2();
FastRowFn xrgb32_to_555_avx2();

}  // namespace zp::gdi
