// Loading colour and weight entries, which are stored pixel by pixel ({R, G, B} per
// pixel), as one register per channel. Only for files built with AVX2.
#pragma once

#include <immintrin.h>

#include <array>
#include <cstdint>

#include "blit/narrow_rows.h"
#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu::avx2 {

inline __m128i mask_register(const std::array<int8_t, 16>& m) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
}

struct Channels16x2 {
  __m256i r, g, b;
};

// Sixteen PixelRGB16 entries as three registers of sixteen u16: lanes 0 ... 7 from the
// eight entries at `low`, lanes 8 ... 15 from the eight at `high`, each 128-bit half
// holding the 48 bytes of its eight entries, so that in-lane operations serve both halves
// at once: two word blends and one shuffle a channel. Channel c of entry j is word 3j + c
// of the 48 bytes, and as 3 and 8 have no common factor, the eight words of a channel sit
// at eight different positions (3j + c) mod 8 of the three 16-byte blocks: blending the
// blocks by position gathers them in one register, and one shuffle puts them in entry
// order.
constexpr int entry_block_of(int c, int pos) {  // which block holds channel c at position pos
  for (int j = 0; j < 8; ++j) {
    if ((3 * j + c) % 8 == pos) return (3 * j + c) / 8;
  }
  return 0;
}

constexpr int entry_blend_mask(int c, int block) {
  int mask = 0;
  for (int pos = 0; pos < 8; ++pos) mask |= (entry_block_of(c, pos) == block) << pos;
  return mask;
}

constexpr std::array<int8_t, 32> entry_order_mask(int c) {
  std::array<int8_t, 32> m{};
  for (int j = 0; j < 8; ++j) {
    const int pos = (3 * j + c) % 8;
    for (int half = 0; half < 2; ++half) {
      m[16 * half + 2 * j] = static_cast<int8_t>(2 * pos);
      m[16 * half + 2 * j + 1] = static_cast<int8_t>(2 * pos + 1);
    }
  }
  return m;
}

inline Channels16x2 load_entry_halves(const PixelRGB16* low, const PixelRGB16* high) {
  alignas(32) static constexpr std::array<int8_t, 32> kOrder[3] = {
      entry_order_mask(0), entry_order_mask(1), entry_order_mask(2)};
  const __m128i* lo = reinterpret_cast<const __m128i*>(low);
  const __m128i* hi = reinterpret_cast<const __m128i*>(high);
  auto pair = [&](int k) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(lo + k)),
                                   _mm_loadu_si128(hi + k), 1);
  };
  const __m256i b0 = pair(0);
  const __m256i b1 = pair(1);
  const __m256i b2 = pair(2);
  auto channel = [&]<int C>() {
    // Constants, not calls: an unoptimised build does not fold a constexpr call in an
    // intrinsic's argument, and the blend's mask must be an immediate.
    constexpr int kFromB1 = entry_blend_mask(C, 1);
    constexpr int kFromB2 = entry_blend_mask(C, 2);
    const __m256i gathered = _mm256_blend_epi16(_mm256_blend_epi16(b0, b1, kFromB1), b2, kFromB2);
    return _mm256_shuffle_epi8(gathered, _mm256_load_si256(reinterpret_cast<const __m256i*>(kOrder[C].data())));
  };
  return Channels16x2{channel.template operator()<0>(), channel.template operator()<1>(),
                      channel.template operator()<2>()};
}

// Sixteen consecutive PixelRGB16 entries as three registers of sixteen u16.
inline Channels16x2 load_entries16(const PixelRGB16* e) {
  return load_entry_halves(e, e + 8);
}

// pshufb masks building, for four 12-byte PixelRGB32 entries of an 8-8-8 picture, the
// pixel R | G | B of each (the low byte of B, G and R entries' channel bytes) out of the
// 16-byte block k of the 48 bytes they fill.
constexpr std::array<int8_t, 16> rgb888_pixel_mask(int k) {
  std::array<int8_t, 16> m{};
  for (int j = 0; j < 4; ++j) {
    const int from[4] = {12 * j + 8, 12 * j + 5, 12 * j + 2, -1};  // B, G, R, nothing
    for (int c = 0; c < 4; ++c) {
      const int at = from[c] - 16 * k;
      m[4 * j + c] = static_cast<int8_t>(from[c] >= 0 && at >= 0 && at < 16 ? at : -128);
    }
  }
  return m;
}

// 16-byte blocks k and 3 + k of the 96 bytes of eight PixelRGB32 entries, in one register.
inline __m256i rgb888_blocks(const PixelRGB32* e, int k) {
  const __m128i* p = reinterpret_cast<const __m128i*>(e);
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(p + k)),
                                 _mm_loadu_si128(p + 3 + k), 1);
}

// Eight PixelRGB32 entries of an 8-8-8 picture as the eight pixels R | G | B.
inline __m256i load_rgb888_pixels(const PixelRGB32* e) {
  static constexpr std::array<int8_t, 16> kMasks[3] = {rgb888_pixel_mask(0), rgb888_pixel_mask(1),
                                                       rgb888_pixel_mask(2)};
  auto mask = [&](int k) { return _mm256_broadcastsi128_si256(mask_register(kMasks[k])); };
  return _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(rgb888_blocks(e, 0), mask(0)),
                                         _mm256_shuffle_epi8(rgb888_blocks(e, 1), mask(1))),
                         _mm256_shuffle_epi8(rgb888_blocks(e, 2), mask(2)));
}

// True when one of eight PixelRGB32 entries of an 8-8-8 picture has a bit outside its
// channel's byte, which load_rgb888_pixels drops. Word j of 16-byte block k is channel
// (4k + j) mod 3, and blocks k and 3 + k hold the same channels in the same words.
inline bool rgb888_outside_masks(const PixelRGB32* e) {
  constexpr uint32_t r = 0xFF00FFFF, g = 0xFFFF00FF, b = 0xFFFFFF00;  // the masks complemented
  alignas(32) static constexpr uint32_t kOutside[3][8] = {
      {r, g, b, r, r, g, b, r}, {g, b, r, g, g, b, r, g}, {b, r, g, b, b, r, g, b}};
  auto outside = [&](int k) {
    return _mm256_and_si256(rgb888_blocks(e, k), _mm256_load_si256(reinterpret_cast<const __m256i*>(kOutside[k])));
  };
  const __m256i v = _mm256_or_si256(_mm256_or_si256(outside(0), outside(1)), outside(2));
  return !_mm256_testz_si256(v, v);
}

struct Channels32 {
  __m256i r, g, b;
};

// Channel K of eight 12-byte triples: word 3j + K for lane j, found at index (3j + K) & 7
// of the register holding words 0..7, 8..15 or 16..23; the blend masks pick the register.
template <int K>
inline __m256i triple_channel(__m256i a, __m256i b, __m256i c) {
  const __m256i idx = _mm256_setr_epi32((0 + K) & 7, (3 + K) & 7, (6 + K) & 7, (9 + K) & 7,
                                        (12 + K) & 7, (15 + K) & 7, (18 + K) & 7, (21 + K) & 7);
  constexpr int kFromB = K == 0 ? 0x38 : K == 1 ? 0x18 : 0x1C;
  constexpr int kFromC = K == 0 ? 0xC0 : 0xE0;
  const __m256i ab = _mm256_blend_epi32(_mm256_permutevar8x32_epi32(a, idx),
                                        _mm256_permutevar8x32_epi32(b, idx), kFromB);
  return _mm256_blend_epi32(ab, _mm256_permutevar8x32_epi32(c, idx), kFromC);
}

// Eight 12-byte triples of u32 (PixelRGB32 entries or ChannelWeights) as three registers
// of eight u32.
inline Channels32 load_triples(const uint32_t* e) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + 8));
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(e + 16));
  return Channels32{triple_channel<0>(a, b, c), triple_channel<1>(a, b, c),
                    triple_channel<2>(a, b, c)};
}

// Entries the narrow arithmetic cannot take (narrow_rows.h): `outside` holds each channel's
// complemented mask in every lane, and a lane of c with a bit there makes the block the
// reference's. Lanes of no entry must be 0 or hold one of the block's entries. Each channel
// is tested against its mask directly, three tests in place of the ANDs and ORs that would
// join them for one.
template <class Channels>
inline bool outside_masks(const Channels& c, const Channels& outside) {
  return (_mm256_testz_si256(c.r, outside.r) & _mm256_testz_si256(c.g, outside.g) &
          _mm256_testz_si256(c.b, outside.b)) == 0;
}

inline Channels16x2 outside16x2(const NarrowLayout& L) {
  auto lanes = [](uint32_t mask) { return _mm256_set1_epi16(static_cast<short>(~mask & 0xFFFF)); };
  return {lanes(L.r.mask), lanes(L.g.mask), lanes(L.b.mask)};
}

inline Channels32 outside32(const NarrowLayout& L) {
  auto lanes = [](uint32_t mask) { return _mm256_set1_epi32(static_cast<int>(~mask)); };
  return {lanes(L.r.mask), lanes(L.g.mask), lanes(L.b.mask)};
}

}  // namespace zoruvu::avx2
