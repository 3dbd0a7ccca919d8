#include "ole/png_rows.h"

#include <atomic>

namespace zp::ole {
namespace {
std::atomic<bool> g_portable_only{false};
}

void rgb_row(const BYTE* __restrict rgb, uint32_t* __restrict words, int count) {
  for (int i = 0; i < count; ++i) words[i] = rgb_word(rgb + 3 * i);
}

RgbRowFn choose_rgb_row() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && !g_portable_only.load(std::memory_order_relaxed) ? rgb_row_avx2() : rgb_row;
}

void set_rgb_rows_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::ole
