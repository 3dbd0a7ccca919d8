/*
 * Blends a masked span block by block, the last one narrower, with each block taking as many table
 * entries as it has mask bits. Blocks with entries outside the layout's masks go to the reference
 * routine instead of the vector blend.
 */
#include "blit/span_rows_avx512.h"

#include "core/avx512_intrinsics.h"

#include "blit/narrow_lanes_avx512.h"

namespace zoruvu {

void translucent_span32_avx512(std::byte* dst, const PixelRGB32* colours, int n,
                               const SpanMask& mask, const NarrowLayout& L, uint32_t t) {
  const avx512::Translucent32 mix(L, t);
  const PixelRGB32* e = colours;
  for (int i = 0; i < n; i += avx512::kStep32) {
    const int width = n - i < avx512::kStep32 ? n - i : avx512::kStep32;
    const uint32_t bits = span_bits(mask, i, width);
    // The entry pointer stays put here, as a block without opaque pixels owns no entries.
    if (!bits) continue;
    const __mmask16 m = static_cast<__mmask16>(bits);
    const int count = __builtin_popcount(bits);
    std::byte* const at = dst + 4 * i;
    const avx512::Entries32 entries = mix.entries(e, count);
    if (mix.outside_masks(entries)) {
      translucent_lanes_reference<4>(at, e, m, L, t);
    } else {
      const __m512i d = _mm512_maskz_loadu_epi32(m, at);
      _mm512_mask_storeu_epi32(at, m, mix.blend_spread(d, entries, m));
    }
    e += count;
  }
}

}  // namespace zoruvu
