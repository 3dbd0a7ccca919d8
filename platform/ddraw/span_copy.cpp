/*
 * Picks portable or AVX2 row kernels at each call, from one shared flag and the CPU's features.
 */
#include "ddraw/span_copy.h"
#include "ddraw/pixel_rows.h"
#include "ddraw/span_fill.h"

#include <atomic>
#include <cstring>

namespace zp::ddraw {
namespace {

std::atomic<bool> g_portable_only{false};

}  // namespace

void copy_span_portable(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  std::memcpy(dst, src, bytes);
}

// The keyed walks compare the returned pointer with these two functions to pick their own path, so
// its identity matters.
SpanCopy chosen_span_copy() {
  if (!g_portable_only.load(std::memory_order_relaxed) && cpu_has_avx2()) return copy_span_avx2;
  return copy_span_portable;
}

FillRow chosen_fill_row(int bytes_per_pixel) {
  const bool vectors = !g_portable_only.load(std::memory_order_relaxed) && cpu_has_avx2();
  switch (bytes_per_pixel) {
    case 1: return fill_row<1>;
    case 2: return vectors ? fill_row_avx2_16 : fill_row<2>;
    case 3: return fill_row<3>;
    // Any size other than 1 to 3 lands here and gets a 4-byte fill.
    default: return vectors ? fill_row_avx2_32 : fill_row<4>;
  }
}

void set_span_copy_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::ddraw
