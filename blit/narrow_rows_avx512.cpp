// The translucent rows with AVX-512: thirty-two 16-bit or sixteen 32-bit pixels a step, the
// same lane arithmetic as the AVX2 kernels (narrow_lanes_avx2.h, every intermediate below
// 2^16). The entries of a step fill three registers; each channel is picked out of them by
// two permutes. A row's last step is cut by masks: masked loads of its pixels and entries,
// a masked store, so no byte past the row or the table is touched.
#include "core/avx512_intrinsics.h"

#include <cstdint>

#include "blit/narrow_lanes_avx512.h"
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

// The entries of `count` (1 to 32) pixels from e, split into channels; a register of words
// all within the count is loaded plainly, the others masked.
Entries load_entries(const PixelRGB16* e, int count, const ChannelPicks (&p)[3]) {
  const int words = 3 * count;
  auto part = [&](int first) {
    const int n = words - first;
    if (n >= 32) return _mm512_loadu_si512(reinterpret_cast<const uint16_t*>(e) + first);
    const __mmask32 m = n <= 0 ? 0 : static_cast<__mmask32>((1u << n) - 1);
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

}  // namespace

void translucent_row32_avx512(std::byte* dst, const PixelRGB32* colours, int n,
                              const NarrowLayout& L, uint32_t t) {
  const avx512::Translucent32 mix(L, t);
  for (int i = 0; i < n; i += avx512::kStep32) {
    const int count = n - i < avx512::kStep32 ? n - i : avx512::kStep32;
    const __mmask16 lanes = static_cast<__mmask16>(count == avx512::kStep32 ? 0xFFFF : (1u << count) - 1);
    std::byte* const at = dst + 4 * i;
    const avx512::Entries32 e = mix.entries(colours + i, count);
    if (mix.outside_masks(e)) {
      translucent_row_reference<4>(at, colours + i, count, L, t);
      continue;
    }
    // A whole block is loaded and stored plainly: the masked forms cost more on some
    // processors, and only the row's last block needs them.
    if (count == avx512::kStep32) {
      _mm512_storeu_si512(at, mix.blend(_mm512_loadu_si512(at), e));
    } else {
      _mm512_mask_storeu_epi32(at, lanes, mix.blend(_mm512_maskz_loadu_epi32(lanes, at), e));
    }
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
  auto outside = [](uint32_t mask) { return _mm512_set1_epi16(static_cast<short>(~mask & 0xFFFF)); };
  const __m512i outside_r = outside(L.r.mask), outside_g = outside(L.g.mask), outside_b = outside(L.b.mask);
  for (int i = 0; i < n; i += kStep) {
    const int count = n - i < kStep ? n - i : kStep;
    const __mmask32 lanes = count == kStep ? ~__mmask32{0} : static_cast<__mmask32>((1u << count) - 1);
    std::byte* const at = dst + 2 * i;
    const Entries e = load_entries(colours + i, count, p);
    // A component with bits outside its mask (the lanes past the count are 0): the
    // reference's blend for the block.
    if ((_mm512_test_epi16_mask(e.r, outside_r) | _mm512_test_epi16_mask(e.g, outside_g) |
         _mm512_test_epi16_mask(e.b, outside_b)) != 0) {
      translucent_row_reference<2>(at, colours + i, count, L, t);
      continue;
    }
    // A whole block plainly, the row's last with masks (as in the 32-bit kernel).
    auto blend = [&](__m512i d) {
      return _mm512_ternarylogic_epi64(mix(d, e.r, shift_r, max_r, T, P), mix(d, e.g, shift_g, max_g, T, P),
                                       mix(d, e.b, shift_b, max_b, T, P), 0xFE);
    };
    if (count == kStep) {
      _mm512_storeu_si512(at, blend(_mm512_loadu_si512(at)));
    } else {
      _mm512_mask_storeu_epi16(at, lanes, blend(_mm512_maskz_loadu_epi16(lanes, at)));
    }
  }
}

}  // namespace zoruvu
