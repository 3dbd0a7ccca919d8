// Solid five-pointed stars as polygons, and the working lists the star transitions build
// them in.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "zoruvu/win32.h"

namespace zoruvu {

// Conversion of a real to a 32-bit integer by truncation toward zero, saturated at the
// ends of the range (and 0 for NaN) instead of undefined.
inline int32_t truncate_to_int32(double v) {
  if (!(v == v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}

inline int32_t saturate_to_int32(int64_t v) {
  return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int32_t>(v);
}

// The five vertex directions of a star: vertex k lies at angle k a with a = 0.8 pi
// (144 degrees), so the sequence top, lower right, upper left, upper right, lower left
// traces the pentagram in one stroke; filled with the WINDING rule its inner pentagon
// (winding number 2) is filled too.
struct StarShape {
  double sine[5], cosine[5];

  StarShape() {
    constexpr double kStep = 2.5132741228718345;
    for (int k = 0; k < 5; ++k) {
      sine[k] = std::sin(k * kStep);
      cosine[k] = std::cos(k * kStep);
    }
  }
};

// The point list and count list of up to `capacity` stars, in blocks of the library heap
// freed with the object (or earlier by release()).
class StarList {
 public:
  // ok() is false when the lists could not be had (or capacity is below 1 or too large).
  explicit StarList(int64_t capacity);
  ~StarList() { release(); }
  StarList(const StarList&) = delete;
  StarList& operator=(const StarList&) = delete;

  bool ok() const { return points_ != nullptr && counts_ != nullptr; }
  int count() const { return count_; }
  const POINT* points() const { return points_; }
  const INT* counts() const { return counts_; }
  const POINT* star(int i) const { return points_ + static_cast<size_t>(i) * 5; }

  // Appends the star centred on (x, y) with radii rx, ry: vertex k is
  // (x + trunc(rx sin(k a)), y - trunc(ry cos(k a))).
  void add(const StarShape& shape, int32_t x, int32_t y, double rx, double ry);
  // Keeps the stars for which wanted(star's five vertices) holds, in their order.
  template <class Wanted>
  void keep_if(Wanted&& wanted) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
      if (!wanted(star(i))) continue;
      if (kept != i) std::copy(star(i), star(i) + 5, points_ + static_cast<size_t>(kept) * 5);
      ++kept;
    }
    count_ = kept;
  }
  void release();

 private:
  POINT* points_ = nullptr;
  INT* counts_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
};

// The region of the stars (WINDING), installed as the clip list of `clipper` on the
// destination for one Blt of src_rect onto dest_rect with DDBLT_WAIT. The lists are
// released as soon as the region is made.
//
// Before the region is made, stars that cover no pixel the blit can draw (inside
// dest_rect and the destination surface) are left out, and stars larger than a few screens
// are cut to those pixels (star_reach.h): the region has the stars' pixels there, and the
// clipper keeps that star clip list. Afterwards the
// destination has the clipper it had before the call attached again (none in the usual
// case), or none when that cannot be put back. Draws nothing when the region or its data
// cannot be had, or when the clipper cannot be attached or take the list.
void reveal_through_stars(StarList& stars, IDirectDrawSurface* dest, const RECT* dest_rect,
                          IDirectDrawClipper* clipper, IDirectDrawSurface* src,
                          const RECT* src_rect);

}  // namespace zoruvu
