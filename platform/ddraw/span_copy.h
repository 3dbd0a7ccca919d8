// Copies of one run of opaque pixels: plain byte copies of any length, picked once per
// blit for the CPU (a hand-written AVX2 loop where the CPU has it, memcpy otherwise).
#pragma once

#include <cstddef>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

using SpanCopy = void (*)(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);

void copy_span_portable(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);
// Only on CPUs with AVX2.
void copy_span_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);
bool cpu_has_avx2();

// The fastest copy this CPU runs; tests and benchmarks may cap it to the portable one.
SpanCopy chosen_span_copy();
void set_span_copy_portable_only(bool portable_only);

}  // namespace zp::ddraw
