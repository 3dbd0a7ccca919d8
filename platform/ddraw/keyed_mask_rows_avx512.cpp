// The masked walk of keyed_mask_rows.h with AVX-512BW: a masked load and a masked store a
// row, of 32 bytes where the rows fit (a masked 64-byte store costs more on some cores).
// Masked-off bytes are not accessed, so a row that ends at the end of its memory reads
// nothing past it.
#include <immintrin.h>

#include "ddraw/keyed_mask_rows.h"

namespace zp::ddraw {
namespace {

// The walk's fields in locals: the stores may write anywhere as far as the compiler knows.
template <bool Wide>
void copy_rows(const MaskWalk& w) {
  BYTE* dst = w.dst;
  const BYTE* src = w.src;
  const ptrdiff_t dst_pitch = w.dst_pitch, src_pitch = w.src_pitch;
  const uint64_t* const masks = w.masks;
  const unsigned shift = w.shift;
  const uint64_t keep = w.keep;
  const LONG height = w.height;
  for (LONG y = 0; y < height; ++y, dst += dst_pitch, src += src_pitch) {
    const uint64_t bits = (masks[y] >> shift) & keep;
    if constexpr (Wide) {
      const __mmask64 mask = _cvtu64_mask64(bits);
      _mm512_mask_storeu_epi8(dst, mask, _mm512_maskz_loadu_epi8(mask, src));
    } else {
      const __mmask32 mask = _cvtu32_mask32(static_cast<uint32_t>(bits));
      _mm256_mask_storeu_epi8(dst, mask, _mm256_maskz_loadu_epi8(mask, src));
    }
  }
}

}  // namespace

void copy_masked_rows_avx512(const MaskWalk& w) {
  if (w.keep >> 32) copy_rows<true>(w);
  else copy_rows<false>(w);
}

}  // namespace zp::ddraw
