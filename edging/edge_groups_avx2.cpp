// The edge group kernels with AVX2.
//
// In the blend each point takes four lanes, one for its weight and one per channel, so that
// the tail of its record ([Alpha, R, G, B], colours in place) is already its colour vector.
// Per channel lane, with mask M, destination D, weight A and colour S, the blend is the
// one-point blend:
//
//   w = ((D AND M) * A) >> 8,   v = w + S,   result = min(v, M) AND M
//
// (min(v, M) AND M is "M if v > M, else v AND M"). The lanes are narrower than the sums can
// grow, so the sums saturate: a w or v beyond its lane is above every mask the lane holds,
// and its result is M either way. The weight lane's mask is 0, so its result is 0, and the
// pixel is the OR of the point's four lanes.
#include <immintrin.h>

#include <cstring>

#include "edging/edge_groups.h"

namespace zoruvu {
namespace {

static_assert(sizeof(EdgePoint16) == 16 && offsetof(EdgePoint16, Alpha) == 8 &&
                  offsetof(EdgePoint16, B) == 14,
              "a 16-bit point is X, Y, then its tail Alpha, R, G, B");
static_assert(sizeof(EdgePoint32) == 24 && offsetof(EdgePoint32, Alpha) == 8 &&
                  offsetof(EdgePoint32, R) == 12 && offsetof(EdgePoint32, B) == 20,
              "a wide point is X, Y, then its tail Alpha, Padding, R, G, B");

__m256i join(__m128i low, __m128i high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The frame's values in lanes, loaded once per call.
struct FrameLanes {
  __m256i x_low, x_high, y_low, y_high, x_origin, y_origin, pitch, masks;
  bool mirrored;
  std::byte* bits;
};

FrameLanes frame_lanes(const EdgeGroupFrame& f, __m256i masks) {
  return FrameLanes{_mm256_set1_epi32(f.x_low),    _mm256_set1_epi32(f.x_high),
                    _mm256_set1_epi32(f.y_low),    _mm256_set1_epi32(f.y_high),
                    _mm256_set1_epi32(f.x_origin), _mm256_set1_epi32(f.y_origin),
                    _mm256_set1_epi32(f.pitch),    masks,
                    f.mirrored,                    f.bits};
}

// Eight records' X and Y, in record order.
struct GroupPlaces {
  __m256i x, y;
};

// Whether the records all land inside and rise strictly in (Y, X), each from the one
// before; with `before`, the group blended with them, the first record also rises from
// that group's last (its lane 7). Without it the first record is not compared.
bool qualifies(const GroupPlaces& g, const FrameLanes& f, const GroupPlaces* before) {
  const __m256i outside = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpgt_epi32(f.x_low, g.x), _mm256_cmpgt_epi32(g.x, f.x_high)),
      _mm256_or_si256(_mm256_cmpgt_epi32(f.y_low, g.y), _mm256_cmpgt_epi32(g.y, f.y_high)));
  // Lane k compares record k with record k - 1 (lane 0 with the last record of `before`).
  const __m256i previous = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  const __m256i x_prev = before ? _mm256_permutevar8x32_epi32(
                                      _mm256_blend_epi32(g.x, before->x, 0x80), previous)
                                : _mm256_permutevar8x32_epi32(g.x, previous);
  const __m256i y_prev = before ? _mm256_permutevar8x32_epi32(
                                      _mm256_blend_epi32(g.y, before->y, 0x80), previous)
                                : _mm256_permutevar8x32_epi32(g.y, previous);
  const __m256i rising = _mm256_or_si256(
      _mm256_cmpgt_epi32(g.y, y_prev),
      _mm256_and_si256(_mm256_cmpeq_epi32(g.y, y_prev), _mm256_cmpgt_epi32(g.x, x_prev)));
  const int need = before ? 0xFF : 0xFE;
  const int rising_lanes = _mm256_movemask_ps(_mm256_castsi256_ps(rising)) & need;
  return _mm256_testz_si256(outside, outside) && rising_lanes == need;
}

// Each record's byte offset in the destination.
template <int Bytes>
void offsets(const GroupPlaces& g, const FrameLanes& f, int32_t off[kEdgeGroup]) {
  const __m256i column =
      f.mirrored ? _mm256_sub_epi32(f.x_origin, g.x) : _mm256_add_epi32(g.x, f.x_origin);
  const __m256i row = _mm256_add_epi32(g.y, f.y_origin);
  const __m256i bytes = _mm256_add_epi32(_mm256_mullo_epi32(row, f.pitch),
                                         _mm256_slli_epi32(column, Bytes == 2 ? 1 : 2));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(off), bytes);
}

// ---- 16-bit points on 2-byte pixels: four points to a register, 16-bit lanes.

// The product's bits 8 to 23, all ones where it reaches bit 24.
__m256i weighted16(__m256i dm, __m256i a) {
  const __m256i lo = _mm256_mullo_epi16(dm, a);
  const __m256i hi = _mm256_mulhi_epu16(dm, a);
  const __m256i w = _mm256_or_si256(_mm256_slli_epi16(hi, 8), _mm256_srli_epi16(lo, 8));
  const __m256i fits = _mm256_cmpeq_epi16(_mm256_srli_epi16(hi, 8), _mm256_setzero_si256());
  return _mm256_or_si256(w, _mm256_andnot_si256(fits, _mm256_set1_epi16(-1)));
}

// Four points: d holds each point's destination pixel in its four lanes, s its tail. The
// pixel comes out in the low word of each point's four.
__m256i blend_lanes16(__m256i d, __m256i s, __m256i m) {
  const __m256i alpha_words = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9,
                                               0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9);
  const __m256i a = _mm256_shuffle_epi8(s, alpha_words);
  const __m256i v = _mm256_adds_epu16(weighted16(_mm256_and_si256(d, m), a), s);
  const __m256i r = _mm256_and_si256(_mm256_min_epu16(v, m), m);
  const __m256i half = _mm256_or_si256(r, _mm256_srli_epi64(r, 32));
  return _mm256_or_si256(half, _mm256_srli_epi64(half, 16));
}

uint32_t load16(const std::byte* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

void store16(std::byte* p, int v) {
  const uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}

// Eight records: places, and tails (t0 holds records 0 and 2 in its low half, 1 and 3 in
// its high; t1 likewise 4 to 7).
struct Group16 {
  GroupPlaces at;
  __m256i t0, t1;
};

[[gnu::always_inline]] inline Group16 load_group16(const EdgePoint16* p) {
  const __m256i r01 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i r23 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
  const __m256i r45 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 4));
  const __m256i r67 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 6));
  // X and Y of records 0, 2, 4, 6 in the low half and 1, 3, 5, 7 in the high; put in order.
  const __m256 xy0 = _mm256_castsi256_ps(_mm256_unpacklo_epi64(r01, r23));
  const __m256 xy1 = _mm256_castsi256_ps(_mm256_unpacklo_epi64(r45, r67));
  const __m256i in_order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  const __m256i x = _mm256_permutevar8x32_epi32(
      _mm256_castps_si256(_mm256_shuffle_ps(xy0, xy1, _MM_SHUFFLE(2, 0, 2, 0))), in_order);
  const __m256i y = _mm256_permutevar8x32_epi32(
      _mm256_castps_si256(_mm256_shuffle_ps(xy0, xy1, _MM_SHUFFLE(3, 1, 3, 1))), in_order);
  return Group16{{x, y}, _mm256_unpackhi_epi64(r01, r23), _mm256_unpackhi_epi64(r45, r67)};
}

// Four pixels in words 0 to 3: two short chains of inserts rather than one long one.
__m128i gather4x16(const std::byte* bits, const int32_t* off) {
  __m128i d = _mm_cvtsi32_si128(static_cast<int>(load16(bits + off[0])));
  d = _mm_insert_epi16(d, static_cast<int>(load16(bits + off[1])), 1);
  d = _mm_insert_epi16(d, static_cast<int>(load16(bits + off[2])), 2);
  return _mm_insert_epi16(d, static_cast<int>(load16(bits + off[3])), 3);
}

// N groups of eight, every pixel read before any is written (the groups rise strictly, so
// no two records share a pixel).
template <int N>
void blend_groups16(const Group16 (&g)[N], const int32_t (&off)[N][kEdgeGroup],
                    const FrameLanes& f) {
  const __m256i spread0 = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 4, 5, 4, 5, 4, 5, 4, 5,
                                           2, 3, 2, 3, 2, 3, 2, 3, 6, 7, 6, 7, 6, 7, 6, 7);
  const __m256i spread1 = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, 8, 9, 12, 13, 12, 13, 12, 13, 12,
                                           13, 10, 11, 10, 11, 10, 11, 10, 11, 14, 15, 14, 15,
                                           14, 15, 14, 15);
  std::byte* const bits = f.bits;
  __m256i d[N];
  for (int k = 0; k < N; ++k)
    d[k] = _mm256_broadcastsi128_si256(
        _mm_unpacklo_epi64(gather4x16(bits, off[k]), gather4x16(bits, off[k] + 4)));
  for (int k = 0; k < N; ++k) {
    const __m256i v0 = blend_lanes16(_mm256_shuffle_epi8(d[k], spread0), g[k].t0, f.masks);
    const __m256i v1 = blend_lanes16(_mm256_shuffle_epi8(d[k], spread1), g[k].t1, f.masks);
    const int32_t* o = off[k];
    store16(bits + o[0], _mm256_extract_epi16(v0, 0));
    store16(bits + o[2], _mm256_extract_epi16(v0, 4));
    store16(bits + o[1], _mm256_extract_epi16(v0, 8));
    store16(bits + o[3], _mm256_extract_epi16(v0, 12));
    store16(bits + o[4], _mm256_extract_epi16(v1, 0));
    store16(bits + o[6], _mm256_extract_epi16(v1, 4));
    store16(bits + o[5], _mm256_extract_epi16(v1, 8));
    store16(bits + o[7], _mm256_extract_epi16(v1, 12));
  }
}

// ---- Wide points on 4-byte pixels: two points to a register, 32-bit lanes. With masks
// below bit 24 and weights up to 256 the product stays below 2^32.

__m256i blend_lanes32(__m256i d, __m256i s, __m256i a, __m256i m) {
  const __m256i w = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_and_si256(d, m), a), 8);
  const __m256i sum = _mm256_add_epi32(w, s);
  const __m256i no_carry = _mm256_cmpeq_epi32(_mm256_max_epu32(sum, s), sum);
  const __m256i v = _mm256_or_si256(sum, _mm256_andnot_si256(no_carry, _mm256_set1_epi32(-1)));
  const __m256i r = _mm256_and_si256(_mm256_min_epu32(v, m), m);
  const __m256i half = _mm256_or_si256(r, _mm256_shuffle_epi32(r, _MM_SHUFFLE(1, 0, 3, 2)));
  return _mm256_or_si256(half, _mm256_shuffle_epi32(half, _MM_SHUFFLE(2, 3, 0, 1)));
}

__m128i xy_pair(const EdgePoint32* a, const EdgePoint32* b) {
  uint64_t pa, pb;
  std::memcpy(&pa, a, 8);
  std::memcpy(&pb, b, 8);
  return _mm_set_epi64x(static_cast<long long>(pb), static_cast<long long>(pa));
}

__m128i tail32(const EdgePoint32* p) {
  return _mm_loadu_si128(
      reinterpret_cast<const __m128i*>(reinterpret_cast<const std::byte*>(p) + 8));
}

uint32_t load32(const std::byte* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void store32(std::byte* p, int v) { std::memcpy(p, &v, 4); }

// Eight records: places, tails two to a register in record order, and the weights.
struct Group32 {
  GroupPlaces at;
  __m256i t[kEdgeGroup / 2];
  __m256i a[kEdgeGroup / 2];
};

// False when a weight is above 256.
[[gnu::always_inline]] inline bool load_group32(const EdgePoint32* p, Group32& g) {
  // X and Y of records 0, 1, 4, 5 in the low half and 2, 3, 6, 7 in the high; put in order.
  const __m256 xy0 = _mm256_castsi256_ps(join(xy_pair(p, p + 1), xy_pair(p + 2, p + 3)));
  const __m256 xy1 = _mm256_castsi256_ps(join(xy_pair(p + 4, p + 5), xy_pair(p + 6, p + 7)));
  const __m256i in_order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
  g.at.x = _mm256_permutevar8x32_epi32(
      _mm256_castps_si256(_mm256_shuffle_ps(xy0, xy1, _MM_SHUFFLE(2, 0, 2, 0))), in_order);
  g.at.y = _mm256_permutevar8x32_epi32(
      _mm256_castps_si256(_mm256_shuffle_ps(xy0, xy1, _MM_SHUFFLE(3, 1, 3, 1))), in_order);
  const __m256i alpha_dwords =
      _mm256_setr_epi8(0, 1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1, 0,
                       1, -1, -1, 0, 1, -1, -1, 0, 1, -1, -1);
  __m256i too_heavy = _mm256_setzero_si256();
  for (uint32_t k = 0; k < kEdgeGroup / 2; ++k) {
    g.t[k] = join(tail32(p + 2 * k), tail32(p + 2 * k + 1));
    g.a[k] = _mm256_shuffle_epi8(g.t[k], alpha_dwords);
    too_heavy = _mm256_or_si256(too_heavy, _mm256_cmpgt_epi32(g.a[k], _mm256_set1_epi32(256)));
  }
  return _mm256_testz_si256(too_heavy, too_heavy);
}

template <int N>
void blend_groups32(const Group32 (&g)[N], const int32_t (&off)[N][kEdgeGroup],
                    const FrameLanes& f) {
  std::byte* const bits = f.bits;
  __m256i d[N][kEdgeGroup / 2];
  for (int n = 0; n < N; ++n)
    for (uint32_t k = 0; k < kEdgeGroup / 2; ++k)
      d[n][k] = join(_mm_set1_epi32(static_cast<int>(load32(bits + off[n][2 * k]))),
                     _mm_set1_epi32(static_cast<int>(load32(bits + off[n][2 * k + 1]))));
  for (int n = 0; n < N; ++n)
    for (uint32_t k = 0; k < kEdgeGroup / 2; ++k) {
      const __m256i v = blend_lanes32(d[n][k], g[n].t[k], g[n].a[k], f.masks);
      store32(bits + off[n][2 * k], _mm256_extract_epi32(v, 0));
      store32(bits + off[n][2 * k + 1], _mm256_extract_epi32(v, 4));
    }
}

// The two record forms, as blend_whole_groups takes them.
struct NarrowForm {
  static constexpr int kBytes = 2;
  using Point = EdgePoint16;
  using Group = Group16;
  static bool load(const Point* p, Group& g) {
    g = load_group16(p);
    return true;
  }
  template <int N>
  static void blend(const Group (&g)[N], const int32_t (&off)[N][kEdgeGroup],
                    const FrameLanes& f) {
    blend_groups16(g, off, f);
  }
};

struct WideForm {
  static constexpr int kBytes = 4;
  using Point = EdgePoint32;
  using Group = Group32;
  static bool load(const Point* p, Group& g) { return load_group32(p, g); }
  template <int N>
  static void blend(const Group (&g)[N], const int32_t (&off)[N][kEdgeGroup],
                    const FrameLanes& f) {
    blend_groups32(g, off, f);
  }
};

// Whole groups from the table's start while they qualify, two at a time, so that the
// second group's reads need not wait for the first's writes; then one more if it does.
template <class Form>
uint32_t blend_whole_groups(const typename Form::Point* points, uint32_t count,
                            const FrameLanes& f) {
  uint32_t done = 0;
  while (count - done >= 2 * kEdgeGroup) {
    typename Form::Group g[2];
    if (!Form::load(points + done, g[0]) || !Form::load(points + done + kEdgeGroup, g[1]) ||
        !qualifies(g[0].at, f, nullptr) || !qualifies(g[1].at, f, &g[0].at))
      break;
    alignas(32) int32_t off[2][kEdgeGroup];
    offsets<Form::kBytes>(g[0].at, f, off[0]);
    offsets<Form::kBytes>(g[1].at, f, off[1]);
    Form::blend(g, off, f);
    done += 2 * kEdgeGroup;
  }
  if (count - done >= kEdgeGroup) {
    typename Form::Group g[1];
    if (Form::load(points + done, g[0]) && qualifies(g[0].at, f, nullptr)) {
      alignas(32) int32_t off[1][kEdgeGroup];
      offsets<Form::kBytes>(g[0].at, f, off[0]);
      Form::blend(g, off, f);
      done += kEdgeGroup;
    }
  }
  return done;
}

}  // namespace

uint32_t blend_edge_groups16_avx2(const EdgePoint16* points, uint32_t count,
                                  const EdgeGroupFrame& frame) {
  const EdgeMasks& masks = frame.masks;
  const FrameLanes f = frame_lanes(
      frame, _mm256_set1_epi64x(static_cast<long long>(
                 static_cast<uint64_t>(masks.red) << 16 | static_cast<uint64_t>(masks.green) << 32 |
                 static_cast<uint64_t>(masks.blue) << 48)));
  return blend_whole_groups<NarrowForm>(points, count, f);
}

uint32_t blend_edge_groups32_avx2(const EdgePoint32* points, uint32_t count,
                                  const EdgeGroupFrame& frame) {
  const EdgeMasks& masks = frame.masks;
  const auto lane = [](uint32_t v) { return static_cast<int>(v); };
  const FrameLanes f = frame_lanes(
      frame, _mm256_setr_epi32(0, lane(masks.red), lane(masks.green), lane(masks.blue), 0,
                               lane(masks.red), lane(masks.green), lane(masks.blue)));
  return blend_whole_groups<WideForm>(points, count, f);
}

}  // namespace zoruvu
