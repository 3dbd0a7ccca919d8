// The scan for a picture's outline pixels: opaque pixels on the picture's border or with a
// transparent pixel among their eight neighbours, in row order, each with the sides on which
// its direct neighbour is transparent or outside the picture.
//
// Each row's transparency is worked out once into a byte row padded with "transparent" on
// both sides, and the rows above and below are kept beside it (the rows outside the picture
// count as transparent too), so the neighbour tests are byte ORs that vectorise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "edging/edge_runs.h"
#include "edging/outline_source.h"
#include "loaders/heap_buffer.h"

namespace zoruvu {

// The byte rows the scan works in: above, current, below, their column-wise OR, and the
// edge marks of the current row.
class OutlineRows {
 public:
  explicit OutlineRows(int32_t width)
      : stride_(static_cast<size_t>(width) + 2), block_(5 * stride_) {}
  bool ok() const { return static_cast<bool>(block_); }
  uint8_t* row(int i) const { return block_.get() + static_cast<size_t>(i) * stride_; }

 private:
  size_t stride_;
  HeapBuffer<uint8_t> block_;
};

// 1 in padded[x + 1] where pixel x of row y is transparent; padded[0] and padded[width + 1]
// stand for the outside, as does every byte of a row beyond the picture.
template <int Bytes>
void transparency_row(const OutlineSurface& s, int32_t y, uint8_t* padded) {
  const int32_t w = s.width();
  if (y < 0 || y >= s.height()) {
    std::memset(padded, 1, static_cast<size_t>(w) + 2);
    return;
  }
  const std::byte* pixels = s.lock().row(y);
  const uint32_t key = s.key(), mask = s.rgb_mask();
  padded[0] = padded[w + 1] = 1;
  for (int32_t x = 0; x < w; ++x) {
    padded[x + 1] = is_transparent<Bytes>(pixels + static_cast<ptrdiff_t>(x) * Bytes, key, mask);
  }
}

// Calls visit(x, y, sides) for every outline pixel in row order (sides: kSide* bits).
template <int Bytes, class Visit>
void scan_outline(const OutlineSurface& s, const OutlineRows& rows, Visit&& visit) {
  const int32_t w = s.width(), h = s.height();
  uint8_t* up = rows.row(0);
  uint8_t* here = rows.row(1);
  uint8_t* down = rows.row(2);
  uint8_t* column = rows.row(3);  // up | here | down, per padded column
  uint8_t* edge = rows.row(4);
  transparency_row<Bytes>(s, -1, up);
  transparency_row<Bytes>(s, 0, here);
  for (int32_t y = 0; y < h; ++y) {
    transparency_row<Bytes>(s, y + 1, down);
    for (int32_t i = 0; i < w + 2; ++i) column[i] = up[i] | here[i] | down[i];
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t transparent_beside = column[x] | column[x + 2] | up[x + 1] | down[x + 1];
      edge[x] = static_cast<uint8_t>((here[x + 1] ^ 1) & transparent_beside);
    }
    for (int32_t x = 0; x < w; ++x) {
      if (!edge[x]) continue;
      const uint8_t sides = static_cast<uint8_t>(here[x] * kSideLeft | here[x + 2] * kSideRight |
                                                 up[x + 1] * kSideTop | down[x + 1] * kSideBottom);
      visit(x, y, sides);
    }
    uint8_t* old_up = up;
    up = here;
    here = down;
    down = old_up;
  }
}

}  // namespace zoruvu
