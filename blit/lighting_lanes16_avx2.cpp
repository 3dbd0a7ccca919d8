// The lighting blends of 16-bit pixels with AVX2 (crystal, black-scale, multiply), sixteen
// pixels a step, one register per channel in u16 lanes (the tables split by
// channel_planes_avx2.h).
//
// Why the results are the reference's for any table: lighting_lanes_avx2.h.
#include <immintrin.h>

#include "blit/channel_planes_avx2.h"
#include "blit/lighting_blend.h"
#include "blit/lighting_lanes_avx2.h"
#include "blit/narrow_rows_avx2.h"

namespace zoruvu {
namespace {

struct Masks {
  uint32_t r, g, b;
  explicit Masks(const NarrowLayout& L)
      : r(L.r.max << L.r.shift), g(L.g.max << L.g.shift), b(L.b.max << L.b.shift) {}
};

inline __m256i load256(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

// Sixteen crystal weights (u32) as u16 lanes in pixel order: their low 16 bits, the rest
// of a weight reaching no channel.
inline __m256i load_crystal_plane(const uint32_t* w) {
  return avx2::low_weights16(load256(w), load256(w + 8));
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
  const avx2::Lanes16 l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 colour = avx2::load_colour_planes(e + i);
    const __m256i weight = load_crystal_plane(w + i);
    return _mm256_or_si256(_mm256_or_si256(avx2::lighten_lanes16(pixels, weight, colour.r, l.r),
                                           avx2::lighten_lanes16(pixels, weight, colour.g, l.g)),
                           avx2::lighten_lanes16(pixels, weight, colour.b, l.b));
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
  const avx2::Lanes16 l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 colour = avx2::load_colour_planes(e + i);
    const avx2::Planes16 weight = avx2::load_weight_planes(w + i);
    return _mm256_or_si256(_mm256_or_si256(avx2::lighten_lanes16(pixels, weight.r, colour.r, l.r),
                                           avx2::lighten_lanes16(pixels, weight.g, colour.g, l.g)),
                           avx2::lighten_lanes16(pixels, weight.b, colour.b, l.b));
  }, [&] {
    const Masks m(L);
    each_pixel(dst, n, [&](uint32_t d, int i) {
      return lighten_channel(d, m.r, w[i].r, e[i].R) | lighten_channel(d, m.g, w[i].g, e[i].G) |
             lighten_channel(d, m.b, w[i].b, e[i].B);
    });
  });
}

void multiply_row16_avx2(std::byte* dst, const ChannelWeights* w, int n, const NarrowLayout& L) {
  const avx2::Lanes16 l(L);
  run_sixteens(dst, n, [&](int i) {
    const __m256i pixels = load256(dst + 2 * i);
    const avx2::Planes16 weight = avx2::load_weight_planes(w + i);
    return _mm256_or_si256(_mm256_or_si256(avx2::multiply_lanes16(pixels, weight.r, l.r),
                                           avx2::multiply_lanes16(pixels, weight.g, l.g)),
                           avx2::multiply_lanes16(pixels, weight.b, l.b));
  }, [&] {
    const Masks m(L);
    each_pixel(dst, n, [&](uint32_t d, int i) {
      return multiply_channel(d, m.r, w[i].r) | multiply_channel(d, m.g, w[i].g) |
             multiply_channel(d, m.b, w[i].b);
    });
  });
}

}  // namespace zoruvu
