// Edge points eight at a time.
//
// A host's table is usually in row order with columns rising, and on a sprite drawn inside
// the destination nearly every record lands. The group kernels take the table eight records
// at a time and blend a group at once when all eight land inside (and inside the copied
// rectangle) and they are strictly rising in (Y, X), so that no two fall on one pixel. Such
// a group neither stops nor skips in the record-by-record walk, and its blends do not
// depend on each other, so its pixels are those of that walk. The first group that is not
// so goes back to the caller, which walks it record by record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "edging/edge_blend.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// What a call's groups share, in 32-bit lanes. A record (X, Y) lands inside when
// x_low <= X <= x_high and y_low <= Y <= y_high; it lands on the pixel at byte offset
// y * pitch + x * bytes, with y = Y + y_origin and x = X + x_origin (mirrored:
// x = x_origin - X), formed with wrapping 32-bit sums, which are exact for every record
// inside.
struct EdgeGroupFrame {
  std::byte* bits;
  int32_t pitch;
  int32_t x_origin;
  int32_t y_origin;
  int32_t x_low, x_high;
  int32_t y_low, y_high;
  bool mirrored;
  EdgeMasks masks;
};

// Each blends whole groups from the table's start while they qualify and returns the count
// of records blended (a multiple of eight). The 16-bit kernel draws on 2-byte pixels, the
// wide one on 4-byte pixels whose masks all lie below bit 24; a wide group holding a weight
// above 256 (which only a host's own table has) does not qualify.
uint32_t blend_edge_groups16_avx2(const EdgePoint16* points, uint32_t count,
                                  const EdgeGroupFrame& frame);
uint32_t blend_edge_groups32_avx2(const EdgePoint32* points, uint32_t count,
                                  const EdgeGroupFrame& frame);

inline constexpr uint32_t kEdgeGroup = 8;

}  // namespace zoruvu
