// Masked span kernels of the effect blits with AVX2: one call draws a span of several
// runs of one row (run_spans.h). Each block of pixels takes the entries of its opaque
// pixels from the packed tables, spreads them to their lanes with a shuffle chosen by the
// block's mask bits, blends every lane as the narrow row kernels do and keeps the
// destination's pixel in every lane whose bit is clear. The results are those of the
// narrow row kernels run over each run of the span, to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "blit/narrow_rows.h"
#include "blit/run_spans.h"

namespace zoruvu {

// Instantiated for (2, PixelRGB16) and (4, PixelRGB32). `readable` counts the entries of
// each table, from the span's first on, that may be read (see walk_marked_spans).
template <int Bytes, class Entry>
void translucent_span_avx2(std::byte* dst, const Entry* colours, int n, const SpanMask& mask,
                           uint64_t readable, const NarrowLayout& L, uint32_t t);
template <int Bytes, class Entry>
void crystal_span_avx2(std::byte* dst, const Entry* colours, const uint32_t* weights, int n,
                       const SpanMask& mask, uint64_t readable, const NarrowLayout& L);
template <int Bytes, class Entry>
void black_scale_span_avx2(std::byte* dst, const Entry* colours, const ChannelWeights* weights,
                           int n, const SpanMask& mask, uint64_t readable,
                           const NarrowLayout& L);
template <int Bytes>
void multiply_span_avx2(std::byte* dst, const ChannelWeights* weights, int n,
                        const SpanMask& mask, uint64_t readable, const NarrowLayout& L);

template <int Bytes, class Entry>
constexpr bool has_avx2_spans() {
  return (Bytes == 2 && std::is_same_v<Entry, PixelRGB16>) ||
         (Bytes == 4 && std::is_same_v<Entry, PixelRGB32>);
}

}  // namespace zoruvu
