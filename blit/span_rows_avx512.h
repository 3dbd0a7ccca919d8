// Masked span kernels of the effect blits with AVX-512 (see span_rows_avx2.h for what a span
// kernel does): sixteen 32-bit pixels a block. A block's opaque pixels take the next entries
// of the table in order, moved to their lanes by one expand; a masked load and a masked
// store touch the opaque pixels alone, and masked loads read the entries the block needs
// and no more, so no copy is made at the ends of the row or the table. The results are
// those of the narrow row kernels run over each run of the span, to the bit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blit/narrow_rows.h"
#include "blit/run_spans.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// Only on processors with AVX-512 (effect_avx512_enabled).
void translucent_span32_avx512(std::byte* dst, const PixelRGB32* colours, int n,
                               const SpanMask& mask, const NarrowLayout& L, uint32_t t);

}  // namespace zoruvu
