// Per-channel lighting of eight 32-bit pixels with the tables in their own order. Colour
// entries (PixelRGB32) and channel weights (ChannelWeights) are triples of u32, pixel by
// pixel, so three registers of eight words hold eight pixels' r, g, b, r, g, b, ... As
// they stand, with no shuffle. The eight destination pixels are spread to the same
// order instead (each pixel in the three words of its channels), every word is blended
// with its own channel's mask, and the words are gathered back into pixels.
//
// Whole words, not narrow lanes: per word with channel mask M, the reference's
//
//   ((((D AND M) * w) >> 8) + e) AND M        (at 64 bits)
//
// is computed at 32 bits. When M < 2^24 the result keeps only bits below 24, and those
// are bits 8 ... 31 of the product (D AND M) * w and the low bits of the sum, which the
// 32-bit multiplication and addition give exactly, whatever w and e are. Gathering back
// takes the three masks disjoint: then the three registers OR together without loss
// (word l of each holds a different channel) and each pixel picks its channels out.
// Only for files built with AVX2.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "blit/narrow_rows.h"

namespace zoruvu::avx2 {

// True when every channel mask lies below bit 24 and no two overlap.
constexpr bool whole_word_lighting_applies(const NarrowLayout& L) {
  const uint32_t r = L.r.max << L.r.shift, g = L.g.max << L.g.shift, b = L.b.max << L.b.shift;
  return ((r | g | b) >> 24) == 0 && (r & g) == 0 && (r & b) == 0 && (g & b) == 0;
}

struct TripleMasks {
  __m256i m0, m1, m2;  // channel masks of words 0-7, 8-15, 16-23
  __m256i r, g, b;
  explicit TripleMasks(const NarrowLayout& L) {
    const int R = static_cast<int>(L.r.max << L.r.shift);
    const int G = static_cast<int>(L.g.max << L.g.shift);
    const int B = static_cast<int>(L.b.max << L.b.shift);
    m0 = _mm256_setr_epi32(R, G, B, R, G, B, R, G);
    m1 = _mm256_setr_epi32(B, R, G, B, R, G, B, R);
    m2 = _mm256_setr_epi32(G, B, R, G, B, R, G, B);
    r = _mm256_set1_epi32(R);
    g = _mm256_set1_epi32(G);
    b = _mm256_set1_epi32(B);
  }
};

// ((((x AND m) * w) >> 8) + e) AND m on every word.
inline __m256i lighten_words(__m256i x, __m256i m, __m256i w, __m256i e) {
  const __m256i kept = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(x, m), w), 8);
  return _mm256_and_si256(_mm256_add_epi32(kept, e), m);
}

inline __m256i multiply_words(__m256i x, __m256i m, __m256i w) {
  return _mm256_and_si256(_mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(x, m), w), 8), m);
}

inline __m256i load_words(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

// Eight pixels from the three registers of their channel words.
inline __m256i gather_pixels(__m256i y0, __m256i y1, __m256i y2, const TripleMasks& m) {
  const __m256i s = _mm256_or_si256(_mm256_or_si256(y0, y1), y2);
  const __m256i i0 = _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5);  // (3j + c) mod 8
  const __m256i i1 = _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6);
  const __m256i i2 = _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7);
  return _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(_mm256_permutevar8x32_epi32(s, i0), m.r),
                      _mm256_and_si256(_mm256_permutevar8x32_epi32(s, i1), m.g)),
      _mm256_and_si256(_mm256_permutevar8x32_epi32(s, i2), m.b));
}

// Word k of the three registers holds the pixel whose channel it is.
struct SpreadPixels {
  __m256i x0, x1, x2;
};
inline SpreadPixels spread_pixels(__m256i d) {
  return {_mm256_permutevar8x32_epi32(d, _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2)),
          _mm256_permutevar8x32_epi32(d, _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5)),
          _mm256_permutevar8x32_epi32(d, _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7))};
}

// Black-scale of eight pixels with eight colour entries and eight weight triples.
inline __m256i black_scale_words(__m256i d, const uint32_t* colours, const uint32_t* weights,
                                 const TripleMasks& m) {
  const SpreadPixels x = spread_pixels(d);
  return gather_pixels(
      lighten_words(x.x0, m.m0, load_words(weights), load_words(colours)),
      lighten_words(x.x1, m.m1, load_words(weights + 8), load_words(colours + 8)),
      lighten_words(x.x2, m.m2, load_words(weights + 16), load_words(colours + 16)), m);
}

// Multiply of eight pixels with eight weight triples.
inline __m256i multiply_words8(__m256i d, const uint32_t* weights, const TripleMasks& m) {
  const SpreadPixels x = spread_pixels(d);
  return gather_pixels(multiply_words(x.x0, m.m0, load_words(weights)),
                       multiply_words(x.x1, m.m1, load_words(weights + 8)),
                       multiply_words(x.x2, m.m2, load_words(weights + 16)), m);
}

}  // namespace zoruvu::avx2
