// The narrow row kernels with AVX2: eight pixels at a time, the per-pixel colour and
// weight entries split into one register per channel by shuffles. Each kernel does the
// arithmetic of its portable twin in narrow_rows.h, lane by lane (every intermediate
// below 2^16, so 16-bit multiplications are exact), and leaves the last n mod 8 pixels to
// that twin. 3-byte pixels use the compiler's vectorisation of the portable form.
#include "blit/narrow_rows_avx2.h"

#include <immintrin.h>

#include <array>
#include <cstring>
#include <tuple>

#include "blit/entry_shuffles_avx2.h"

namespace zoruvu {
namespace {

using avx2::Channels16;
using avx2::Channels32;

// Runs body(pixels, tables...) on eight pixels at a time. The last n mod 8 pixels and
// their table entries are copied into local blocks of eight (the rest zero), processed
// there and copied back, so no byte outside the row or the tables is touched.
template <int Bytes, int N = 8, class Body, class... Tables>
void run_eights(std::byte* dst, int n, Body&& body, const Tables*... tables) {
  int i = 0;
  for (; i + N <= n; i += N) body(dst + Bytes * i, (tables + i)...);
  const int k = n - i;
  if (k == 0) return;
  alignas(32) std::byte pixels[N * Bytes] = {};
  std::memcpy(pixels, dst + Bytes * i, static_cast<size_t>(k) * Bytes);
  std::tuple<std::array<Tables, N>...> copies{};
  std::apply(
      [&](auto&... copy) {
        size_t t = 0;
        const void* sources[] = {static_cast<const void*>(tables + i)...};
        ((std::memcpy(copy.data(), sources[t++], sizeof(copy[0]) * k)), ...);
        body(pixels, copy.data()...);
      },
      copies);
  std::memcpy(dst + Bytes * i, pixels, static_cast<size_t>(k) * Bytes);
}

// ---- 16-bit pixels: eight u16 lanes ----

struct Layout16 {
  __m128i shift_r, shift_g, shift_b;
  __m128i max_r, max_g, max_b;
  explicit Layout16(const NarrowLayout& L)
      : shift_r(_mm_cvtsi32_si128(static_cast<int>(L.r.shift))),
        shift_g(_mm_cvtsi32_si128(static_cast<int>(L.g.shift))),
        shift_b(_mm_cvtsi32_si128(static_cast<int>(L.b.shift))),
        max_r(_mm_set1_epi16(static_cast<short>(L.r.max))),
        max_g(_mm_set1_epi16(static_cast<short>(L.g.max))),
        max_b(_mm_set1_epi16(static_cast<short>(L.b.max))) {}
};

inline __m128i down16(__m128i v, __m128i shift, __m128i max) {
  return _mm_and_si128(_mm_srl_epi16(v, shift), max);
}

// (S >> 8) << shift with S = d * T + e' * P.
inline __m128i mix16(__m128i d, __m128i e, __m128i shift, __m128i max, __m128i t, __m128i p) {
  const __m128i s = _mm_add_epi16(_mm_mullo_epi16(down16(d, shift, max), t),
                                  _mm_mullo_epi16(_mm_srl_epi16(e, shift), p));
  return _mm_sll_epi16(_mm_srli_epi16(s, 8), shift);
}

// ((((d * w) >> 8) + e') AND max) << shift.
inline __m128i lighten16(__m128i d, __m128i w, __m128i e, __m128i shift, __m128i max) {
  const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(down16(d, shift, max), w), 8);
  return _mm_sll_epi16(_mm_and_si128(_mm_add_epi16(kept, _mm_srl_epi16(e, shift)), max), shift);
}

inline __m128i multiply16(__m128i d, __m128i w, __m128i shift, __m128i max) {
  return _mm_sll_epi16(_mm_srli_epi16(_mm_mullo_epi16(down16(d, shift, max), w), 8), shift);
}

// Eight u32 weights (each at most 256) as u16 lanes.
inline __m128i narrow_weights(const uint32_t* w) {
  return _mm_packus_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(w)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + 4)));
}
inline __m128i narrow_weights(__m256i w) {
  return _mm_packus_epi32(_mm256_castsi256_si128(w), _mm256_extracti128_si256(w, 1));
}

inline __m128i load16(const std::byte* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16(std::byte* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// ---- 32-bit pixels: eight u32 lanes, values in their low 16 bits ----

struct Layout32 {
  __m128i shift_r, shift_g, shift_b;
  __m256i max_r, max_g, max_b;
  explicit Layout32(const NarrowLayout& L)
      : shift_r(_mm_cvtsi32_si128(static_cast<int>(L.r.shift))),
        shift_g(_mm_cvtsi32_si128(static_cast<int>(L.g.shift))),
        shift_b(_mm_cvtsi32_si128(static_cast<int>(L.b.shift))),
        max_r(_mm256_set1_epi32(static_cast<int>(L.r.max))),
        max_g(_mm256_set1_epi32(static_cast<int>(L.g.max))),
        max_b(_mm256_set1_epi32(static_cast<int>(L.b.max))) {}
};

inline __m256i down32(__m256i v, __m128i shift, __m256i max) {
  return _mm256_and_si256(_mm256_srl_epi32(v, shift), max);
}

// The products stay below 2^16 and the high half of every lane is 0 on both sides, so the
// 16-bit multiplication is the 32-bit one.
inline __m256i mix32(__m256i d, __m256i e, __m128i shift, __m256i max, __m256i t, __m256i p) {
  const __m256i s = _mm256_add_epi32(_mm256_mullo_epi16(down32(d, shift, max), t),
                                     _mm256_mullo_epi16(_mm256_srl_epi32(e, shift), p));
  return _mm256_sll_epi32(_mm256_srli_epi32(s, 8), shift);
}

inline __m256i lighten32(__m256i d, __m256i w, __m256i e, __m128i shift, __m256i max) {
  const __m256i kept = _mm256_srli_epi32(_mm256_mullo_epi16(down32(d, shift, max), w), 8);
  return _mm256_sll_epi32(
      _mm256_and_si256(_mm256_add_epi32(kept, _mm256_srl_epi32(e, shift)), max), shift);
}

inline __m256i multiply32(__m256i d, __m256i w, __m128i shift, __m256i max) {
  return _mm256_sll_epi32(_mm256_srli_epi32(_mm256_mullo_epi16(down32(d, shift, max), w), 8),
                          shift);
}

inline __m256i load32(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
inline void store32(std::byte* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
inline const uint32_t* words(const void* p) { return static_cast<const uint32_t*>(p); }

// ---- Translucent ----

// Sixteen u16 lanes: (S >> 8) << shift with S = d * T + e' * P.
inline __m256i mix16x2(__m256i d, __m256i e, __m128i shift, __m256i max, __m256i t, __m256i p) {
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi16(d, shift), max);
  const __m256i s = _mm256_add_epi16(_mm256_mullo_epi16(dc, t),
                                     _mm256_mullo_epi16(_mm256_srl_epi16(e, shift), p));
  return _mm256_sll_epi16(_mm256_srli_epi16(s, 8), shift);
}

// Sixteen u16 lanes: ((((d * w) >> 8) + e') AND max) << shift, and the same without e'.
inline __m256i lighten16x2(__m256i d, __m256i w, __m256i e, __m128i shift, __m256i max) {
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi16(d, shift), max);
  const __m256i kept = _mm256_srli_epi16(_mm256_mullo_epi16(dc, w), 8);
  return _mm256_sll_epi16(
      _mm256_and_si256(_mm256_add_epi16(kept, _mm256_srl_epi16(e, shift)), max), shift);
}

inline __m256i multiply16x2(__m256i d, __m256i w, __m128i shift, __m256i max) {
  const __m256i dc = _mm256_and_si256(_mm256_srl_epi16(d, shift), max);
  return _mm256_sll_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(dc, w), 8), shift);
}

// Sixteen u32 weights (each at most 256), given as two registers of eight, as u16 lanes
// in pixel order.
inline __m256i narrow_weights16(__m256i first, __m256i second) {
  return _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
}

struct Masks16x2 {
  __m256i r, g, b;
  explicit Masks16x2(const NarrowLayout& L)
      : r(_mm256_set1_epi16(static_cast<short>(L.r.max))),
        g(_mm256_set1_epi16(static_cast<short>(L.g.max))),
        b(_mm256_set1_epi16(static_cast<short>(L.b.max))) {}
};

void translucent_16(std::byte* dst, const PixelRGB16* e, int n, const NarrowLayout& L,
                    uint32_t t) {
  const Layout16 l(L);
  const __m256i T = _mm256_set1_epi16(static_cast<short>(t));
  const __m256i P = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i max_r = _mm256_set1_epi16(static_cast<short>(L.r.max));
  const __m256i max_g = _mm256_set1_epi16(static_cast<short>(L.g.max));
  const __m256i max_b = _mm256_set1_epi16(static_cast<short>(L.b.max));
  run_eights<2, 16>(dst, n, [&](std::byte* p, const PixelRGB16* ei) {
    const __m256i d = load32(p);
    const avx2::Channels16x2 c = avx2::load_entries16(ei);
    store32(p, _mm256_or_si256(_mm256_or_si256(mix16x2(d, c.r, l.shift_r, max_r, T, P),
                                               mix16x2(d, c.g, l.shift_g, max_g, T, P)),
                               mix16x2(d, c.b, l.shift_b, max_b, T, P)));
  }, e);
}

constexpr bool is_rgb888(const NarrowLayout& L) {
  return L.r.shift == 16 && L.r.max == 0xFF && L.g.shift == 8 && L.g.max == 0xFF &&
         L.b.shift == 0 && L.b.max == 0xFF;
}

// 8-8-8 channels are whole bytes: each channel is (d * T + e * P) >> 8 on the byte, the
// fourth byte (outside the masks) becomes 0.
void translucent_rgb888(std::byte* dst, const PixelRGB32* e, int n, uint32_t t) {
  const __m256i T = _mm256_set1_epi16(static_cast<short>(t));
  const __m256i P = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei) {
    const __m256i d = load32(p);
    const __m256i s = avx2::load_rgb888_pixels(ei);
    auto mix = [&](__m256i dd, __m256i ss) {
      return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dd, T), _mm256_mullo_epi16(ss, P)), 8);
    };
    const __m256i lo = mix(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
    const __m256i hi = mix(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
    store32(p, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
  }, e);
}

void translucent_32(std::byte* dst, const PixelRGB32* e, int n, const NarrowLayout& L,
                    uint32_t t) {
  if (is_rgb888(L)) return translucent_rgb888(dst, e, n, t);
  const Layout32 l(L);
  const __m256i T = _mm256_set1_epi32(static_cast<int>(t));
  const __m256i P = _mm256_set1_epi32(static_cast<int>(256 - t));
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei) {
    const __m256i d = load32(p);
    const Channels32 c = avx2::load_triples(words(ei));
    store32(p, _mm256_or_si256(_mm256_or_si256(mix32(d, c.r, l.shift_r, l.max_r, T, P),
                                               mix32(d, c.g, l.shift_g, l.max_g, T, P)),
                               mix32(d, c.b, l.shift_b, l.max_b, T, P)));
  }, e);
}

// ---- Crystal and black-scale ----

void crystal_16(std::byte* dst, const PixelRGB16* e, const uint32_t* w, int n,
                const NarrowLayout& L) {
  const Layout16 l(L);
  const Masks16x2 m(L);
  run_eights<2, 16>(dst, n, [&](std::byte* p, const PixelRGB16* ei, const uint32_t* wi) {
    const __m256i d = load32(p);
    const avx2::Channels16x2 c = avx2::load_entries16(ei);
    const __m256i wt = narrow_weights16(load32(wi), load32(wi + 8));
    store32(p, _mm256_or_si256(_mm256_or_si256(lighten16x2(d, wt, c.r, l.shift_r, m.r),
                                               lighten16x2(d, wt, c.g, l.shift_g, m.g)),
                               lighten16x2(d, wt, c.b, l.shift_b, m.b)));
  }, e, w);
}

void crystal_32(std::byte* dst, const PixelRGB32* e, const uint32_t* w, int n,
                const NarrowLayout& L) {
  const Layout32 l(L);
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei, const uint32_t* wi) {
    const __m256i d = load32(p);
    const Channels32 c = avx2::load_triples(words(ei));
    const __m256i wt = load32(wi);
    store32(p, _mm256_or_si256(_mm256_or_si256(lighten32(d, wt, c.r, l.shift_r, l.max_r),
                                               lighten32(d, wt, c.g, l.shift_g, l.max_g)),
                               lighten32(d, wt, c.b, l.shift_b, l.max_b)));
  }, e, w);
}

void black_scale_16(std::byte* dst, const PixelRGB16* e, const ChannelWeights* w, int n,
                    const NarrowLayout& L) {
  const Layout16 l(L);
  const Masks16x2 m(L);
  run_eights<2, 16>(dst, n, [&](std::byte* p, const PixelRGB16* ei, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const avx2::Channels16x2 c = avx2::load_entries16(ei);
    const Channels32 w0 = avx2::load_triples(words(wi));
    const Channels32 w1 = avx2::load_triples(words(wi + 8));
    store32(p, _mm256_or_si256(
                   _mm256_or_si256(
                       lighten16x2(d, narrow_weights16(w0.r, w1.r), c.r, l.shift_r, m.r),
                       lighten16x2(d, narrow_weights16(w0.g, w1.g), c.g, l.shift_g, m.g)),
                   lighten16x2(d, narrow_weights16(w0.b, w1.b), c.b, l.shift_b, m.b)));
  }, e, w);
}

void black_scale_32(std::byte* dst, const PixelRGB32* e, const ChannelWeights* w, int n,
                    const NarrowLayout& L) {
  const Layout32 l(L);
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels32 c = avx2::load_triples(words(ei));
    const Channels32 wt = avx2::load_triples(words(wi));
    store32(p, _mm256_or_si256(_mm256_or_si256(lighten32(d, wt.r, c.r, l.shift_r, l.max_r),
                                               lighten32(d, wt.g, c.g, l.shift_g, l.max_g)),
                               lighten32(d, wt.b, c.b, l.shift_b, l.max_b)));
  }, e, w);
}

// ---- Multiply ----

void multiply_16(std::byte* dst, const ChannelWeights* w, int n, const NarrowLayout& L) {
  const Layout16 l(L);
  const Masks16x2 m(L);
  run_eights<2, 16>(dst, n, [&](std::byte* p, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels32 w0 = avx2::load_triples(words(wi));
    const Channels32 w1 = avx2::load_triples(words(wi + 8));
    store32(p, _mm256_or_si256(
                   _mm256_or_si256(multiply16x2(d, narrow_weights16(w0.r, w1.r), l.shift_r, m.r),
                                   multiply16x2(d, narrow_weights16(w0.g, w1.g), l.shift_g, m.g)),
                   multiply16x2(d, narrow_weights16(w0.b, w1.b), l.shift_b, m.b)));
  }, w);
}

void multiply_32(std::byte* dst, const ChannelWeights* w, int n, const NarrowLayout& L) {
  const Layout32 l(L);
  run_eights<4>(dst, n, [&](std::byte* p, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels32 wt = avx2::load_triples(words(wi));
    store32(p, _mm256_or_si256(_mm256_or_si256(multiply32(d, wt.r, l.shift_r, l.max_r),
                                               multiply32(d, wt.g, l.shift_g, l.max_g)),
                               multiply32(d, wt.b, l.shift_b, l.max_b)));
  }, w);
}

}  // namespace

template <int Bytes, class Entry>
void translucent_row_avx2(std::byte* dst, const Entry* colours, int n, const NarrowLayout& L,
                          uint32_t t) {
  if constexpr (Bytes == 2) {
    translucent_16(dst, colours, n, L, t);
  } else if constexpr (Bytes == 4) {
    translucent_32(dst, colours, n, L, t);
  } else {
    translucent_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, colours, n, L, t);
  }
}

template <int Bytes, class Entry>
void crystal_row_avx2(std::byte* dst, const Entry* colours, const uint32_t* weights, int n,
                      const NarrowLayout& L) {
  if constexpr (Bytes == 2) {
    crystal_16(dst, colours, weights, n, L);
  } else if constexpr (Bytes == 4) {
    crystal_32(dst, colours, weights, n, L);
  } else {
    crystal_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, colours, weights, n, L);
  }
}

template <int Bytes, class Entry>
void black_scale_row_avx2(std::byte* dst, const Entry* colours, const ChannelWeights* weights,
                          int n, const NarrowLayout& L) {
  if constexpr (Bytes == 2) {
    black_scale_16(dst, colours, weights, n, L);
  } else if constexpr (Bytes == 4) {
    black_scale_32(dst, colours, weights, n, L);
  } else {
    black_scale_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, colours, weights, n, L);
  }
}

template <int Bytes>
void multiply_row_avx2(std::byte* dst, const ChannelWeights* weights, int n,
                       const NarrowLayout& L) {
  if constexpr (Bytes == 2) {
    multiply_16(dst, weights, n, L);
  } else if constexpr (Bytes == 4) {
    multiply_32(dst, weights, n, L);
  } else {
    multiply_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, weights, n, L);
  }
}

#define ZORUVU_AVX2_ROWS(Bytes, Entry)                                                       \
  template void translucent_row_avx2<Bytes, Entry>(std::byte*, const Entry*, int,           \
                                                   const NarrowLayout&, uint32_t);          \
  template void crystal_row_avx2<Bytes, Entry>(std::byte*, const Entry*, const uint32_t*,   \
                                               int, const NarrowLayout&);                   \
  template void black_scale_row_avx2<Bytes, Entry>(std::byte*, const Entry*,                \
                                                   const ChannelWeights*, int,              \
                                                   const NarrowLayout&);                    \
  template void multiply_row_avx2<Bytes>(std::byte*, const ChannelWeights*, int,            \
                                         const NarrowLayout&);

ZORUVU_AVX2_ROWS(2, PixelRGB16)
ZORUVU_AVX2_ROWS(3, PixelRGB32)
ZORUVU_AVX2_ROWS(4, PixelRGB32)

}  // namespace zoruvu
