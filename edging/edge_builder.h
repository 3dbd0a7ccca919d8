// What every edge-table builder shares: dropping the old table first (old_edge_table.h), the
// darkest non-black value that opaque black pixels are raised to (so colour-keyed copies
// with key 0 keep them), and the working table that collects records in row order and
// becomes the picture's exact-size table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/library_state.h"
#include "core/pixel_format.h"
#include "edging/old_edge_table.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// 0x0821 at 5-6-5, 0x0421 at any other 16-bit format, 0x010101 at 24 and 32 bits.
constexpr uint32_t darkest_non_black(uint32_t bits_per_pixel, uint32_t green_mask) {
  if (bits_per_pixel == 16) return is_rgb565(green_mask) ? 0x0821u : 0x0421u;
  return 0x010101u;
}

// The record of pixel value p at (x, y), its channels kept in place under the masks; the
// weight is left for the builder to set.
template <class Point>
Point edge_point_at(int32_t x, int32_t y, uint32_t p, uint32_t red_mask, uint32_t green_mask,
                    uint32_t blue_mask) {
  using Component = decltype(Point::R);
  Point e{};
  e.X = x;
  e.Y = y;
  e.R = static_cast<Component>(p & red_mask);
  e.G = static_cast<Component>(p & green_mask);
  e.B = static_cast<Component>(p & blue_mask);
  return e;
}

// Records of one form (EdgePoint16 or EdgePoint32), one slot per candidate pixel.
template <class Point>
class EdgeWorkingTable {
 public:
  // A count whose bytes would not fit in a size_t (a huge surface on a 32-bit host) gives
  // no table rather than a short one.
  explicit EdgeWorkingTable(size_t candidates)
      : points_(candidates > SIZE_MAX / sizeof(Point)
                    ? nullptr
                    : static_cast<Point*>(library_alloc(sizeof(Point) * (candidates ? candidates : 1)))),
        capacity_(candidates) {}
  ~EdgeWorkingTable() { library_free(points_); }
  EdgeWorkingTable(const EdgeWorkingTable&) = delete;
  EdgeWorkingTable& operator=(const EdgeWorkingTable&) = delete;

  bool ok() const { return points_ != nullptr; }
  void append(const Point& p) { points_[count_++] = p; }
  uint32_t count() const { return count_; }
  Point* records() const { return points_; }

  // Hands the records to the picture as a block of exactly their size. When that block
  // cannot be had the working table itself becomes the picture's table, so no record of
  // a pixel already cleared is lost.
  void install(tag_vek_Picture& picture) {
    Point* exact = nullptr;
    if (count_ == capacity_) {
      exact = points_;  // already of exactly the records' size
      points_ = nullptr;
    } else {
      exact = static_cast<Point*>(library_alloc(sizeof(Point) * (count_ ? count_ : 1)));
    }
    if (exact == nullptr) {
      exact = points_;
      points_ = nullptr;
    } else if (points_) {
      std::memcpy(exact, points_, sizeof(Point) * count_);
    }
    picture.Edges = exact;
    picture.EdgeCount = count_;
  }

 private:
  Point* points_;
  size_t capacity_;
  uint32_t count_ = 0;
};

// Gives the picture a table without records (a block of its own, as every built table is),
// for depths no pixel is visited at; false when even that block cannot be had.
inline bool install_empty_table(tag_vek_Picture& picture) {
  EdgeWorkingTable<EdgePoint16> empty(0);
  if (!empty.ok()) return false;
  empty.install(picture);
  return true;
}

}  // namespace zoruvu
