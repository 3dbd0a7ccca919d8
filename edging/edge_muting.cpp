// Edge muting: every opaque pixel within `width` pixels of the transparent area, or of the
// outside of the picture, becomes an edge point whose Alpha falls linearly across the band:
//
//   k     = the chessboard distance from the pixel to the nearest transparent pixel or to
//           the nearest position just outside the surface (1 next to the outline)
//   Alpha = (width - k + 1) * (256 - m) / width     for k <= width, truncating
//
// with 256 - m the largest Alpha under which the pixel's unweighted colour saturates no
// channel. So Alpha is 256 - m next to the outline and (256 - m) / width at the band's inner
// side; the pixel keeps its own colour.
//
// k is the first ring around the pixel (the pixels at chessboard distance k) that holds a
// transparent pixel, where a ring reaching beyond the surface counts as holding one. Rather
// than search rings pixel by pixel, which costs up to 4 x width^2 reads per pixel, a
// distance transform finds every k at once: a pass down and a pass up, each giving a pixel
// one more than the smallest of its four neighbours already visited, yield the exact
// chessboard distance. Values are capped at width + 1, the first value outside the band.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "edging/edge_builder.h"
#include "edging/old_edge_table.h"
#include "edging/outline_source.h"
#include "loaders/heap_buffer.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

struct Distances {
  uint32_t* d;  // width x height, row by row
  int32_t width;
  int32_t height;
  uint32_t* row(int32_t y) const { return d + static_cast<size_t>(y) * width; }
};

// The pass down: transparent pixels are 0, pixels on the surface's border 1 (the outside is
// next to them), every other pixel one more than the smallest of its left, upper-left, upper
// and upper-right neighbours.
template <int Bytes>
void distances_down(const OutlineSurface& s, uint32_t cap, const Distances& out) {
  const int32_t w = out.width, h = out.height;
  const uint32_t key = s.key(), mask = s.rgb_mask();
  for (int32_t y = 0; y < h; ++y) {
    const std::byte* pixels = s.lock().row(y);
    uint32_t* d = out.row(y);
    const uint32_t* up = y > 0 ? out.row(y - 1) : nullptr;
    const bool border_row = y == 0 || y == h - 1;
    for (int32_t x = 0; x < w; ++x) {
      const bool transparent = is_transparent<Bytes>(pixels + static_cast<ptrdiff_t>(x) * Bytes, key, mask);
      uint32_t v = 1;
      if (!border_row && x > 0 && x < w - 1) {
        const uint32_t nearest = std::min({d[x - 1], up[x - 1], up[x], up[x + 1]});
        v = std::min(cap, nearest + 1);
      }
      d[x] = transparent ? 0 : v;
    }
  }
}

// The pass up: each inner pixel takes one more than the smallest of its right, lower-right,
// lower and lower-left neighbours when that is nearer.
void distances_up(const Distances& out) {
  const int32_t w = out.width, h = out.height;
  for (int32_t y = h - 2; y >= 1; --y) {
    uint32_t* d = out.row(y);
    const uint32_t* down = out.row(y + 1);
    for (int32_t x = w - 2; x >= 1; --x) {
      const uint32_t nearest = std::min({d[x + 1], down[x + 1], down[x], down[x - 1]});
      d[x] = std::min(d[x], nearest + 1);
    }
  }
}

template <int Bytes, class Point>
bool mute_band(const OutlineSurface& s, uint32_t width, tag_vek_Picture& picture) {
  const LockedSurface& lock = s.lock();
  const size_t area = static_cast<size_t>(s.width()) * static_cast<size_t>(s.height());
  if (area > SIZE_MAX / sizeof(uint32_t)) return false;
  HeapBuffer<uint32_t> buffer(area * sizeof(uint32_t));
  if (!buffer) return false;
  const Distances distances{buffer.get(), s.width(), s.height()};
  // No distance reaches half the surface's smaller side, so a cap below 2^31 loses nothing.
  const uint32_t cap = std::min<uint32_t>(width, 0x7FFFFFFFu) + 1;
  distances_down<Bytes>(s, cap, distances);
  distances_up(distances);

  auto in_band = [&](uint32_t k) { return k != 0 && k <= width; };
  size_t band = 0;
  for (size_t i = 0; i < area; ++i) band += in_band(buffer.get()[i]);
  EdgeWorkingTable<Point> table(band);
  if (!table.ok()) return false;
  const UnsaturatingAlpha unsaturating(lock);
  for (int32_t y = 0; y < s.height(); ++y) {
    const std::byte* pixels = lock.row(y);
    const uint32_t* d = distances.row(y);
    for (int32_t x = 0; x < s.width(); ++x) {
      const uint32_t k = d[x];
      if (!in_band(k)) continue;
      const uint32_t p = PixelStorage<Bytes>::load(pixels + static_cast<ptrdiff_t>(x) * Bytes);
      Point e = edge_point_at<Point>(x, y, p, lock.red_mask(), lock.green_mask(), lock.blue_mask());
      // Formed at 64 bits: (width - k + 1) * 256 outgrows 32 bits only for bands wider than
      // any picture, where it still gives the value the formula means.
      const uint64_t fade = static_cast<uint64_t>(width - k + 1) * unsaturating(e.R, e.G, e.B);
      e.Alpha = static_cast<uint16_t>(fade / width);
      table.append(e);
    }
  }
  // Every band pixel was found before any is cleared.
  clear_to_key<Bytes>(lock, table.records(), table.count(), s.key());
  table.install(picture);
  return true;
}

}  // namespace
}  // namespace zoruvu

void VEKAPI tag_vek_Picture::EdgingMute(DWORD width) {
  using namespace zoruvu;
  if (width == 0 || !Surface) return;
  if (!drop_old_edge_table(*this)) return;
  const OutlineSurface surface(Surface);
  if (!surface.ok()) return;
  switch (surface.lock().bits_per_pixel()) {
    case 16: mute_band<2, EdgePoint16>(surface, width, *this); break;
    case 24: mute_band<3, EdgePoint32>(surface, width, *this); break;
    case 32: mute_band<4, EdgePoint32>(surface, width, *this); break;
    default: break;
  }
}
