// The masked span kernels with AVX2: sixteen 16-bit or eight 32-bit pixels a block.
//
// A block's mask bits m say which of its pixels are opaque; they take the next popcount(m)
// entries of the tables in order. The entries are loaded packed and spread to their lanes:
// lane j takes packed entry popcount(m AND (2^j - 1)). At 16 bits the two 128-bit halves
// are spread apart (pshufb works within a half), the high half's entries starting at
// popcount of the low eight bits. Entries a block needs beyond the readable end of the
// tables, and the pixels of a span shorter than a block, are copied into local blocks
// first, so nothing outside the row or the tables is touched.
#include "blit/span_rows_avx2.h"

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

// pshufb patterns spreading up to eight packed u16 lanes to the lanes set in m.
constexpr std::array<std::array<int8_t, 16>, 256> spread16_table() {
  std::array<std::array<int8_t, 16>, 256> table{};
  for (int m = 0; m < 256; ++m) {
    int k = 0;
    for (int j = 0; j < 8; ++j) {
      const bool set = (m >> j) & 1;
      // For m = 0b0101, lane 0 takes bytes 0 and 1 and lane 2 takes bytes 2 and 3, the second
      // packed entry. The value -128 has its top bit set, which makes pshufb write zero, so lanes
      // with a clear bit come out as 0.
      table[m][2 * j] = static_cast<int8_t>(set ? 2 * k : -128);
      table[m][2 * j + 1] = static_cast<int8_t>(set ? 2 * k + 1 : -128);
      k += set;
    }
  }
  return table;
}

// vpermd indices (one byte each) spreading up to eight packed u32 lanes to the lanes set in m.
constexpr std::array<uint64_t, 256> spread32_table() {
  std::array<uint64_t, 256> table{};
  for (int m = 0; m < 256; ++m) {
    uint64_t v = 0;
    int k = 0;
    for (int j = 0; j < 8; ++j) {
      // For m = 0b1010, lane 1 gets index 0 and lane 3 gets index 1, so v = 0x01000000. Lanes with
      // a clear bit keep index 0 and receive a copy of entry 0, since vpermd cannot write zero;
      // the caller must mask them out.
      if ((m >> j) & 1) v |= static_cast<uint64_t>(k++) << (8 * j);
    }
    table[m] = v;
  }
  return table;
}

// vpermd indices (one byte each) packing the u32 lanes set in m to the lowest lanes.
constexpr std::array<uint64_t, 256> pack32_table() {
  std::array<uint64_t, 256> table{};
  for (int m = 0; m < 256; ++m) {
    uint64_t v = 0;
    int k = 0;
    for (int j = 0; j < 8; ++j) {
      // The inverse of the spread: here the lane number is the value and k its place. For m =
      // 0b1010, v = 0x0301, so lanes 1 and 3 move to lanes 0 and 1. The places above popcount(m)
      // keep index 0 and repeat lane 0.
      if ((m >> j) & 1) v |= static_cast<uint64_t>(j) << (8 * k++);
    }
    table[m] = v;
  }
  return table;
}

// All three tables are computed at compile time, so the kernels only load from them: 4096 bytes
// for this one and 2048 for each of the other two.
constexpr auto kSpread16 = spread16_table();
constexpr auto kSpread32 = spread32_table();
constexpr auto kPack32 = pack32_table();

// m must be below 65536, because m >> 8 picks one of 256 rows. Each half has a row of its own
// whose indices count from 0, so the caller has to place the high half's entries at the start of
// the high 128 bits.
inline __m256i spread16(uint32_t m) {
  const auto* t = reinterpret_cast<const __m128i*>(kSpread16.data());
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(t + (m & 0xFF))),
                                 _mm_loadu_si128(t + (m >> 8)), 1);
}

inline __m256i spread32(uint32_t m) {
  // The eight index bytes are widened to the eight 32-bit indices vpermd expects. m must be below
  // 256, the number of rows.
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kSpread32[m])));
}

inline __m256i pack32(uint32_t m) {
  return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&kPack32[m])));
}

// All-ones in the lanes whose bit of m is set.
inline __m256i lanes16(uint32_t m) {
  const __m256i bits = _mm256_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048,
                                         4096, 8192, 16384, -32768);
  // The test compares with the bit itself. A signed test for greater than zero would miss lane 15,
  // whose bit is the negative value -32768.
  return _mm256_cmpeq_epi16(_mm256_and_si256(_mm256_set1_epi16(static_cast<short>(m)), bits), bits);
}

inline __m256i lanes32(uint32_t m) {
  const __m256i bits = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  return _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(static_cast<int>(m)), bits), bits);
}

// All 32 bytes at p are written; lanes left out get back the pixel in d. So d must have been
// loaded from this same p, with no write to it in between, and the whole block must be writable.
inline void store_masked(std::byte* p, __m256i d, __m256i blended, __m256i lanes) {
  store32(p, _mm256_blendv_epi8(d, blended, lanes));
}

// Runs body(pixels, m, tables at the block's first entry...) for every block of N pixels
// with an opaque pixel. The last block of a span ends at the span's end and has the bits
// of pixels an earlier block drew cleared.
template <int Bytes, int N, class Body, class... Tables>
void run_masked_blocks(std::byte* dst, int n, const SpanMask& mask, uint64_t readable,
                       Body&& body, const Tables*... tables) {
  // Index of the next unused entry, the same for every table. A block without opaque pixels is
  // skipped without touching it, because such a block owns no entries.
  uint64_t cursor = 0;
  auto block = [&](std::byte* p, uint32_t m) __attribute__((always_inline)) {
    const int count = __builtin_popcount(m);
    // The test asks for N entries, not count, because the bodies load whole registers whatever m
    // is. With N = 16, cursor = 20 and readable = 30 the block would reach up to entry 36, so it
    // works from copies even if it needs only three entries.
    if (cursor + N <= readable) {
      body(p, m, (tables + cursor)...);
    } else {
      // The copies start as zeros, so the places past count hold defined values when the body
      // loads all N of them.
      std::tuple<std::array<Tables, N>...> copies{};
      std::apply(
          [&](auto&... copy) {
            // The comma fold runs from left to right, so t pairs each copy with the source of the
            // same table. The size is taken per table, as entries of different tables differ in
            // size.
            size_t t = 0;
            const void* sources[] = {static_cast<const void*>(tables + cursor)...};
            ((std::memcpy(copy.data(), sources[t++], sizeof(copy[0]) * count)), ...);
            body(p, m, copy.data()...);
          },
          copies);
    }
    // The step is the number of opaque pixels, not N, since the tables hold nothing for the other
    // pixels. It must come after the body, which reads from the old position.
    cursor += static_cast<uint64_t>(count);
  };
  // A span shorter than a block has no room for a full load or store, so it is drawn in a local
  // block. Only n pixels are copied back, whatever the body stored beyond them. n must not be
  // negative, as it is converted to size_t for the copies.
  if (n < N) {
    alignas(32) std::byte pixels[N * Bytes] = {};
    std::memcpy(pixels, dst, static_cast<size_t>(n) * Bytes);
    if (const uint32_t m = span_bits(mask, 0, n)) block(pixels, m);
    std::memcpy(dst, pixels, static_cast<size_t>(n) * Bytes);
    return;
  }
  int i = 0;
  // Blocks run from left to right because each one's place in the tables depends on the bits of
  // those before it.
  for (; i + N <= n; i += N) {
    if (const uint32_t m = span_bits(mask, i, N)) block(dst + Bytes * i, m);
  }
  // For n = 20 and N = 16 the loop stops at i = 16, start is 4 and done covers bits 0 to 11,
  // leaving bits 12 to 15 for pixels 16 to 19. Without the clearing, pixels 4 to 15 would be
  // blended twice and would use up entries that belong to the last four. The shift lies between 1
  // and N - 1, so it is always defined.
  if (i < n) {
    const int start = n - N;
    const uint32_t done = (1u << (i - start)) - 1;
    if (const uint32_t m = span_bits(mask, start, N) & ~done) block(dst + Bytes * start, m);
  }
}

// ---- 16-bit pixels ----

inline int low_count(uint32_t m) { return __builtin_popcount(m & 0xFF); }

// For m = 0x0103 the low half uses entries 0 and 1, so the high half is loaded from entry 2 and
// its lane 0 takes that one. The same pattern s serves all three channels, which keeps a pixel's
// components together.
inline Channels16x2 spread_entries(const PixelRGB16* e, uint32_t m) {
  const __m256i s = spread16(m);
  const Channels16x2 c = load_entry_halves(e, e + low_count(m));
  return {_mm256_shuffle_epi8(c.r, s), _mm256_shuffle_epi8(c.g, s), _mm256_shuffle_epi8(c.b, s)};
}

// Two loads of eight words are narrowed into one register, the low half's weights first, to match
// the two rows in spread16. The second load ends at word low_count(m) + 7, at most 15, and so
// stays within the N entries a block may read.
inline __m256i spread_weights(const uint32_t* w, uint32_t m) {
  return _mm256_shuffle_epi8(low_weights16(load32(w), load32(w + low_count(m))), spread16(m));
}

// The same as for single weights, but each entry holds three words, which load_triples separates
// by channel before they are narrowed.
inline Channels16x2 spread_weights(const ChannelWeights* w, uint32_t m) {
  const __m256i s = spread16(m);
  const Channels32 a = load_triples(words(w));
  const Channels32 b = load_triples(words(w + low_count(m)));
  return {_mm256_shuffle_epi8(low_weights16(a.r, b.r), s),
          _mm256_shuffle_epi8(low_weights16(a.g, b.g), s),
          _mm256_shuffle_epi8(low_weights16(a.b, b.b), s)};
}

// The translucent span of 16-bit pixels, each block's pixel mixed by mix(d, entries).
template <class Mix>
void translucent_16_with(std::byte* dst, const PixelRGB16* e, int n, const SpanMask& mask,
                         uint64_t readable, const Mix& mix) {
  // The mix is computed for all sixteen lanes. Those with a clear bit see entries of 0, and their
  // results are dropped by the masked store.
  run_masked_blocks<2, 16>(dst, n, mask, readable, [&](std::byte* p, uint32_t m, const PixelRGB16* ei) {
    const __m256i d = load32(p);
    const __m256i s = spread16(m);
    const Channels16x2 c = load_entry_halves(ei, ei + low_count(m));
    store_masked(p, d,
                 mix(d, Channels16x2{_mm256_shuffle_epi8(c.r, s), _mm256_shuffle_epi8(c.g, s),
                                     _mm256_shuffle_epi8(c.b, s)}),
                 lanes16(m));
  }, e);
}

void translucent_16(std::byte* dst, const PixelRGB16* e, int n, const SpanMask& mask,
                    uint64_t readable, const NarrowLayout& L, uint32_t t) {
  // t must lie in 0 to 256, or 256 - t wraps. The two weights add up to 256: t = 256 leaves the
  // picture a weight of 0, and t = 0 does the same to the destination.
  const __m256i T = _mm256_set1_epi16(static_cast<short>(t));
  const __m256i P = _mm256_set1_epi16(static_cast<short>(256 - t));
  // The 5-6-5 layout has a mix that handles the whole pixel in one call. Other layouts mix channel
  // by channel with their own shifts and masks and join the results with OR, which needs each
  // result to stay inside its channel's bits.
  if (is_rgb565(L)) {
    return translucent_16_with(dst, e, n, mask, readable, [&](__m256i d, const Channels16x2& c) {
      return mix565_pixels(d, c.r, c.g, c.b, T, P);
    });
  }
  const Layout16 l(L);
  const Masks16x2 mx(L);
  translucent_16_with(dst, e, n, mask, readable, [&](__m256i d, const Channels16x2& c) {
    return _mm256_or_si256(_mm256_or_si256(mix16x2(d, c.r, l.shift_r, mx.r, T, P),
                                           mix16x2(d, c.g, l.shift_g, mx.g, T, P)),
                           mix16x2(d, c.b, l.shift_b, mx.b, T, P));
  });
}

void crystal_16(std::byte* dst, const PixelRGB16* e, const uint32_t* w, int n,
                const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  // The layout's lane constants are set up once per span, outside the block body.
  const Lanes16 l(L);
  run_masked_blocks<2, 16>(dst, n, mask, readable,
                           [&](std::byte* p, uint32_t m, const PixelRGB16* ei, const uint32_t* wi) {
    const __m256i d = load32(p);
    const Channels16x2 c = spread_entries(ei, m);
    // A pixel has one weight here, so the same register wt goes to all three channels.
    const __m256i wt = spread_weights(wi, m);
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(lighten_lanes16(d, wt, c.r, l.r),
                                                 lighten_lanes16(d, wt, c.g, l.g)),
                                 lighten_lanes16(d, wt, c.b, l.b)),
                 lanes16(m));
  }, e, w);
}

void black_scale_16(std::byte* dst, const PixelRGB16* e, const ChannelWeights* w, int n,
                    const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  const Lanes16 l(L);
  run_masked_blocks<2, 16>(dst, n, mask, readable,
                           [&](std::byte* p, uint32_t m, const PixelRGB16* ei, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels16x2 c = spread_entries(ei, m);
    // Each channel has its own weight here, spread with the same mask as the colours so that
    // weight and colour of a pixel meet in one lane.
    const Channels16x2 wt = spread_weights(wi, m);
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(lighten_lanes16(d, wt.r, c.r, l.r),
                                                 lighten_lanes16(d, wt.g, c.g, l.g)),
                                 lighten_lanes16(d, wt.b, c.b, l.b)),
                 lanes16(m));
  }, e, w);
}

void multiply_16(std::byte* dst, const ChannelWeights* w, int n, const SpanMask& mask,
                 uint64_t readable, const NarrowLayout& L) {
  const Lanes16 l(L);
  // No colours are involved, so the weights are the only table the block step advances through or
  // copies.
  run_masked_blocks<2, 16>(dst, n, mask, readable,
                           [&](std::byte* p, uint32_t m, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const Channels16x2 wt = spread_weights(wi, m);
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(multiply_lanes16(d, wt.r, l.r),
                                                 multiply_lanes16(d, wt.g, l.g)),
                                 multiply_lanes16(d, wt.b, l.b)),
                 lanes16(m));
  }, w);
}

// ---- 32-bit pixels ----

inline Channels32 spread_triples(const void* e, __m256i s) {
  // Takes colour entries and channel weights alike, since both are read as three 32-bit words per
  // entry. Lanes whose bit is clear hold a copy of entry 0, not zero, so the result is usable only
  // under the lane mask.
  const Channels32 c = load_triples(words(e));
  return {_mm256_permutevar8x32_epi32(c.r, s), _mm256_permutevar8x32_epi32(c.g, s),
          _mm256_permutevar8x32_epi32(c.b, s)};
}

// 8-8-8 channels are whole bytes: (d * T + e * P) >> 8 on each byte, as the row kernel.
// Blocks of sixteen pixels, as two registers of eight, so that the block step (mask bits,
// entry count, table check) is paid once for both.
void translucent_rgb888(std::byte* dst, const PixelRGB32* e, int n, const SpanMask& mask,
                        uint64_t readable, uint32_t t) {
  const __m256i T = _mm256_set1_epi16(static_cast<short>(t));
  const __m256i P = _mm256_set1_epi16(static_cast<short>(256 - t));
  const __m256i zero = _mm256_setzero_si256();
  // Clears the top byte of each pixel that is drawn. Pixels that are not drawn keep theirs,
  // because the masked store takes them from d.
  const __m256i rgb = _mm256_set1_epi32(0x00FFFFFF);
  auto eight = [&](std::byte* p, uint32_t m, const PixelRGB32* ei) {
    const __m256i d = load32(p);
    const __m256i s = _mm256_permutevar8x32_epi32(load_rgb888_pixels(ei), spread32(m));
    // The sum is at most 255 * 256 = 65280, which fits 16 unsigned bits. For d = 200, s = 100 and
    // t = 64 it is 12800 + 19200 = 32000, and the shift gives 125.
    auto mix = [&](__m256i dd, __m256i ss) {
      return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(dd, T), _mm256_mullo_epi16(ss, P)), 8);
    };
    // Unpack and pack both work within 128-bit halves, so the pack puts the bytes back in their
    // original order. Its saturation has no effect, as the shifted values are at most 255.
    const __m256i lo = mix(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero));
    const __m256i hi = mix(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero));
    store_masked(p, d, _mm256_and_si256(_mm256_packus_epi16(lo, hi), rgb), lanes32(m));
  };
  run_masked_blocks<4, 16>(dst, n, mask, readable, [&](std::byte* p, uint32_t m, const PixelRGB32* ei) {
    eight(p, m & 0xFF, ei);
    // The second eight pixels lie 32 bytes on, and their entries begin after those of the first
    // eight. If either group has no bits set, its pixels are written back as they were loaded.
    eight(p + 32, m >> 8, ei + __builtin_popcount(m & 0xFF));
  }, e);
}

void translucent_32(std::byte* dst, const PixelRGB32* e, int n, const SpanMask& mask,
                    uint64_t readable, const NarrowLayout& L, uint32_t t) {
  // Layouts other than 8-8-8 mix each channel in a full 32-bit lane, hence blocks of eight pixels
  // below.
  if (is_rgb888(L)) return translucent_rgb888(dst, e, n, mask, readable, t);
  const Layout32 l(L);
  const __m256i T = _mm256_set1_epi32(static_cast<int>(t));
  const __m256i P = _mm256_set1_epi32(static_cast<int>(256 - t));
  run_masked_blocks<4, 8>(dst, n, mask, readable, [&](std::byte* p, uint32_t m, const PixelRGB32* ei) {
    const __m256i d = load32(p);
    const Channels32 c = spread_triples(ei, spread32(m));
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(mix32(d, c.r, l.shift_r, l.max_r, T, P),
                                                 mix32(d, c.g, l.shift_g, l.max_g, T, P)),
                                 mix32(d, c.b, l.shift_b, l.max_b, T, P)),
                 lanes32(m));
  }, e);
}

void crystal_32(std::byte* dst, const PixelRGB32* e, const uint32_t* w, int n,
                const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  const Lanes32 l(L);
  run_masked_blocks<4, 8>(dst, n, mask, readable,
                          [&](std::byte* p, uint32_t m, const PixelRGB32* ei, const uint32_t* wi) {
    const __m256i d = load32(p);
    const __m256i s = spread32(m);
    const Channels32 c = spread_triples(ei, s);
    // One weight per pixel, moved by the same indices as the colours so that both land in the
    // pixel's lane.
    const __m256i wt = _mm256_permutevar8x32_epi32(load32(wi), s);
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(lighten_lanes32(d, wt, c.r, l.r),
                                                 lighten_lanes32(d, wt, c.g, l.g)),
                                 lighten_lanes32(d, wt, c.b, l.b)),
                 lanes32(m));
  }, e, w);
}

// With whole-word lighting (triple_lanes_avx2.h) the tables stay packed: the block's
// opaque destination pixels are packed to the low lanes instead, blended with the next
// entries as a row of eight, and spread back.
void black_scale_32(std::byte* dst, const PixelRGB32* e, const ChannelWeights* w, int n,
                    const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  if (whole_word_lighting_applies(L)) {
    const TripleMasks tm(L);
    return run_masked_blocks<4, 8>(dst, n, mask, readable,
                                   [&](std::byte* p, uint32_t m, const PixelRGB32* ei, const ChannelWeights* wi) {
      const __m256i d = load32(p);
      // Lanes above popcount(m) repeat pixel 0 and are blended with entries that belong to later
      // pixels, or with zeros from the local copies. This does no harm, since the spread and the
      // lane mask let none of those results through.
      const __m256i packed = _mm256_permutevar8x32_epi32(d, pack32(m));
      const __m256i blended = black_scale_words(packed, words(ei), words(wi), tm);
      // For m = 0b1010, pixels 1 and 3 were packed to lanes 0 and 1; the spread returns lane 0 to
      // lane 1 and lane 1 to lane 3. Both steps must use the same m.
      store_masked(p, d, _mm256_permutevar8x32_epi32(blended, spread32(m)), lanes32(m));
    }, e, w);
  }
  // The general path for the other layouts spreads the tables to the pixels, with colours and
  // weights sharing the indices s.
  const Lanes32 l(L);
  run_masked_blocks<4, 8>(dst, n, mask, readable,
                          [&](std::byte* p, uint32_t m, const PixelRGB32* ei, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    const __m256i s = spread32(m);
    const Channels32 c = spread_triples(ei, s);
    const Channels32 wt = spread_triples(wi, s);
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(lighten_lanes32(d, wt.r, c.r, l.r),
                                                 lighten_lanes32(d, wt.g, c.g, l.g)),
                                 lighten_lanes32(d, wt.b, c.b, l.b)),
                 lanes32(m));
  }, e, w);
}

void multiply_32(std::byte* dst, const ChannelWeights* w, int n, const SpanMask& mask,
                 uint64_t readable, const NarrowLayout& L) {
  const Lanes32 l(L);
  run_masked_blocks<4, 8>(dst, n, mask, readable,
                          [&](std::byte* p, uint32_t m, const ChannelWeights* wi) {
    const __m256i d = load32(p);
    // Lanes with a clear bit are multiplied by the weights of entry 0, and the masked store
    // discards those products.
    const Channels32 wt = spread_triples(wi, spread32(m));
    store_masked(p, d,
                 _mm256_or_si256(_mm256_or_si256(multiply_lanes32(d, wt.r, l.r),
                                                 multiply_lanes32(d, wt.g, l.g)),
                                 multiply_lanes32(d, wt.b, l.b)),
                 lanes32(m));
  }, w);
}

}  // namespace

template <int Bytes, class Entry>
void translucent_span_avx2(std::byte* dst, const Entry* colours, int n, const SpanMask& mask,
                           uint64_t readable, const NarrowLayout& L, uint32_t t) {
  // The branch not taken is discarded at compile time, so the 16-bit kernel is never compiled
  // against 32-bit entries, nor the other way round.
  if constexpr (Bytes == 2) translucent_16(dst, colours, n, mask, readable, L, t);
  if constexpr (Bytes == 4) translucent_32(dst, colours, n, mask, readable, L, t);
}

template <int Bytes, class Entry>
void crystal_span_avx2(std::byte* dst, const Entry* colours, const uint32_t* weights, int n,
                       const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  if constexpr (Bytes == 2) crystal_16(dst, colours, weights, n, mask, readable, L);
  if constexpr (Bytes == 4) crystal_32(dst, colours, weights, n, mask, readable, L);
}

template <int Bytes, class Entry>
void black_scale_span_avx2(std::byte* dst, const Entry* colours, const ChannelWeights* weights,
                           int n, const SpanMask& mask, uint64_t readable,
                           const NarrowLayout& L) {
  if constexpr (Bytes == 2) black_scale_16(dst, colours, weights, n, mask, readable, L);
  if constexpr (Bytes == 4) black_scale_32(dst, colours, weights, n, mask, readable, L);
}

// There is no Entry parameter because no colours are read; the weights have the same type at both
// pixel sizes.
template <int Bytes>
void multiply_span_avx2(std::byte* dst, const ChannelWeights* weights, int n,
                        const SpanMask& mask, uint64_t readable, const NarrowLayout& L) {
  if constexpr (Bytes == 2) multiply_16(dst, weights, n, mask, readable, L);
  if constexpr (Bytes == 4) multiply_32(dst, weights, n, mask, readable, L);
}

// The template bodies are visible only in this source file, so callers link against these explicit
// instantiations. The multiply kernel depends on Bytes alone, so the macro may be used only once
// for each pixel size.
#define ZORUVU_AVX2_SPANS(Bytes, Entry)                                                      \
  template void translucent_span_avx2<Bytes, Entry>(std::byte*, const Entry*, int,          \
                                                    const SpanMask&, uint64_t,              \
                                                    const NarrowLayout&, uint32_t);         \
  template void crystal_span_avx2<Bytes, Entry>(std::byte*, const Entry*, const uint32_t*,  \
                                                int, const SpanMask&, uint64_t,             \
                                                const NarrowLayout&);                       \
  template void black_scale_span_avx2<Bytes, Entry>(std::byte*, const Entry*,               \
                                                    const ChannelWeights*, int,             \
                                                    const SpanMask&, uint64_t,              \
                                                    const NarrowLayout&);                   \
  template void multiply_span_avx2<Bytes>(std::byte*, const ChannelWeights*, int,           \
                                          const SpanMask&, uint64_t, const NarrowLayout&);

ZORUVU_AVX2_SPANS(2, PixelRGB16)
ZORUVU_AVX2_SPANS(4, PixelRGB32)

}  // namespace zoruvu
