// The rotation's fast row kernel: eight destination pixels at a time, sampled through a
// fixed-point step, for 16- and 32-bit pixels.
//
// Why it gives the exact rule's pixels: for v >= 0 the rule rounds v to the nearest integer
// (halves up) except within floating-point noise of a multiple of 0.5, and for v < 0 it
// gives a negative index. So wherever v is farther than that from every multiple of 0.5,
// any close enough estimate of v gives the same index. Each group of eight starts from the
// exact double mapping of its first column, held in 16.16 fixed point (error below 1 unit),
// and steps by cos or sin in 16.16 (error <= 1/2 unit per step): after 7 steps the estimate
// is within 4.5 units (plus the double mapping's own ~1e-12) of the mapped value. A lane
// whose estimate lies within kMargin = 16 units (2^-12) of a multiple of 0.5 could round
// either way, and its whole group is then mapped exactly instead; that is a few groups in
// a thousand, except at angles whose mapped points are all whole (multiples of 90
// degrees), which the exact mapping then does throughout.
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <type_traits>

#include "blit/rotate_fast.h"
#include "blit/rotate_fixed_point.h"

namespace zoruvu {
namespace {

constexpr int32_t kMargin = 16;



// The eight lane estimates of one coordinate, and the lanes near a multiple of 0.5.
struct Lanes {
  __m256i v;
  __m256i on_boundary;
};

Lanes lanes_from(double first, __m256i steps) {
  const __m256i v = _mm256_add_epi32(_mm256_set1_epi32(fixed_anchor(first)), steps);
  const __m256i phase = _mm256_and_si256(_mm256_add_epi32(v, _mm256_set1_epi32(kMargin)),
                                         _mm256_set1_epi32(kHalf - 1));
  return {v, _mm256_cmpgt_epi32(_mm256_set1_epi32(2 * kMargin), phase)};
}

// Lanes that round into 0 .. size - 1: v >= 0 and v + 1/2 < size.
__m256i inside(__m256i v, int32_t size) {
  return _mm256_and_si256(_mm256_cmpgt_epi32(v, _mm256_set1_epi32(-1)),
                          _mm256_cmpgt_epi32(_mm256_set1_epi32(size * kOne - kHalf), v));
}

__m256i rounded(__m256i v) {
  return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_set1_epi32(kHalf)), 16);
}

// Eight source pixels by index (in pixels from the surface start), zero-extended. Lanes
// outside `mask` read pixel 0 instead, so every read is inside the surface. Eight plain
// loads: on the processors measured they beat the gather instruction.
template <int Bytes>
__m256i gather(const std::byte* src, __m256i index, __m256i mask) {
  alignas(32) int32_t at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), _mm256_and_si256(index, mask));
  using Word = std::conditional_t<Bytes == 2, uint16_t, uint32_t>;
  Word p[8];
  for (int k = 0; k < 8; ++k) std::memcpy(&p[k], src + static_cast<ptrdiff_t>(at[k]) * Bytes, Bytes);
  return _mm256_setr_epi32(static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]),
                           static_cast<int32_t>(p[2]), static_cast<int32_t>(p[3]),
                           static_cast<int32_t>(p[4]), static_cast<int32_t>(p[5]),
                           static_cast<int32_t>(p[6]), static_cast<int32_t>(p[7]));
}

// Writes the lanes of `pixels` selected by `keep` over the eight destination pixels.
template <int Bytes>
void store_kept(std::byte* dst, __m256i pixels, __m256i keep);

template <>
void store_kept<4>(std::byte* dst, __m256i pixels, __m256i keep) {
  auto* at = reinterpret_cast<__m256i*>(dst);
  _mm256_storeu_si256(at, _mm256_blendv_epi8(_mm256_loadu_si256(at), pixels, keep));
}

template <>
void store_kept<2>(std::byte* dst, __m256i pixels, __m256i keep) {
  // Pack the eight 32-bit lanes to 16 bits, in order.
  const __m128i p = _mm256_castsi256_si128(
      _mm256_permute4x64_epi64(_mm256_packus_epi32(pixels, pixels), 0x08));
  const __m128i k = _mm256_castsi256_si128(
      _mm256_permute4x64_epi64(_mm256_packs_epi32(keep, keep), 0x08));
  auto* at = reinterpret_cast<__m128i*>(dst);
  _mm_storeu_si128(at, _mm_blendv_epi8(_mm_loadu_si128(at), p, k));
}

}  // namespace

bool fast_rotation_applies(const Rotation& r, const std::byte* src, ptrdiff_t pitch,
                           int bytes) {
  (void)src;
  return (bytes == 2 || bytes == 4) && r.w < 16384 && r.h < 16384 && pitch > 0 &&
         pitch % bytes == 0 && static_cast<int64_t>(pitch) * r.h < (int64_t{1} << 31);
}

template <int Bytes>
int64_t rotate_row_fast_avx2(const Rotation& r, const RowTerms& t, int64_t i0, int64_t n,
                             std::byte* dst, const std::byte* src, ptrdiff_t pitch,
                             uint32_t key) {
  const __m256i k = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i x_steps = _mm256_mullo_epi32(k, _mm256_set1_epi32(fixed(r.co)));
  const __m256i y_steps = _mm256_mullo_epi32(k, _mm256_set1_epi32(fixed(r.si)));
  const __m256i row_pixels = _mm256_set1_epi32(static_cast<int32_t>(pitch / Bytes));
  const __m256i keys = _mm256_set1_epi32(static_cast<int32_t>(key));
  int64_t done = 0;
  for (; done + 8 <= n; done += 8) {
    const double di = static_cast<double>(i0 + done) - r.cx;
    const double vx = mapped_x(r, t, di), vy = mapped_y(r, t, di);
    if (!anchors_in_range(vx, vy)) break;
    const Lanes x = lanes_from(vx, x_steps);
    const Lanes y = lanes_from(vy, y_steps);
    std::byte* out = dst + done * Bytes;
    if (!_mm256_testz_si256(_mm256_or_si256(x.on_boundary, y.on_boundary), _mm256_set1_epi32(-1))) {
      rotate_columns_exact<Bytes>(r, t, i0 + done, 8, out, src, pitch, key);
      continue;
    }
    const __m256i mapped = _mm256_and_si256(inside(x.v, r.w), inside(y.v, r.h));
    const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(rounded(y.v), row_pixels),
                                           rounded(x.v));
    const __m256i pixels = gather<Bytes>(src, index, mapped);
    const __m256i keep = _mm256_andnot_si256(_mm256_cmpeq_epi32(pixels, keys), mapped);
    store_kept<Bytes>(out, pixels, keep);
  }
  return done;
}

template int64_t rotate_row_fast_avx2<2>(const Rotation&, const RowTerms&, int64_t, int64_t,
                                         std::byte*, const std::byte*, ptrdiff_t, uint32_t);
template int64_t rotate_row_fast_avx2<4>(const Rotation&, const RowTerms&, int64_t, int64_t,
                                         std::byte*, const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
