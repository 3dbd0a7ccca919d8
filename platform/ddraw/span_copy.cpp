#include "ddraw/span_copy.h"

#include <atomic>
#include <cstring>

namespace zp::ddraw {
namespace {

std::atomic<bool> g_portable_only{false};

}  // namespace

void copy_span_portable(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  std::memcpy(dst, src, bytes);
}

bool cpu_has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

bool cpu_has_avx512() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("bmi2");
  return has;
}

SpanCopy chosen_span_copy() {
  if (!g_portable_only.load(std::memory_order_relaxed) && cpu_has_avx2()) return copy_span_avx2;
  return copy_span_portable;
}

void set_span_copy_portable_only(bool portable_only) {
  g_portable_only.store(portable_only, std::memory_order_relaxed);
}

}  // namespace zp::ddraw
