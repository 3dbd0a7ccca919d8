// The translucent rows with AVX-512: thirty-two 16-bit or sixteen 32-bit pixels a step, the
// same lane arithmetic as the AVX2 kernels (narrow_lanes_avx2.h, every intermediate below
// 2^16). The entries of a step fill three registers; each channel is picked out of them by
// two permutes. A row's last step is cut by masks: masked loads of its pixels and entries,
// a masked store, so no byte past the row or the table is touched.
#include <immintrin.h>

#include <cstdint>

#include "blit/narrow_rows_avx512.h"

namespace zoruvu {
namespace {

constexpr int kStep = 32;

// Word permute indices of one channel: lane k takes word 3k + c of the three registers.
struct ChannelPicks {
  __m512i from_first_two;  // 3k + c, for lanes whose word lies in the first two
  __m512i from_third;      // 3k + c - 64, for the others
  __mmask32 third;         // lanes whose word lies in the third
};

ChannelPicks picks(int c) {
  alignas(64) int16_t low[kStep], high[kStep];
  uint32_t third = 0;
  for (int k = 0; k < kStep; ++k) {
    const int word = 3 * k + c;
    low[k] = static_cast<int16_t>(word < 64 ? word : 0);
    high[k] = static_cast<int16_t>(word >= 64 ? word - 64 : 0);
    if (word >= 64) third |= 1u << k;
  }
  return {_mm512_load_si512(low), _mm512_load_si512(high), static_cast<__mmask32>(third)};
}

struct Entries {
  __m512i r, g, b;
};

// The entries of `count` (1 to 32) pixels from e, split into channels.
Entries load_entries(const PixelRGB16* e, int count, const ChannelPicks (&p)[3]) {
  const int words = 3 * count;
  auto part = [&](int first) {
    const int n = words - first;
    const __mmask32 m = n >= 32 ? ~__mmask32{0} : n <= 0 ? 0 : static_cast<__mmask32>((1u << n) - 1);
    return _mm512_maskz_loadu_epi16(m, reinterpret_cast<const uint16_t*>(e) + first);
  };
  const __m512i a = part(0), b = part(32), c = part(64);
  auto channel = [&](const ChannelPicks& q) {
    return _mm512_mask_permutexvar_epi16(_mm512_permutex2var_epi16(a, q.from_first_two, b), q.third,
                                         q.from_third, c);
  };
  return {channel(p[0]), channel(p[1]), channel(p[2])};
}

// (S >> 8) << shift with S = ((d >> shift) AND max) * T + (e >> shift) * P, per channel.
__m512i mix(__m512i d, __m512i e, __m128i shift, __m512i max, __m512i t, __m512i p) {
  const __m512i dc = _mm512_and_si512(_mm512_srl_epi16(d, shift), max);
  const __m512i s = _mm512_add_epi16(_mm512_mullo_epi16(dc, t), _mm512_mullo_epi16(_mm512_srl_epi16(e, shift), p));
  return _mm512_sll_epi16(_mm512_srli_epi16(s, 8), shift);
}

// ---- 32-bit pixels: sixteen a step, entries of three words

constexpr int kStep32 = 16;

struct WordPicks {
  __m512i from_first_two;  // 3k + c, for lanes whose word lies in the first two
  __m512i from_third;      // 3k + c - 32, for the others
  __mmask16 third;
};

WordPicks word_picks(int c) {
  alignas(64) int32_t low[kStep32], high[kStep32];
  uint32_t third = 0;
  for (int k = 0; k < kStep32; ++k) {
    const int word = 3 * k + c;
    low[k] = word < 32 ? word : 0;
    high[k] = word >= 32 ? word - 32 : 0;
    if (word >= 32) third |= 1u << k;
  }
  return {_mm512_load_si512(low), _mm512_load_si512(high), static_cast<__mmask16>(third)};
}

Entries load_entries(const PixelRGB32* e, int count, const WordPicks (&p)[3]) {
  const int words = 3 * count;
  auto part = [&](int first) {
    const int n = words - first;
    const __mmask16 m = n >= 16 ? static_cast<__mmask16>(0xFFFF) : n <= 0 ? 0 : static_cast<__mmask16>((1u << n) - 1);
    return _mm512_maskz_loadu_epi32(m, reinterpret_cast<const uint32_t*>(e) + first);
  };
  const __m512i a = part(0), b = part(16), c = part(32);
  auto channel = [&](const WordPicks& q) {
    return _mm512_mask_permutexvar_epi32(_mm512_permutex2var_epi32(a, q.from_first_two, b), q.third,
                                         q.from_third, c);
  };
  return {channel(p[0]), channel(p[1]), channel(p[2])};
}

// 8-8-8 channels are whole bytes: each is (d * T + e * P) >> 8 on the byte; the fourth byte
// (outside the masks) becomes 0.
__m512i mix888(__m512i d, __m512i s, __m512i t, __m512i p) {
  const __m512i zero = _mm512_setzero_si512();
  auto half = [&](__m512i dd, __m512i ss) {
    return _mm512_srli_epi16(_mm512_add_epi16(_mm512_mullo_epi16(dd, t), _mm512_mullo_epi16(ss, p)), 8);
  };
  const __m512i lo = half(_mm512_unpacklo_epi8(d, zero), _mm512_unpacklo_epi8(s, zero));
  const __m512i hi = half(_mm512_unpackhi_epi8(d, zero), _mm512_unpackhi_epi8(s, zero));
  return _mm512_and_si512(_mm512_packus_epi16(lo, hi), _mm512_set1_epi32(0x00FFFFFF));
}

// One channel in 32-bit lanes, values in their low 16 bits: the products stay below 2^16 and
// the high half of every lane is 0 on both sides, so the 16-bit multiplication is the 32-bit one.
__m512i mix32(__m512i d, __m512i e, __m128i shift, __m512i max, __m512i t, __m512i p) {
  const __m512i dc = _mm512_and_si512(_mm512_srl_epi32(d, shift), max);
  const __m512i s = _mm512_add_epi32(_mm512_mullo_epi16(dc, t), _mm512_mullo_epi16(_mm512_srl_epi32(e, shift), p));
  return _mm512_sll_epi32(_mm512_srli_epi32(s, 8), shift);
}

bool is_rgb888(const NarrowLayout& L) {
  return L.r.shift == 16 && L.r.max == 0xFF && L.g.shift == 8 && L.g.max == 0xFF && L.b.shift == 0 &&
         L.b.max == 0xFF;
}

}  // namespace

void translucent_row32_avx512(std::byte* dst, const PixelRGB32* colours, int n,
                              const NarrowLayout& L, uint32_t t) {
  const WordPicks p[3] = {word_picks(0), word_picks(1), word_picks(2)};
  const bool rgb888 = is_rgb888(L);
  const __m512i T16 = _mm512_set1_epi16(static_cast<short>(t));
  const __m512i P16 = _mm512_set1_epi16(static_cast<short>(256 - t));
  const __m512i T = _mm512_set1_epi32(static_cast<int>(t));
  const __m512i P = _mm512_set1_epi32(static_cast<int>(256 - t));
  const __m128i shift_r = _mm_cvtsi32_si128(static_cast<int>(L.r.shift));
  const __m128i shift_g = _mm_cvtsi32_si128(static_cast<int>(L.g.shift));
  const __m128i shift_b = _mm_cvtsi32_si128(static_cast<int>(L.b.shift));
  const __m512i max_r = _mm512_set1_epi32(static_cast<int>(L.r.max));
  const __m512i max_g = _mm512_set1_epi32(static_cast<int>(L.g.max));
  const __m512i max_b = _mm512_set1_epi32(static_cast<int>(L.b.max));
  for (int i = 0; i < n; i += kStep32) {
    const int count = n - i < kStep32 ? n - i : kStep32;
    const __mmask16 lanes = static_cast<__mmask16>(count == kStep32 ? 0xFFFF : (1u << count) - 1);
    std::byte* const at = dst + 4 * i;
    const __m512i d = _mm512_maskz_loadu_epi32(lanes, at);
    const Entries e = load_entries(colours + i, count, p);
    const __m512i v = rgb888 ? mix888(d, _mm512_ternarylogic_epi64(e.r, e.g, e.b, 0xFE), T16, P16)
                             : _mm512_ternarylogic_epi64(mix32(d, e.r, shift_r, max_r, T, P),
                                                         mix32(d, e.g, shift_g, max_g, T, P),
                                                         mix32(d, e.b, shift_b, max_b, T, P), 0xFE);
    _mm512_mask_storeu_epi32(at, lanes, v);
  }
}

void translucent_row16_avx512(std::byte* dst, const PixelRGB16* colours, int n,
                              const NarrowLayout& L, uint32_t t) {
  const ChannelPicks p[3] = {picks(0), picks(1), picks(2)};
  const __m512i T = _mm512_set1_epi16(static_cast<short>(t));
  const __m512i P = _mm512_set1_epi16(static_cast<short>(256 - t));
  const __m128i shift_r = _mm_cvtsi32_si128(static_cast<int>(L.r.shift));
  const __m128i shift_g = _mm_cvtsi32_si128(static_cast<int>(L.g.shift));
  const __m128i shift_b = _mm_cvtsi32_si128(static_cast<int>(L.b.shift));
  const __m512i max_r = _mm512_set1_epi16(static_cast<short>(L.r.max));
  const __m512i max_g = _mm512_set1_epi16(static_cast<short>(L.g.max));
  const __m512i max_b = _mm512_set1_epi16(static_cast<short>(L.b.max));
  for (int i = 0; i < n; i += kStep) {
    const int count = n - i < kStep ? n - i : kStep;
    const __mmask32 lanes = count == kStep ? ~__mmask32{0} : static_cast<__mmask32>((1u << count) - 1);
    std::byte* const at = dst + 2 * i;
    const __m512i d = _mm512_maskz_loadu_epi16(lanes, at);
    const Entries e = load_entries(colours + i, count, p);
    const __m512i v = _mm512_ternarylogic_epi64(mix(d, e.r, shift_r, max_r, T, P), mix(d, e.g, shift_g, max_g, T, P),
                                                mix(d, e.b, shift_b, max_b, T, P), 0xFE);
    _mm512_mask_storeu_epi16(at, lanes, v);
  }
}

}  // namespace zoruvu
