// Copies of one run of opaque pixels: plain byte copies of any length, picked once per
// blit for the CPU (a hand-written AVX2 loop where the CPU has it, memcpy otherwise).
#pragma once

#include <cstddef>
#include <cstring>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

using SpanCopy = void (*)(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);

void copy_span_portable(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);
// Only on CPUs with AVX2.
void copy_span_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);
bool cpu_has_avx2();

// Runs up to this many bytes are copied inline by copy_short_span: the call and the length
// dispatch of a general copy cost more than their few bytes.
constexpr size_t kShortSpanBytes = 256;

// Copies 1 to kShortSpanBytes bytes (the two spans must not overlap) with two copies of the
// widest size that fits, the second ending at the last byte; the two may overlap each
// other, and both write the source's bytes.
inline void copy_short_span(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  auto pair = [&]<size_t Width>() {
    std::memcpy(dst, src, Width);
    std::memcpy(dst + bytes - Width, src + bytes - Width, Width);
  };
  if (bytes >= 128) {
    pair.template operator()<128>();
  } else if (bytes >= 64) {
    pair.template operator()<64>();
  } else if (bytes >= 32) {
    pair.template operator()<32>();
  } else if (bytes >= 16) {
    pair.template operator()<16>();
  } else if (bytes >= 8) {
    pair.template operator()<8>();
  } else if (bytes >= 4) {
    pair.template operator()<4>();
  } else if (bytes >= 2) {
    pair.template operator()<2>();
  } else if (bytes == 1) {
    dst[0] = src[0];
  }
}

// The fastest copy this CPU runs; tests and benchmarks may cap it to the portable one.
SpanCopy chosen_span_copy();
void set_span_copy_portable_only(bool portable_only);

}  // namespace zp::ddraw
