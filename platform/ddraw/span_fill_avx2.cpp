// Row fills by 32-byte stores. The pattern repeats every pixel and every store starts a
// whole number of pixels from the row's start, so the last store, which ends at the row's
// last byte and may overlap the one before, writes the same bytes as a pixel loop.
#include <immintrin.h>

#include <cstring>

#include "ddraw/span_fill.h"

namespace zp::ddraw {
namespace {

// Rows narrower than one store, pixel by pixel. Its own loop, not the inline fill_row of
// pixel_rows.h: an instance built here with AVX2 could be linked in place of the portable one.
template <class Word>
void fill_pixels(BYTE* dst, int n, Word value) {
  for (int i = 0; i < n; ++i) std::memcpy(dst + i * sizeof(Word), &value, sizeof(Word));
}

void fill_bytes(BYTE* dst, size_t bytes, __m256i pattern) {
  size_t i = 0;
  for (; i + 128 <= bytes; i += 128) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 32), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 64), pattern);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 96), pattern);
  }
  for (; i + 32 <= bytes; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), pattern);
  if (i < bytes) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + bytes - 32), pattern);
}

}  // namespace

void fill_row_avx2_16(BYTE* dst, int n, DWORD value) {
  if (n < 16) return fill_pixels(dst, n, static_cast<uint16_t>(value));
  fill_bytes(dst, static_cast<size_t>(n) * 2, _mm256_set1_epi16(static_cast<short>(value)));
}

void fill_row_avx2_32(BYTE* dst, int n, DWORD value) {
  if (n < 8) return fill_pixels(dst, n, static_cast<uint32_t>(value));
  fill_bytes(dst, static_cast<size_t>(n) * 4, _mm256_set1_epi32(static_cast<int>(value)));
}

}  // namespace zp::ddraw
