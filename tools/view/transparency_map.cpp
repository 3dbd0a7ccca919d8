#include "view/transparency_map.h"

#include <algorithm>
#include <cstring>

#include "view/formatted.h"
#include "view/pixel_layout.h"

namespace view {
namespace {

// Marks the transparent pixels of one row: a select over the row, no branch per pixel.
template <int kBytes>
void mark_transparent_row(const uint8_t* row, int width, uint32_t mask, uint32_t key,
                          PixelClass* out) {
  for (int x = 0; x < width; ++x) {
    uint32_t value = 0;
    std::memcpy(&value, row + x * kBytes, kBytes);
    out[x] = (value & mask) == key ? PixelClass::kKey : PixelClass::kOpaque;
  }
}

using RowMarker = void (*)(const uint8_t*, int, uint32_t, uint32_t, PixelClass*);

RowMarker row_marker(int bytes) {
  switch (bytes) {
    case 2:
      return mark_transparent_row<2>;
    case 3:
      return mark_transparent_row<3>;
    case 4:
      return mark_transparent_row<4>;
    default:
      return nullptr;
  }
}

// Transparent pixels found so far are kKey (unvisited) or kEdgePoint; the walk gives each
// one it reaches a class of its own through `settle`, so that it is taken once.
class GroupWalk {
 public:
  explicit GroupWalk(TransparencyMap& map) : map_(map), reached_(map.classes.size(), 0) {
    work_.reserve(64);
  }

  bool reached(size_t index) const { return reached_[index] != 0; }

  // Takes the group of `start` (transparent, not yet reached); calls visit(index) for each
  // of its pixels and returns them in `members` when asked.
  template <class Visit>
  void take_group(size_t start, Visit visit) {
    reached_[start] = 1;
    work_.clear();
    work_.push_back(static_cast<uint32_t>(start));
    const size_t width = static_cast<size_t>(map_.width);
    const size_t height = static_cast<size_t>(map_.height);
    while (!work_.empty()) {
      const size_t index = work_.back();
      work_.pop_back();
      visit(index);
      const size_t x = index % width;
      const size_t y = index / width;
      if (x > 0) offer(index - 1);
      if (x + 1 < width) offer(index + 1);
      if (y > 0) offer(index - width);
      if (y + 1 < height) offer(index + width);
    }
  }

 private:
  void offer(size_t index) {
    if (reached_[index] || map_.classes[index] == PixelClass::kOpaque) return;
    reached_[index] = 1;
    work_.push_back(static_cast<uint32_t>(index));
  }

  TransparencyMap& map_;
  std::vector<uint8_t> reached_;
  std::vector<uint32_t> work_;  // never more than one entry per pixel
};

bool on_border(const TransparencyMap& map, size_t index) {
  const int x = static_cast<int>(index % static_cast<size_t>(map.width));
  const int y = static_cast<int>(index / static_cast<size_t>(map.width));
  return x == 0 || y == 0 || x == map.width - 1 || y == map.height - 1;
}

// The enclosed group at `start`: its pixels become kHole (edge points stay kEdgePoint) and
// it counts as a hole when one of them is not an edge point.
void take_enclosed_group(TransparencyMap& map, GroupWalk& walk, size_t start) {
  uint32_t pixels = 0;
  size_t first = SIZE_MAX;
  RECT bounds = {map.width, map.height, 0, 0};
  walk.take_group(start, [&](size_t index) {
    const LONG x = static_cast<LONG>(index % static_cast<size_t>(map.width));
    const LONG y = static_cast<LONG>(index / static_cast<size_t>(map.width));
    bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
              std::max(bounds.bottom, y + 1)};
    if (map.classes[index] == PixelClass::kEdgePoint) return;
    map.classes[index] = PixelClass::kHole;
    ++pixels;
    first = std::min(first, index);
  });
  if (pixels == 0) return;
  HoleSummary& holes = map.holes;
  if (holes.holes == 0) {
    holes.first = {static_cast<LONG>(first % static_cast<size_t>(map.width)),
                   static_cast<LONG>(first / static_cast<size_t>(map.width))};
    holes.first_bounds = bounds;
  }
  ++holes.holes;
  holes.pixels += pixels;
}

void find_holes(TransparencyMap& map) {
  GroupWalk walk(map);
  const size_t count = map.classes.size();
  // Every group that reaches the border is taken from its border pixels first.
  for (size_t index = 0; index < count; ++index) {
    if (map.classes[index] != PixelClass::kOpaque && !walk.reached(index) &&
        on_border(map, index)) {
      walk.take_group(index, [](size_t) {});
    }
  }
  // Groups in row order of their first pixel, so the first hole is the topmost.
  for (size_t index = 0; index < count; ++index) {
    if (map.classes[index] != PixelClass::kOpaque && !walk.reached(index)) {
      take_enclosed_group(map, walk, index);
    }
  }
}

}  // namespace

TransparencyMap map_transparency(tag_vek_Picture* picture, const std::vector<EdgeSample>& edges) {
  TransparencyMap map;
  if (!picture || !picture->Surface) return map;
  DDCOLORKEY key = {};
  map.keyed = picture->Surface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
  map.key = key.dwColorSpaceLowValue;
  const PixelLayout layout = layout_of(picture->Surface);
  SurfaceLock lock(picture->Surface);
  const RowMarker mark = row_marker(lock.bytes_per_pixel());
  if (!lock.locked() || !mark) return map;
  map.width = lock.width();
  map.height = lock.height();
  map.classes.assign(static_cast<size_t>(map.width) * map.height, PixelClass::kOpaque);
  if (map.keyed) {
    for (int y = 0; y < map.height; ++y) {
      mark(lock.row(y), map.width, layout.rgb_mask(), map.key,
           &map.classes[static_cast<size_t>(y) * map.width]);
    }
  }
  for (const EdgeSample& edge : edges) {
    if (edge.x >= 0 && edge.y >= 0 && edge.x < map.width && edge.y < map.height) {
      map.classes[static_cast<size_t>(edge.y) * map.width + edge.x] = PixelClass::kEdgePoint;
    }
  }
  map.transparent =
      static_cast<uint32_t>(std::count_if(map.classes.begin(), map.classes.end(),
                                          [](PixelClass c) { return c != PixelClass::kOpaque; }));
  find_holes(map);
  return map;
}

std::string first_hole_text(const HoleSummary& holes) {
  const RECT& box = holes.first_bounds;
  return formatted("the first at (%ld, %ld), its hole within {%ld, %ld, %ld, %ld}",
                   static_cast<long>(holes.first.x), static_cast<long>(holes.first.y),
                   static_cast<long>(box.left), static_cast<long>(box.top),
                   static_cast<long>(box.right), static_cast<long>(box.bottom));
}

}  // namespace view
