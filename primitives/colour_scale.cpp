// vek_ColorScale_F: a rectangle of a surface recoloured into a tinted grey.
#include "primitives/colour_scale.h"
#include "primitives/colour_scale_narrow.h"

#include <algorithm>

#include "core/locked_surface.h"
#include "zoruvu/globals.h"
#include "zoruvu/primitives.h"

namespace zoruvu {
namespace {

// The rectangle to recolour on a locked surface, already cut to it.
struct ScaleTarget {
  std::byte* bits;
  ptrdiff_t pitch;
  RECT rect;
  uint32_t red_mask, green_mask, blue_mask;
  ScaleTint tint;
};

using ScaleRows = void (*)(const ScaleTarget&);

// Calls row(start, width) for each row of the rectangle.
template <int Bytes, class Row>
void for_each_row(const ScaleTarget& t, Row&& row) {
  const int32_t width = t.rect.right - t.rect.left;
  for (LONG y = t.rect.top; y < t.rect.bottom; ++y)
    row(t.bits + static_cast<ptrdiff_t>(y) * t.pitch + static_cast<ptrdiff_t>(t.rect.left) * Bytes, width);
}

template <class Px>
void scale_rows(const ScaleTarget& t) {
  Px px;
  if constexpr (std::is_constructible_v<Px, uint32_t, uint32_t, uint32_t>)
    px = Px(t.red_mask, t.green_mask, t.blue_mask);
  for_each_row<Px::kBytes>(t, [&](std::byte* row, int32_t n) { colour_scale_row(row, n, px, t.tint); });
}

// 5-6-5 and 5-5-5 in 16-bit lanes (colour_scale_narrow.h), equal to scale_rows to the bit.
template <class Px>
void scale_rows_narrow(const ScaleTarget& t) {
  for_each_row<2>(t, [&](std::byte* row, int32_t n) { colour_scale_row_narrow<Px>(row, n, t.tint); });
}

template <class Fixed>
bool has_masks(const ScaleTarget& t) {
  return t.red_mask == Fixed::red_mask && t.green_mask == Fixed::green_mask &&
         t.blue_mask == Fixed::blue_mask;
}

// X-8-8-8 in 16-bit lanes as well.
void scale_rows_xrgb(const ScaleTarget& t) {
  for_each_row<4>(t, [&](std::byte* row, int32_t n) { colour_scale_row_xrgb(row, n, t.tint); });
}

// The usual layouts get the kernel with constant masks; any other layout the one that
// reads the surface's masks. Null for bit counts that are not changed.
ScaleRows choose_scale_rows(uint32_t bits_per_pixel, const ScaleTarget& t) {
  switch (bits_per_pixel) {
    case 16:
      if (has_masks<Rgb565>(t)) return scale_rows_narrow<Rgb565>;
      if (has_masks<Rgb555>(t)) return scale_rows_narrow<Rgb555>;
      return scale_rows<SurfaceFormat<2>>;
    case 24:
      return has_masks<Rgb888>(t) ? scale_rows<Rgb888> : scale_rows<SurfaceFormat<3>>;
    case 32:
      return has_masks<Xrgb8888>(t) ? scale_rows_xrgb : scale_rows<SurfaceFormat<4>>;
    default:
      return nullptr;
  }
}

// The asked-for rectangle (null: the whole surface) cut to the surface; the rectangle is
// the caller's to get right, but a wrong one must not reach outside the locked memory.
RECT rectangle_on_surface(const RECT* asked, int32_t width, int32_t height) {
  if (!asked) return RECT{0, 0, width, height};
  RECT r{std::max<LONG>(asked->left, 0), std::max<LONG>(asked->top, 0),
         std::min<LONG>(asked->right, width), std::min<LONG>(asked->bottom, height)};
  if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
  return r;
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API HRESULT VEKAPI vek_ColorScale_F(void) {
  using namespace zoruvu;
  LockedSurface lock(reinterpret_cast<IDirectDrawSurface*>(Param1));
  if (!lock.ok()) return lock.lock_result();
  ScaleTarget target{lock.bits(),
                     lock.pitch(),
                     rectangle_on_surface(reinterpret_cast<const RECT*>(Param2), lock.width(),
                                          lock.height()),
                     lock.red_mask(),
                     lock.green_mask(),
                     lock.blue_mask(),
                     scale_tint(static_cast<uint32_t>(Param3), lock.red_mask(),
                                lock.green_mask(), lock.blue_mask())};
  if (ScaleRows rows = choose_scale_rows(lock.bits_per_pixel(), target)) rows(target);
  return lock.unlock();
}
