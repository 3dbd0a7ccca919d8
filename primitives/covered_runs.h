// The runs of covered pixels of a locked surface: maximal sequences, within one row, of
// pixels whose value (limited to a mask) differs from a key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"

namespace zoruvu {

// A palettised pixel: one byte, the palette index.
struct IndexedPixel {
  static constexpr int kBytes = 1;
  static uint32_t load(const std::byte* p) { return static_cast<uint32_t>(p[0]); }
};

struct CoverageSource {
  const std::byte* bits;
  ptrdiff_t pitch;
  int32_t width;
  int32_t height;
  uint32_t mask;  // the bits that take part: the channel masks, or the palette index
  uint32_t key;   // a pixel is covered when (pixel AND mask) differs from it
};

// Calls on_run(x1, x2, y) for each run from column x1 to x2 - 1 of row y, rows from top to
// bottom, runs from left to right. on_run returns false to stop the scan early.
template <class Px, class OnRun>
void for_each_covered_run(const CoverageSource& s, OnRun&& on_run) {
  for (int32_t y = 0; y < s.height; ++y) {
    const std::byte* row = s.bits + static_cast<ptrdiff_t>(y) * s.pitch;
    auto covered = [&](int32_t x) {
      return (Px::load(row + static_cast<ptrdiff_t>(x) * Px::kBytes) & s.mask) != s.key;
    };
    int32_t x = 0;
    while (x < s.width) {
      while (x < s.width && !covered(x)) ++x;
      if (x == s.width) break;
      const int32_t start = x;
      while (x < s.width && covered(x)) ++x;
      if (!on_run(start, x, y)) return;
    }
  }
}

}  // namespace zoruvu
