// The span form's bands drawn with AVX-512 (edge_spans.h).
//
// A band is one 64-byte vector. Each of its spans comes in by one masked load onto its own
// lanes, from the address that puts lane 0 where the band's first lane would lie on the
// span's row; the lanes of a span hold the records that land (all of them unless the draw
// cuts the span at a border or at the copied rectangle). Masked-off lanes are neither read
// nor written, so a span at the edge of the surface's memory reads nothing beyond it.
// Mirrored, each span's lanes come in right to left and are put in record order by one
// permute of the band, and back by the same permute.
//
// The blend runs over the band's lanes with the weights and colours of the form. Per
// channel with mask M, destination D, weight A and colour S:
//
//   w = ((D AND M) * A) >> 8,   v = w + S,   result = min(v, M) AND M
//
// (min(v, M) AND M is "M if v > M, else v AND M"). In 16-bit lanes the product is split in
// its high and low halves, and w is all ones where it does not fit (it is then above every
// mask, and so is v); v saturates at all ones likewise. In 32-bit lanes the masks lie below
// bit 24, the weights up to 256 and the colours up to 2^24, so nothing overflows.
#include "core/avx512_intrinsics.h"

#include <algorithm>

#include "edging/edge_spans.h"

namespace zoruvu {
namespace {

// What a band of one pixel size loads, stores and permutes: 32 lanes of 2 bytes or 16 of 4.
template <int Bytes>
struct BandLanes;

template <>
struct BandLanes<2> {
  static constexpr uint32_t kLanes = kNarrowBandLanes;
  static __m512i load(uint32_t k, const void* p) { return _mm512_maskz_loadu_epi16(_cvtu32_mask32(k), p); }
  static void store(void* p, uint32_t k, __m512i v) { _mm512_mask_storeu_epi16(p, _cvtu32_mask32(k), v); }
  static __m512i mirror_order(const uint8_t* lanes) {
    return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)));
  }
  static __m512i permute(__m512i order, __m512i v) { return _mm512_permutexvar_epi16(order, v); }
};

template <>
struct BandLanes<4> {
  static constexpr uint32_t kLanes = kWideBandLanes;
  static __m512i load(uint32_t k, const void* p) {
    return _mm512_maskz_loadu_epi32(static_cast<__mmask16>(k), p);
  }
  static void store(void* p, uint32_t k, __m512i v) {
    _mm512_mask_storeu_epi32(p, static_cast<__mmask16>(k), v);
  }
  static __m512i mirror_order(const uint8_t* lanes) {
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes)));
  }
  static __m512i permute(__m512i order, __m512i v) { return _mm512_permutexvar_epi32(order, v); }
};

// ---- The blends over a band's lanes.

__m512i blend_channel16(__m512i d, __m512i a, __m512i s, __m512i m) {
  const __m512i dm = _mm512_and_si512(d, m);
  const __m512i hi = _mm512_mulhi_epu16(dm, a);
  const __m512i lo = _mm512_mullo_epi16(dm, a);
  __m512i w = _mm512_or_si512(_mm512_slli_epi16(hi, 8), _mm512_srli_epi16(lo, 8));
  w = _mm512_mask_mov_epi16(w, _mm512_cmpgt_epu16_mask(hi, _mm512_set1_epi16(0xFF)),
                            _mm512_set1_epi16(-1));
  const __m512i v = _mm512_adds_epu16(w, s);
  return _mm512_and_si512(_mm512_min_epu16(v, m), m);
}

__m512i blend_channel32(__m512i d, __m512i a, __m512i s, __m512i m) {
  const __m512i w = _mm512_srli_epi32(_mm512_mullo_epi32(_mm512_and_si512(d, m), a), 8);
  const __m512i v = _mm512_add_epi32(w, s);
  return _mm512_and_si512(_mm512_min_epu32(v, m), m);
}

struct ChannelMasks {
  __m512i red, green, blue;
};

// The band's lanes from record `first` on, blended onto the destination pixels d.
template <int Bytes>
[[gnu::always_inline]] inline __m512i blend_band(const EdgeSpans& f, uint32_t first, __m512i d, const ChannelMasks& m) {
  const auto lanes = [first](const void* base) {
    return _mm512_loadu_si512(static_cast<const std::byte*>(base) + size_t{first} * Bytes);
  };
  const __m512i a = lanes(f.alpha);
  if constexpr (Bytes == 2) {
    return _mm512_ternarylogic_epi64(blend_channel16(d, a, lanes(f.red), m.red),
                                     blend_channel16(d, a, lanes(f.green), m.green),
                                     blend_channel16(d, a, lanes(f.blue), m.blue), 0xFE);
  } else {
    return _mm512_ternarylogic_epi64(blend_channel32(d, a, lanes(f.red), m.red),
                                     blend_channel32(d, a, lanes(f.green), m.green),
                                     blend_channel32(d, a, lanes(f.blue), m.blue), 0xFE);
  }
}

// ---- The walk over the bands.

struct BandWalk {
  uint32_t first_band, end_band;
  uintptr_t origin;  // the pixel of column x_origin, row y_origin
  int64_t x_origin;
  int32_t x_low, x_high, y_low, y_high;
};

// Bits lo ... hi of a band's lanes, cut to [0, kLanes).
template <uint32_t kLanes>
uint32_t lane_range(int64_t lo, int64_t hi) {
  const int64_t begin = std::clamp<int64_t>(lo, 0, kLanes);
  const int64_t end = std::clamp<int64_t>(hi + 1, begin, kLanes);
  return static_cast<uint32_t>(((uint64_t{1} << end) - 1) & ~((uint64_t{1} << begin) - 1));
}

// Span k's vector: lane j lies on column base + j of the span's row.
template <int Bytes, bool Mirrored>
[[gnu::always_inline]] inline std::byte* span_at(const EdgeSpans& f, const BandWalk& w, uint32_t k) {
  const int64_t offset = Mirrored ? f.mirrored_at[k] : f.straight_at[k];
  return reinterpret_cast<std::byte*>(w.origin + static_cast<uintptr_t>(offset));
}

// The lanes drawn of span k: its own, and when Cut is set only those of records inside the
// draw's columns and rows.
template <int Bytes, bool Mirrored, bool Cut>
[[gnu::always_inline]] inline uint32_t span_lanes(const EdgeSpans& f, const BandWalk& w, uint32_t k) {
  const EdgeSpan& s = f.spans[k];
  if constexpr (!Cut) {
    return s.lanes;
  } else {
    constexpr uint32_t kLanes = BandLanes<Bytes>::kLanes;
    // Lane j holds column X = x_base + j, mirrored X = mirror_base - j.
    const uint32_t columns =
        Mirrored ? lane_range<kLanes>(int64_t{s.mirror_base} - w.x_high, int64_t{s.mirror_base} - w.x_low)
                 : lane_range<kLanes>(int64_t{w.x_low} - s.x_base, int64_t{w.x_high} - s.x_base);
    return s.y < w.y_low || s.y > w.y_high ? 0 : s.lanes & columns;
  }
}

template <int Bytes, bool Mirrored, bool Cut>
void draw_bands(const EdgeSpans& f, const BandWalk& w, const ChannelMasks& m) {
  using L = BandLanes<Bytes>;
  for (uint32_t b = w.first_band; b < w.end_band; ++b) {
    const uint32_t first = f.bands[b].first_span, end = f.bands[b + 1].first_span;
    __m512i d = _mm512_setzero_si512();
    for (uint32_t k = first; k < end; ++k)
      d = _mm512_or_si512(d, L::load(span_lanes<Bytes, Mirrored, Cut>(f, w, k), span_at<Bytes, Mirrored>(f, w, k)));
    __m512i order;
    if constexpr (Mirrored) {
      order = L::mirror_order(f.mirror + size_t{b} * kNarrowBandLanes);
      d = L::permute(order, d);
    }
    __m512i v = blend_band<Bytes>(f, f.bands[b].first_point, d, m);
    if constexpr (Mirrored) v = L::permute(order, v);
    for (uint32_t k = first; k < end; ++k)
      L::store(span_at<Bytes, Mirrored>(f, w, k), span_lanes<Bytes, Mirrored, Cut>(f, w, k), v);
  }
}

template <int Bytes>
void draw(const EdgeSpans& f, const EdgeSpanFrame& frame, const ChannelMasks& m) {
  const EdgeBand* const bands = f.bands;
  const EdgeBand* const bands_end = bands + f.band_count;
  const EdgeBand* const first = std::lower_bound(
      bands, bands_end, frame.y_low, [](const EdgeBand& b, int32_t y) { return b.y_last < y; });
  const EdgeBand* const end = std::upper_bound(
      first, bands_end, frame.y_high, [](int32_t y, const EdgeBand& b) { return y < b.y_first; });
  if (first == end) return;
  const uintptr_t origin = reinterpret_cast<uintptr_t>(frame.bits) +
                           static_cast<uintptr_t>(frame.y_origin * frame.pitch + frame.x_origin * Bytes);
  const BandWalk w{static_cast<uint32_t>(first - bands),
                   static_cast<uint32_t>(end - bands),
                   origin,
                   frame.x_origin,
                   frame.x_low,
                   frame.x_high,
                   frame.y_low,
                   frame.y_high};
  const bool cut = f.min_x < frame.x_low || f.max_x > frame.x_high ||
                   first->y_first < frame.y_low || (end - 1)->y_last > frame.y_high;
  if (frame.mirrored) {
    if (cut) draw_bands<Bytes, true, true>(f, w, m);
    else draw_bands<Bytes, true, false>(f, w, m);
  } else {
    if (cut) draw_bands<Bytes, false, true>(f, w, m);
    else draw_bands<Bytes, false, false>(f, w, m);
  }
}

}  // namespace

void blend_edge_spans16_avx512(const EdgeSpans& spans, const EdgeSpanFrame& frame) {
  const auto lanes = [](uint32_t mask) { return _mm512_set1_epi16(static_cast<short>(mask)); };
  draw<2>(spans, frame,
          ChannelMasks{lanes(frame.masks.red), lanes(frame.masks.green), lanes(frame.masks.blue)});
}

void blend_edge_spans32_avx512(const EdgeSpans& spans, const EdgeSpanFrame& frame) {
  const auto lanes = [](uint32_t mask) { return _mm512_set1_epi32(static_cast<int>(mask)); };
  draw<4>(spans, frame,
          ChannelMasks{lanes(frame.masks.red), lanes(frame.masks.green), lanes(frame.masks.blue)});
}

}  // namespace zoruvu
