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
#include "blit/lighting_lanes_avx2.h"
#include "blit/narrow_lanes_avx2.h"
#include "blit/triple_lanes_avx2.h"

namespace zoruvu {
namespace {

using namespace avx2;  // the lane arithmetic
using avx2::Channels32;

// Runs body(pixels, tables...) on eight (N) pixels at a time. Each pixel's result depends
// on its own destination pixel and entries only, so a row of at least N pixels ends with
// one block over its last N pixels, overlapping the block before: that block is computed
// on a copy of those pixels taken before the row is drawn, and stored last, so the pixels
// it shares with the block before are written twice with the same values. A shorter row is
// copied with its entries into local blocks of N (the rest zero), processed there and
// copied back. Either way no byte outside the row or the tables is touched.
template <int Bytes, int N = 8, class Body, class... Tables>
void run_eights(std::byte* dst, int n, Body&& body, const Tables*... tables) {
  static_assert(N * Bytes == 32, "a block is one 256-bit register of pixels");
  int i = 0;
  if (n >= N) {
    std::byte* const last = dst + Bytes * (n - N);
    alignas(32) std::byte tail[N * Bytes];
    _mm256_store_si256(reinterpret_cast<__m256i*>(tail), load32(last));
    for (; i + N <= n; i += N) body(dst + Bytes * i, (tables + i)...);
    if (i == n) return;
    body(tail, (tables + (n - N))...);
    store32(last, _mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
    return;
  }
  if (n <= 0) return;
  alignas(32) std::byte pixels[N * Bytes] = {};
  std::memcpy(pixels, dst, static_cast<size_t>(n) * Bytes);
  std::tuple<std::array<Tables, N>...> copies{};
  std::apply(
      [&](auto&... copy) {
        size_t t = 0;
        const void* sources[] = {static_cast<const void*>(tables)...};
        ((std::memcpy(copy.data(), sources[t++], sizeof(copy[0]) * n)), ...);
        body(pixels, copy.data()...);
      },
      copies);
  std::memcpy(dst, pixels, static_cast<size_t>(n) * Bytes);
}


void translucent_16(std::byte* dst, const PixelRGB16* e, int n, const NarrowLayout& L,
                    uint32_t t) {
  const Layout16 l(L);
  const __m256i T = _mm256_set1_epi16(static_cast<short>(t));
  const __m256i P = _mm256_set1_epi16(static_cast<short>(256 - t));
  if (is_rgb565(L)) {
    return run_eights<2, 16>(dst, n, [&](std::byte* p, const PixelRGB16* ei) {
      const avx2::Channels16x2 c = avx2::load_entries16(ei);
      store32(p, mix565_pixels(load32(p), c.r, c.g, c.b, T, P));
    }, e);
  }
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


// 8-8-8 channels are whole bytes: each channel is (d * T + e * P) >> 8 on the byte, the
// fourth byte (outside the masks) becomes 0.
void translucent_rgb888(std::byte* dst, const PixelRGB32* e, int n, uint32_t t) {
  // Sixteen-bit lanes are wide enough because T + P = 256 bounds each sum by 255 * 256 = 65280.
  // With d = 200, e = 100 and t = 64 the sum is 12800 + 19200 = 32000, which gives 125.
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
    // Unpacking interleaves within each 128-bit half, and the pack below works within the same
    // halves, so the pixels return to their original order. No mixed value exceeds 255, so the
    // pack's saturation never alters one.
    const __m256i lo = mix(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
    const __m256i hi = mix(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
    store32(p, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb));
  }, e);
}

void translucent_32(std::byte* dst, const PixelRGB32* e, int n, const NarrowLayout& L,
                    uint32_t t) {
  // The byte form needs four multiplications per eight pixels where the general one needs six, but
  // it relies on the exact positions that is_rgb888 checks. Other layouts must take the shifted
  // form below.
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

void crystal_32(std::byte* dst, const PixelRGB32* e, const uint32_t* w, int n,
                const NarrowLayout& L) {
  // One weight serves all three channels of a pixel. As in lighten_narrow, the sum is masked and
  // not clamped: in an 8-bit channel at shift 0, 200 + 100 = 300 leaves 44.
  const Lanes32 l(L);
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei, const uint32_t* wi) {
    const __m256i d = load32(p);
    const Channels32 c = avx2::load_triples(words(ei));
    const __m256i wt = load32(wi);
    store32(p, _mm256_or_si256(_mm256_or_si256(lighten_lanes32(d, wt, c.r, l.r),
                                               lighten_lanes32(d, wt, c.g, l.g)),
                               lighten_lanes32(d, wt, c.b, l.b)));
  }, e, w);
}

void black_scale_32(std::byte* dst, const PixelRGB32* e, const ChannelWeights* w, int n,
                    const NarrowLayout& L) {
  // The layout is fixed for the row, so the choice is made once, outside the pixel loop. Both
  // forms have to give the pixels of black_scale_row_narrow.
  if (whole_word_lighting_applies(L)) {
    const TripleMasks m(L);
    return run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei, const ChannelWeights* wi) {
      store32(p, black_scale_words(load32(p), words(ei), words(wi), m));
    }, e, w);
  }
  const Lanes32 l(L);
  // Colours and weights advance by the same i, and the tail copies k entries of both, so entry j
  // of each table belongs to pixel j of the block.
  run_eights<4>(dst, n, [&](std::byte* p, const PixelRGB32* ei, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels32 c = avx2::load_triples(words(ei));
    const Channels32 wt = avx2::load_triples(words(wi));
    store32(p, _mm256_or_si256(_mm256_or_si256(lighten_lanes32(d, wt.r, c.r, l.r),
                                               lighten_lanes32(d, wt.g, c.g, l.g)),
                               lighten_lanes32(d, wt.b, c.b, l.b)));
  }, e, w);
}

// ---- Multiply ----

void multiply_32(std::byte* dst, const ChannelWeights* w, int n, const NarrowLayout& L) {
  if (whole_word_lighting_applies(L)) {
    const TripleMasks m(L);
    return run_eights<4>(dst, n, [&](std::byte* p, const ChannelWeights* wi) {
      store32(p, multiply_words8(load32(p), words(wi), m));
    }, w);
  }
  // No colour is added here, so a weight of 256 keeps a channel, 0 clears it, and 128 turns 200
  // into 100.
  const Lanes32 l(L);
  run_eights<4>(dst, n, [&](std::byte* p, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels32 wt = avx2::load_triples(words(wi));
    store32(p, _mm256_or_si256(_mm256_or_si256(multiply_lanes32(d, wt.r, l.r),
                                               multiply_lanes32(d, wt.g, l.g)),
                               multiply_lanes32(d, wt.b, l.b)));
  }, w);
}

}  // namespace

// The branches must be if constexpr: translucent_16 accepts only PixelRGB16 entries and
// translucent_32 only PixelRGB32, so an ordinary if would not compile for either entry type.
template <int Bytes, class Entry>
void translucent_row_avx2(std::byte* dst, const Entry* colours, int n, const NarrowLayout& L,
                          uint32_t t) {
  if constexpr (Bytes == 2) {
    translucent_16(dst, colours, n, L, t);
  } else if constexpr (Bytes == 4) {
    translucent_32(dst, colours, n, L, t);
  } else {
    // The Avx2Isa tag gives this instantiation its own symbol. Under a shared tag the linker could
    // keep one copy for both uses, and AVX2 instructions might then run on a processor without
    // them.
    translucent_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, colours, n, L, t);
  }
}

template <int Bytes, class Entry>
void crystal_row_avx2(std::byte* dst, const Entry* colours, const uint32_t* weights, int n,
                      const NarrowLayout& L) {
  if constexpr (Bytes == 2) {
    crystal_row16_avx2(dst, colours, weights, n, L);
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
    black_scale_row16_avx2(dst, colours, weights, n, L);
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
    multiply_row16_avx2(dst, weights, n, L);
  } else if constexpr (Bytes == 4) {
    multiply_32(dst, weights, n, L);
  } else {
    multiply_row_narrow<Avx2Isa, PixelStorage<Bytes>>(dst, weights, n, L);
  }
}

// The templates are defined in this source file, so other files can link only to the
// instantiations made here. multiply_row_avx2 does not depend on Entry, so each Bytes value may be
// listed only once; a second line would instantiate it twice, which the language forbids.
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

// The entry type follows the helpers' parameters: 2-byte pixels pair with PixelRGB16, 4-byte ones
// with PixelRGB32. The 3-byte rows, which use the portable templates, take PixelRGB32 as well.
ZORUVU_AVX2_ROWS(2, PixelRGB16)
ZORUVU_AVX2_ROWS(3, PixelRGB32)
ZORUVU_AVX2_ROWS(4, PixelRGB32)

}  // namespace zoruvu
