// Sixteen pixels' table entries split into one register per channel, sixteen u16 lanes each:
// pixels 0 ... 7 in the low 128-bit half, 8 ... 15 in the high half, as a 256-bit load of
// sixteen 16-bit destination pixels has them. The colour entries (PixelRGB16, three u16 per
// pixel) come as they stand; the channel weights (ChannelWeights, three u32 per pixel) come
// as the low 16 bits of each word, which is all of a weight that a channel of at most 8 bits
// within a 16-bit pixel depends on (see lighting_lanes_avx2.h).
//
// The split uses only in-lane blends and one byte shuffle per channel. Each half holds the
// 24 values v(3j + c) of its eight pixels (j the pixel, c the channel) in three registers,
// value i in register i / 8 at some lane pos(i mod 8). The eight values of one channel sit
// at eight different lanes (3j mod 8 takes every residue once), so two blends gather them
// into one register and a shuffle puts them in pixel order. Only for files built with AVX2.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu::avx2 {

struct Planes16 {
  __m256i r, g, b;
};

// Where value i mod 8 of a register sits: in its own lane for the colour entries; for the
// weights, words 0 ... 3 in the even lanes and words 4 ... 7 in the odd ones (see
// load_weight_planes).
enum class LaneOrder { kInPlace, kEvenOdd };

constexpr int lane_of(LaneOrder order, int q) {
  return order == LaneOrder::kInPlace ? q : q < 4 ? 2 * q : 2 * (q - 4) + 1;
}

// The lanes of register `reg` that hold channel c: a vpblendw mask.
constexpr int channel_lanes(LaneOrder order, int c, int reg) {
  int mask = 0;
  for (int j = 0; j < 8; ++j) {
    const int i = 3 * j + c;
    if (i / 8 == reg) mask |= 1 << lane_of(order, i % 8);
  }
  return mask;
}

// Byte shuffle taking channel c from its lanes to lane j for pixel j, in both halves.
constexpr std::array<int8_t, 32> channel_order(LaneOrder order, int c) {
  std::array<int8_t, 32> m{};
  for (int j = 0; j < 8; ++j) {
    const int lane = lane_of(order, (3 * j + c) % 8);
    for (int half = 0; half < 2; ++half) {
      m[16 * half + 2 * j] = static_cast<int8_t>(2 * lane);
      m[16 * half + 2 * j + 1] = static_cast<int8_t>(2 * lane + 1);
    }
  }
  return m;
}

template <LaneOrder Order, int C>
inline __m256i split_channel(__m256i a, __m256i b, __m256i c) {
  alignas(32) static constexpr std::array<int8_t, 32> kOrder = channel_order(Order, C);
  // Held as constants: an intrinsic's immediate must be a constant expression, and an
  // unoptimised build does not evaluate a constexpr call in an argument at compile time.
  constexpr int kFromB = channel_lanes(Order, C, 1);
  constexpr int kFromC = channel_lanes(Order, C, 2);
  const __m256i ab = _mm256_blend_epi16(a, b, kFromB);
  const __m256i abc = _mm256_blend_epi16(ab, c, kFromC);
  return _mm256_shuffle_epi8(abc, _mm256_load_si256(reinterpret_cast<const __m256i*>(kOrder.data())));
}

template <LaneOrder Order>
inline Planes16 split_triples(__m256i a, __m256i b, __m256i c) {
  return Planes16{split_channel<Order, 0>(a, b, c), split_channel<Order, 1>(a, b, c),
                  split_channel<Order, 2>(a, b, c)};
}

// Sixteen bytes at `at` in the low half and sixteen at `at + apart` in the high half.
inline __m256i load_halves(const unsigned char* at, int apart) {
  const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + apart));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// The R, G and B components of sixteen consecutive PixelRGB16 entries (96 bytes).
inline Planes16 load_colour_planes(const PixelRGB16* e) {
  const auto* p = reinterpret_cast<const unsigned char*>(e);
  return split_triples<LaneOrder::kInPlace>(load_halves(p, 48), load_halves(p + 16, 48),
                                            load_halves(p + 32, 48));
}

// The low 16 bits of the r, g and b weights of sixteen consecutive ChannelWeights (192
// bytes). Register m (0 ... 2) takes words 8m ... 8m + 3 of each half's 24 from a load at
// byte 32m, and words 8m + 4 ... 8m + 7 from a load two bytes before byte 32m + 16: there
// each word's low half falls in an odd lane, so one blend merges the two without shifting.
// Every load lies inside the 192 bytes.
inline Planes16 load_weight_planes(const ChannelWeights* w) {
  const auto* p = reinterpret_cast<const unsigned char*>(w);
  auto words = [&](int m) {
    return _mm256_blend_epi16(load_halves(p + 32 * m, 96), load_halves(p + 32 * m + 14, 96), 0xAA);
  };
  return split_triples<LaneOrder::kEvenOdd>(words(0), words(1), words(2));
}

}  // namespace zoruvu::avx2
