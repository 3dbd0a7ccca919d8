// 32-bit machine arithmetic on signed words, defined for every input: sums, differences and
// products wrap modulo 2^32 as the processor's do, and a division truncates toward zero.
// Coordinates, times and steps that are defined as 32-bit words (host positions, frame
// offsets and durations, transition rectangles) use these wherever a value near the ends of
// the range could carry out of 32 bits.
#pragma once

#include <cstdint>

namespace zoruvu::word32 {

constexpr int32_t add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// a / b for b != 0, truncating; the one quotient that does not fit, -2^31 / -1, wraps to
// -2^31.
constexpr int32_t div(int32_t a, int32_t b) {
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

}  // namespace zoruvu::word32
