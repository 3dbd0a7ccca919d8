// The keyed run walks built for AVX2: the same walks as the portable ones, with runs of 32
// to kShortSpanBytes bytes copied inline by 32-byte vectors (a 200-byte run of 32-bit
// pixels takes 8 loads and 8 stores instead of 16 and 16), shorter ones by the portable
// inline copy and longer ones by the AVX2 loop, inlined too. The compiler's own expansion of a
// fixed-size memcpy stays with 16-byte moves even here, hence the explicit vectors.
#include <immintrin.h>

#include "ddraw/keyed_run_rows.h"
#include "ddraw/span_copy.h"
#include "ddraw/span_copy_avx2.h"

namespace zp::ddraw {
namespace {

// Copies Vectors * 32 to 2 * Vectors * 32 bytes: Vectors vectors from the first byte and
// Vectors ending at the last, all loaded before any is stored (the spans do not overlap).
template <int Vectors>
inline void copy_vector_ends(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  __m256i head[Vectors], tail[Vectors];
  const BYTE* const src_tail = src + bytes - Vectors * 32;
  BYTE* const dst_tail = dst + bytes - Vectors * 32;
  for (int i = 0; i < Vectors; ++i) {
    head[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 32));
    tail[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_tail + i * 32));
  }
  for (int i = 0; i < Vectors; ++i) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 32), head[i]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst_tail + i * 32), tail[i]);
  }
}

static_assert(kShortSpanBytes == 256, "the vector copies below cover up to 256 bytes");

struct Avx2RunCopy {
  static void copy(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
    if (bytes > kShortSpanBytes) avx2::copy_span(dst, src, bytes);
    else if (bytes >= 128) copy_vector_ends<4>(dst, src, bytes);
    else if (bytes >= 64) copy_vector_ends<2>(dst, src, bytes);
    else if (bytes >= 32) copy_vector_ends<1>(dst, src, bytes);
    else copy_short_span(dst, src, bytes);
  }
};

}  // namespace

KeyedRunRows keyed_run_rows_avx2(int bytes_per_pixel, bool whole_rows) {
  return kKeyedRunRows<Avx2RunCopy>[whole_rows ? 1 : 0][bytes_per_pixel - 1];
}

void copy_run_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  Avx2RunCopy::copy(dst, src, bytes);
}

}  // namespace zp::ddraw
