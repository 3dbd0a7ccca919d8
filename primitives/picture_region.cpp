// Picture regions: the union of one-row rectangles over every run of covered pixels.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/locked_surface.h"
#include "primitives/covered_runs.h"
#include "zoruvu/globals.h"
#include "zoruvu/primitives.h"

namespace zoruvu {
namespace {

int clamp_to_int(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The union of rectangles, kept in two region handles used in turn: each new rectangle is
// combined from the current handle into the other one, which then becomes current. Any
// region call that fails loses the union, so the result is then null rather than a
// region with pieces missing.
class RegionUnion {
 public:
  RegionUnion() = default;
  RegionUnion(const RegionUnion&) = delete;
  RegionUnion& operator=(const RegionUnion&) = delete;
  ~RegionUnion() { drop(); }

  // False when the union failed; it is then empty.
  bool add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const int l = clamp_to_int(left), t = clamp_to_int(top);
    const int r = clamp_to_int(right), b = clamp_to_int(bottom);
    if (!current_) {
      current_ = CreateRectRgn(l, t, r, b);
      other_ = CreateRectRgn(l, t, r, b);
      if (!current_ || !other_) drop();
      return current_ != nullptr;
    }
    HRGN piece = CreateRectRgn(l, t, r, b);
    const bool combined = piece && CombineRgn(other_, current_, piece, RGN_OR) != ERROR;
    if (piece) DeleteObject(piece);
    if (!combined) {
      drop();
      return false;
    }
    std::swap(current_, other_);
    return true;
  }

  // The union (null when nothing was added or a call failed); the caller owns it.
  HRGN take() {
    HRGN result = current_;
    if (other_) DeleteObject(other_);
    current_ = other_ = nullptr;
    return result;
  }

 private:
  void drop() {
    if (current_) DeleteObject(current_);
    if (other_) DeleteObject(other_);
    current_ = other_ = nullptr;
  }

  HRGN current_ = nullptr;
  HRGN other_ = nullptr;
};

// The bits of a pixel that take part in coverage: the palette index below 16 bits per
// pixel, otherwise the three channel masks.
uint32_t coverage_mask(const LockedSurface& lock) {
  const uint32_t bits = lock.bits_per_pixel();
  if (bits < 16) return (1u << bits) - 1u;
  return lock.red_mask() | lock.green_mask() | lock.blue_mask();
}

template <class Px>
HRGN region_of_runs(const CoverageSource& source, bool keyed, int64_t margin) {
  RegionUnion region;
  auto add_run = [&](int32_t x1, int32_t x2, int32_t y) {
    return region.add(int64_t{x1} - margin, int64_t{y} - margin, int64_t{x2} + margin,
                      int64_t{y} + 1 + margin);
  };
  if (keyed) {
    for_each_covered_run<Px>(source, add_run);
  } else {
    // Without a source key nothing is transparent: every row is one run.
    for (int32_t y = 0; y < source.height && source.width > 0; ++y)
      if (!add_run(0, source.width, y)) break;
  }
  return region.take();
}

HRGN picture_region(IDirectDrawSurface* surface, int64_t margin) {
  if (!surface) return nullptr;
  DDCOLORKEY key{};
  const bool keyed = surface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK;
  LockedSurface lock(surface);
  if (!lock.ok()) return nullptr;
  const CoverageSource source{lock.bits(),  lock.pitch(),         lock.width(),
                              lock.height(), coverage_mask(lock), key.dwColorSpaceLowValue};
  switch (lock.bits_per_pixel()) {
    case 8: return region_of_runs<IndexedPixel>(source, keyed, margin);
    case 16: return region_of_runs<PixelStorage<2>>(source, keyed, margin);
    case 24: return region_of_runs<PixelStorage<3>>(source, keyed, margin);
    case 32: return region_of_runs<PixelStorage<4>>(source, keyed, margin);
    default: return nullptr;
  }
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API HRGN VEKAPI vek_GetPictureRegion_F(void) {
  return zoruvu::picture_region(DescSurface, 0);
}

extern "C" ZORUVU_API HRGN VEKAPI vek_GetPictureRegion_F_Enlarge(void) {
  // The margin is a signed 32-bit word of the parameter block.
  return zoruvu::picture_region(DescSurface, static_cast<int32_t>(Param1));
}
