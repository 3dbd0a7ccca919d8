// The AVX2 run copy as an inline function, for files built for AVX2 only (span_copy_avx2.cpp
// and the AVX2 keyed walks, which inline it so that a long run costs no call).
//
// Runs of a keyed sprite are a few hundred bytes long and start anywhere; the stores are
// aligned to 32 bytes of the destination, four vectors at a time, and the unaligned first
// and last vectors are written last, so any length from 32 bytes up is covered without a
// byte loop. Shorter runs go to memcpy.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "zoruvu_platform/wintypes.h"

namespace zp::ddraw::avx2 {

inline void copy_span(BYTE* __restrict dst, const BYTE* __restrict src, size_t bytes) {
  if (bytes < 32) {
    std::memcpy(dst, src, bytes);
    return;
  }
  const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
  const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + bytes - 32));
  size_t i = 32 - (reinterpret_cast<uintptr_t>(dst) & 31);
  for (; i + 128 <= bytes; i += 128) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 32));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 64));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i + 96));
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i), a);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 32), b);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 64), c);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i + 96), d);
  }
  for (; i + 32 <= bytes; i += 32) {
    _mm256_store_si256(reinterpret_cast<__m256i*>(dst + i),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), head);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + bytes - 32), tail);
}

}  // namespace zp::ddraw::avx2
