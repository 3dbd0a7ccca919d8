// Whether the effect blits use the AVX2 copies of their narrow row kernels.
#include "blit/cpu_features.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/narrow_rows_avx512.h"

namespace zoruvu {

bool processor_has_avx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // The static is initialised on the first call only, so later calls reuse the cached answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool processor_has_avx512() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  // Every listed feature must be present: the 16-bit lane operations need avx512bw, for example,
  // and the rotation kernel's _bzhi_u32 needs bmi2.
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("bmi2");
  return has;
#else
  return false;
#endif
}

namespace {

bool forced_portable = false;
bool forced_avx2 = false;

}  // namespace

// Going through effect_avx2_enabled makes forced_portable switch off AVX-512 too, while
// forced_avx2 alone leaves the AVX2 answer unchanged.
bool effect_avx512_enabled() { return !forced_avx2 && effect_avx2_enabled() && processor_has_avx512(); }

void force_avx2_effect_rows(bool avx2) { forced_avx2 = avx2; }

bool effect_avx2_enabled() { return !forced_portable && processor_has_avx2(); }

void force_portable_effect_rows(bool portable) { forced_portable = portable; }

}  // namespace zoruvu
