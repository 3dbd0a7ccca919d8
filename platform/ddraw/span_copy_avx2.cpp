// The AVX2 run copy, out of line for the span copy choice (span_copy.h).
#include "ddraw/span_copy.h"
#include "ddraw/span_copy_avx2.h"

namespace zp::ddraw {

void copy_span_avx2(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  avx2::copy_span(dst, src, bytes);
}

}  // namespace zp::ddraw
