// The fixed-point terms the rotation's vector kernels share: 16.16 values, the step and
// anchor conversions, and the exact mapping of an anchor's column (as in rotate_nearest.h).
//
// Only for the kernels' own files, each built for its instruction set: everything here has
// internal linkage, so each file keeps its own copy and no copy built for AVX2 or AVX-512
// can be handed by the linker to portable callers.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "blit/rotate_nearest.h"

namespace zoruvu {
namespace {

constexpr int32_t kOne = 65536;
constexpr int32_t kHalf = kOne / 2;
constexpr double kAnchorLimit = 16384.0;  // |v| below 2^14 keeps every lane inside int32

// v in 16.16 fixed point: rounded for the steps (once per call), truncated for the anchors
// (within one unit, which the margin allows for).
inline int32_t fixed(double v) { return static_cast<int32_t>(std::lrint(v * kOne)); }
inline int32_t fixed_anchor(double v) { return _mm_cvttsd_si32(_mm_set_sd(v * kOne)); }

inline double mapped_x(const Rotation& r, const RowTerms& t, double di) { return r.cx + di * r.co - t.x_row; }
inline double mapped_y(const Rotation& r, const RowTerms& t, double di) { return t.y_row + di * r.si; }

// Whether both anchors' values keep every lane of their steps inside int32.
inline bool anchors_in_range(double vx, double vy) {
  return vx > -kAnchorLimit && vx < kAnchorLimit && vy > -kAnchorLimit && vy < kAnchorLimit;
}

}  // namespace
}  // namespace zoruvu
