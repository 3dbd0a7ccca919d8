// The lighting blends of 16-bit pixels with AVX2 (crystal, black-scale, multiply), sixteen
// pixels a step, one register per channel in u16 lanes (the tables split by
// channel_planes_avx2.h).
//
// Why 16-bit lanes give the reference's channel for every table a host can hold. The
// reference is ((((D AND M) * w) >> 8) + e) AND M at 64 bits (multiply: without e), M = max << s a run of at most
// 8 bits. Only the sum modulo 2^(s + width) matters, and at most modulo 2^16 reaches the
// stored pixel. With d = (D >> s) AND max and P = d * w, (D AND M) * w = P << s, so
//
//   s <= 8:  kept = P >> (8 - s), and its bits below s + width (<= 8 + s) are bits
//            8 - s ... 15 of P at most;
//   s > 8:   kept = P << (s - 8), and its bits below 16 are bits 0 ... 23 - s of P.
//
// Either way only P mod 2^16 counts, and that is (d * (w mod 2^16)) mod 2^16, the 16-bit
// product of the lanes. With a = min(s, 8), the pixel shifted down by a and masked to the
// channel's field is d << (s - a), the product is then (P << (s - a)) mod 2^16, and shifting
// it down by 8 - a gives kept (modulo what matters) in both cases. Adding the whole 16-bit e
// and masking with M then gives the channel, the same for any weight word and any
// component, inside its mask or not. The channels are formed apart and ORed, as the
// reference does, so masks may even overlap. Bits at 16 or above give 0 in the lanes, as
// they give nothing of a 16-bit pixel in the reference.
#include <immintrin.h>

#include "blit/channel_planes_avx2.h"
#include "blit/lighting_blend.h"
#include "blit/narrow_rows_avx2.h"

namespace zoruvu {
namespace {

// One channel's constants: the pixel is shifted down by a = min(s, 8) and masked to
// d << (s - a), which the 16-bit product turns into q << (s - a); shifting that down by
// 8 - a leaves kept's bits in place.
struct ChannelLanes {
  __m128i down, kept_down;
  __m256i field, mask;
  explicit ChannelLanes(const ChannelLayout& c)
      : down(_mm_cvtsi32_si128(static_cast<int>(c.shift < 8 ? c.shift : 8))),
        kept_down(_mm_cvtsi32_si128(static_cast<int>(c.shift < 8 ? 8 - c.shift : 0))),
        field(_mm256_set1_epi16(static_cast<short>(c.shift < 8 ? c.max : c.max << (c.shift - 8)))),
        mask(_mm256_set1_epi16(static_cast<short>(c.shift < 16 ? c.max << c.shift : 0))) {}
};

// (((D >> a) AND field) * w) >> (8 - a) in 16 bits: kept, modulo what reaches the channel.
inline __m256i kept_lanes(__m256i pixels, __m256i w, const ChannelLanes& c) {
  const __m256i d = _mm256_and_si256(_mm256_srl_epi16(pixels, c.down), c.field);
  return _mm256_srl_epi16(_mm256_mullo_epi16(d, w), c.kept_down);
}

inline __m256i lighten_lanes(__m256i pixels, __m256i w, __m256i e, const ChannelLanes& c) {
  return _mm256_and_si256(_mm256_add_epi16(kept_lanes(pixels, w, c), e), c.mask);
}

inline __m256i multiply_lanes(__m256i pixels, __m256i w, const ChannelLanes& c) {
  return _mm256_and_si256(kept_lanes(pixels, w, c), c.mask);
}

struct Lanes {
  ChannelLanes r, g, b;
  explicit Lanes(const NarrowLayout& L) : r(L.r), g(L.g), b(L.b) {}
};

struct Masks {
  uint32_t r, g, b;
  explicit Masks(const NarrowLayout& L)
      : r(L.r.max << L.r.shift), g(L.g.max << L.g.shift), b(L.b.max << L.b.shift) {}
};

inline __m256i load256(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

// Sixteen crystal weights (u32) as u16 lanes in pixel order: their low 16 bits, the rest
// of a weight reaching no channel.
inline __m256i load_crystal_plane(const uint32_t* w) {
  const __m256i low = _mm256_set1_epi32(0xFFFF);
  const __m256i first = _mm256_and_si256(load256(w), low);
  const __m256i second = _mm256_and_si256(load256(w + 8), low);
  return _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8);
}

// Runs a row of n pixels: sixteen(i) blends pixels i ... i + 15 from the destination as it
// stands and returns them; rows under sixteen pixels go to short_row(). A row of n mod 16
// extra pixels ends with one step over its last sixteen, blended from the pixels as they
// were before the row: the pixels it shares with the step before get the same values again.
template <class Sixteen, class Short>
void run_sixteens(std::byte* dst, int n, Sixteen&& sixteen, Short&& short_row) {
  if (n < 16) return short_row();
  auto store = [&](int i, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i), v);
  };
  const int last = n - 16;
  const bool ragged = n % 16 != 0;
  const __m256i tail = ragged ? sixteen(last) : _mm256_setzero_si256();
  for (int i = 0; i + 16 <= n; i += 16) store(i, sixteen(i));
  if (ragged) store(last, tail);
}

// The reference one-pixel function on each pixel of a short row.
template <class Pixel>
void each_pixel(std::byte* dst, int n, Pixel&& pixel) {
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + 2 * i;
    PixelStorage<2>::store(p, pixel(PixelStorage<2>::load(p), i));
  }
}

}  // namespace

void crystal_row16_avx2(std::byte* dst, const PixelRGB16* e, const uint32_t* w, int n,
                        const NarrowLayout& L) {
  const Lanes l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 colour = avx2::load_colour_planes(e + i);
    const __m256i weight = load_crystal_plane(w + i);
    return _mm256_or_si256(_mm256_or_si256(lighten_lanes(pixels, weight, colour.r, l.r),
                                           lighten_lanes(pixels, weight, colour.g, l.g)),
                           lighten_lanes(pixels, weight, colour.b, l.b));
  }, [&] {
    const Masks m(L);
    each_pixel(dst, n, [&](uint32_t d, int i) {
      return lighten_channel(d, m.r, w[i], e[i].R) | lighten_channel(d, m.g, w[i], e[i].G) |
             lighten_channel(d, m.b, w[i], e[i].B);
    });
  });
}

void black_scale_row16_avx2(std::byte* dst, const PixelRGB16* e, const ChannelWeights* w, int n,
                            const NarrowLayout& L) {
  const Lanes l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 colour = avx2::load_colour_planes(e + i);
    const avx2::Planes16 weight = avx2::load_weight_planes(w + i);
    return _mm256_or_si256(_mm256_or_si256(lighten_lanes(pixels, weight.r, colour.r, l.r),
                                           lighten_lanes(pixels, weight.g, colour.g, l.g)),
                           lighten_lanes(pixels, weight.b, colour.b, l.b));
  }, [&] {
    const Masks m(L);
    each_pixel(dst, n, [&](uint32_t d, int i) {
      return lighten_channel(d, m.r, w[i].r, e[i].R) | lighten_channel(d, m.g, w[i].g, e[i].G) |
             lighten_channel(d, m.b, w[i].b, e[i].B);
    });
  });
}

void multiply_row16_avx2(std::byte* dst, const ChannelWeights* w, int n, const NarrowLayout& L) {
  const Lanes l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 weight = avx2::load_weight_planes(w + i);
    return _mm256_or_si256(_mm256_or_si256(multiply_lanes(pixels, weight.r, l.r),
                                           multiply_lanes(pixels, weight.g, l.g)),
                           multiply_lanes(pixels, weight.b, l.b));
  }, [&] {
    const Masks m(L);
    each_pixel(dst, n, [&](uint32_t d, int i) {
      return multiply_channel(d, m.r, w[i].r) | multiply_channel(d, m.g, w[i].g) |
             multiply_channel(d, m.b, w[i].b);
    });
  });
}

}  // namespace zoruvu
