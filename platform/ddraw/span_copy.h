// Copies of one run of opaque pixels: plain byte copies of any length. The keyed walks
// inline the short and long copies below (portable) or their AVX2 twins, so that a walk
// makes no calls; chosen_span_copy tells which of the two a blit takes on this CPU, and
// the out-of-line copies are the reference the tests hold the inline ones to.
#pragma once

#include <cstddef>
#include <cstring>

#include "kernel/processor_features.h"
#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw {

using SpanCopy = void (*)(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);

void copy_span_portable(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);
// Only on CPUs with AVX2.
void copy_span_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes);

// Runs up to this many bytes are copied by copy_short_span, longer ones by copy_long_span.
constexpr size_t kShortSpanBytes = 256;

// The two copies of `Width` bytes that cover Width to 2 * Width bytes: one from the first
// byte, one ending at the last; the two may overlap each other.
template <size_t Width>
[[gnu::always_inline]] inline void copy_both_ends(BYTE* __restrict dst, const BYTE* __restrict src,
                                                  size_t bytes) {
  std::memcpy(dst, src, Width);
  std::memcpy(dst + bytes - Width, src + bytes - Width, Width);
}

// Copies 0 to kShortSpanBytes bytes (the two spans must not overlap) with the two copies of
// the widest power of two that fits. Always inlined: the walks built for AVX2 inline it
// too, and an out-of-line copy of theirs must never stand in for the portable one.
[[gnu::always_inline]] inline void copy_short_span(BYTE* __restrict dst,
                                                   const BYTE* __restrict src, size_t bytes) {
  if (bytes >= 128) copy_both_ends<128>(dst, src, bytes);
  else if (bytes >= 64) copy_both_ends<64>(dst, src, bytes);
  else if (bytes >= 32) copy_both_ends<32>(dst, src, bytes);
  else if (bytes >= 16) copy_both_ends<16>(dst, src, bytes);
  else if (bytes >= 8) copy_both_ends<8>(dst, src, bytes);
  else if (bytes >= 4) copy_both_ends<4>(dst, src, bytes);
  else if (bytes >= 2) copy_both_ends<2>(dst, src, bytes);
  else if (bytes == 1) dst[0] = src[0];
}

// Copies more than 128 bytes (the two spans must not overlap) inline: 128-byte blocks, the
// last one ending at the last byte.
[[gnu::always_inline]] inline void copy_long_span(BYTE* __restrict dst, const BYTE* __restrict src,
                                                  size_t bytes) {
  for (size_t i = 0; i + 128 < bytes; i += 128) std::memcpy(dst + i, src + i, 128);
  std::memcpy(dst + bytes - 128, src + bytes - 128, 128);
}

// The fastest copy this CPU runs; tests and benchmarks may cap it (and the row fills of
// span_fill.h) to the portable one.
SpanCopy chosen_span_copy();
void set_span_copy_portable_only(bool portable_only);

}  // namespace zp::ddraw
