// Rotation with nearest sampling: the inverse mapping from a destination offset to a picture
// pixel, its rounding rule, and the row kernels that apply it.
//
// Every mapped coordinate is computed per pixel in double precision, in the order written
// below and without fused multiply-adds (the library is built with -ffp-contract=off), so the
// scalar kernel, the AVX2 kernel and any straightforward per-pixel loop choose the same
// source pixel to the bit.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"

namespace zoruvu {

// The rounding rule of the mapping: t = trunc(10 v); when t % 10 (truncating, with the sign
// of t) is 5 or more, ceil(v), otherwise floor(v). Negative v therefore always round down:
// -0.05 gives -1. Defined here for every finite v; the result is saturated to int64.
inline int64_t round_mapped(double v) {
  constexpr double kLimit = 9.0e15;  // well inside int64, still an exact double
  if (!(v > -kLimit && v < kLimit)) return v < 0 ? INT64_MIN : INT64_MAX;
  const int64_t t = static_cast<int64_t>(v * 10.0);
  return static_cast<int64_t>(t % 10 >= 5 ? std::ceil(v) : std::floor(v));
}

// The same rule for a coordinate that is only of use inside 0 .. size - 1, returning -1 for
// every other one. For v >= 0, with n = trunc(v) = floor(v) and d = trunc(10 v) - 10 n: the
// rounding of 10 v never falls below 10 n and never passes 10 n + 10, so d is 0 .. 10, and
// t % 10 >= 5 exactly when 5 <= d <= 9 (then v is not whole and ceil(v) = n + 1).
// This is the form the vector kernels compute lane by lane. It has internal linkage, so that
// a kernel file built for its own instruction set keeps its own copy and the linker never
// hands that one to portable code.
namespace {
inline int32_t sample_index(double v, int32_t size) {
  if (!(v >= 0.0 && v < static_cast<double>(size))) return -1;  // -0.0 passes, as floor(-0.0) = 0
  const int64_t n = static_cast<int64_t>(v);                // trunc, exact below 2^63
  const int64_t d = static_cast<int64_t>(v * 10.0) - n * 10;
  const int64_t r = (d >= 5 && d < 10) ? n + 1 : n;
  return r < size ? static_cast<int32_t>(r) : -1;
}
}  // namespace

// The turn of one call: pivot (cx, cy) in picture coordinates, co = cos, si = sin of the
// angle, and the picture's size.
struct Rotation {
  double cx, cy, co, si;
  int32_t w, h;
};

// A destination offset (i, j) comes from the picture point
//   px = cx + (i - cx) co - (j - cy) si,   py = cy + (j - cy) co + (i - cx) si.
// The second term of each (the one depending on j for px, on i for py) is evaluated as
// written; these helpers give the two terms that stay fixed along a row.
struct RowTerms {
  double x_row;  // (j - cy) si, subtracted from cx + (i - cx) co
  double y_row;  // cy + (j - cy) co, to which (i - cx) si is added
};

inline RowTerms row_terms(const Rotation& r, int64_t j) {
  const double dj = static_cast<double>(j) - r.cy;
  return {dj * r.si, r.cy + dj * r.co};
}

inline double source_x(const Rotation& r, const RowTerms& t, double di) {
  return r.cx + di * r.co - t.x_row;
}
inline double source_y(const Rotation& r, const RowTerms& t, double di) {
  return t.y_row + di * r.si;
}

// Source columns and rows for the n destination offsets i0 .. i0 + n - 1 of one row:
// sx[k] is -1 where the point falls outside the picture (then sy[k] is 0).
void map_row_portable(const Rotation& r, const RowTerms& t, int64_t i0, int n, int32_t* sx,
                      int32_t* sy);
// The same, four columns at a time with AVX2 doubles; equal to the bit.
void map_row_avx2(const Rotation& r, const RowTerms& t, int64_t i0, int n, int32_t* sx,
                  int32_t* sy);

// Writes the mapped picture pixels of one row chunk: a pixel is written where it was mapped
// inside the picture and differs from key. Branch-free: an unmapped or keyed point stores
// the destination's own value back.
template <class Px>
void copy_mapped_row(std::byte* __restrict dst, const std::byte* __restrict src, ptrdiff_t pitch,
                     const int32_t* sx, const int32_t* sy, int n, uint32_t key) {
  for (int k = 0; k < n; ++k) {
    const bool mapped = sx[k] >= 0;
    const std::byte* at = src + sy[k] * pitch + static_cast<ptrdiff_t>(mapped ? sx[k] : 0) * Px::kBytes;
    const uint32_t p = Px::load(at);
    std::byte* out = dst + static_cast<ptrdiff_t>(k) * Px::kBytes;
    const uint32_t old = Px::load(out);
    Px::store(out, mapped && p != key ? p : old);
  }
}

}  // namespace zoruvu
