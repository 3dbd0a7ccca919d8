// Plain copies of a picture through DirectDraw's BltFast, clipped by hand when DirectDraw
// refuses the rectangle, followed by the picture's edge drawer.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/surface_size.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace {

// Without DDBLTFAST_WAIT a busy blitter would make BltFast return DDERR_WASSTILLDRAWING instead of
// copying. A nonzero Param1 makes the source colour key count.
DWORD copy_flags() {
  return DDBLTFAST_WAIT | (Param1 != 0 ? DDBLTFAST_SRCCOLORKEY : 0u);
}

// Edges go only with keyed copies: with Param1 at 0 the picture's edges are skipped even when it
// has some.
bool edges_wanted(const tag_vek_Picture& picture) {
  return picture.EdgeCount != 0 && Param1 != 0;
}

// BltFast does no clipping: a negative x or y turns into a huge DWORD and comes back as
// DDERR_INVALIDRECT, which vek_BltFast relies on. The rectangle is taken by value, so the caller's
// copy stays as it was.
HRESULT copy(LONG x, LONG y, tag_vek_Picture& picture, RECT source) {
  return DescSurface->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), picture.Surface,
                              &source, copy_flags());
}

// The picture's surface lost its memory: get it back (its pixels are then undefined).
bool restored_source(tag_vek_Picture& picture) {
  if (picture.Surface->IsLost() != DDERR_SURFACELOST) return false;
  picture.Surface->Restore();
  return true;
}

// The part of the picture that fits on the destination, copied at the clipped position.
// DX and DY become 0 where the picture hung over the left or top border.
void clipped_blt_fast(tag_vek_Picture& picture) {
  LONG width, height;
  if (!zoruvu::surface_size(DescSurface, &width, &height)) return;
  const int64_t x = DX, y = DY, w = picture.Rect.right, h = picture.Rect.bottom;
  if (x >= width || y >= height || x + w <= 0 || y + h <= 0) return;
  RECT source;
  source.left = static_cast<LONG>(x < 0 ? -x : 0);
  source.top = static_cast<LONG>(y < 0 ? -y : 0);
  source.right = static_cast<LONG>(x + w > width ? w - (x + w - width) : w);
  source.bottom = static_cast<LONG>(y + h > height ? h - (y + h - height) : h);
  if (x < 0) DX = 0;
  if (y < 0) DY = 0;
  copy(DX, DY, picture, source);
  if (edges_wanted(picture)) {
    Param3 = reinterpret_cast<INT_PTR>(&source);
    picture.DrawEdging_rc();
  }
}

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_BltFast(void) {
  tag_vek_Picture* picture = Picture;
  if (!picture || !picture->Surface || !DescSurface) return;
  HRESULT r = copy(DX, DY, *picture, picture->Rect);
  if (r == DDERR_SURFACELOST) {
    // A lost destination is left to the present routine.
    if (!restored_source(*picture)) return;
    r = copy(DX, DY, *picture, picture->Rect);
    // Only DDERR_INVALIDRECT from the retry goes on, to the clipping branch below.
    if (r != DDERR_INVALIDRECT) {
      if (edges_wanted(*picture)) picture->DrawEdging();
      return;
    }
  }
  if (r == DD_OK) {
    if (edges_wanted(*picture)) picture->DrawEdging();
  } else if (r == DDERR_INVALIDRECT) {
    clipped_blt_fast(*picture);
  }
}

extern "C" ZORUVU_API void VEKAPI vek_BltFastEx(void) {
  tag_vek_Picture* picture = Picture;
  if (!picture || !picture->Surface || !DescSurface) return;
  RECT s = Param3 ? *reinterpret_cast<const RECT*>(Param3)
                  : RECT{0, 0, picture->Rect.right, picture->Rect.bottom};
  RECT clip;
  if (Param2) {
    clip = *reinterpret_cast<const RECT*>(Param2);
  } else {
    LONG width, height;
    if (!zoruvu::surface_size(DescSurface, &width, &height)) return;
    clip = RECT{0, 0, width, height};
  }
  int64_t x = DX, y = DY;
  const int64_t right = x + (static_cast<int64_t>(s.right) - s.left);
  const int64_t bottom = y + (static_cast<int64_t>(s.bottom) - s.top);
  if (x >= clip.right || y >= clip.bottom || right <= clip.left || bottom <= clip.top) return;
  // The source is cut in 64 bits. Its left and top only grow, its right and bottom stay
  // above them; a left or top pushed past the LONG range (a position far left of or above
  // the clip) lies right of or below every picture, so nothing would show.
  int64_t left = s.left, top = s.top, source_right = s.right, source_bottom = s.bottom;
  if (x < clip.left) {
    left += clip.left - x;
    x = clip.left;
  }
  if (y < clip.top) {
    top += clip.top - y;
    y = clip.top;
  }
  if (right > clip.right) source_right -= right - clip.right;
  if (bottom > clip.bottom) source_bottom -= bottom - clip.bottom;
  if (left > INT32_MAX || top > INT32_MAX) return;
  DX = static_cast<int32_t>(x);
  DY = static_cast<int32_t>(y);
  // A right or bottom beyond the LONG range lies beyond every picture just as well.
  s = RECT{static_cast<LONG>(left), static_cast<LONG>(top),
           static_cast<LONG>(std::min<int64_t>(source_right, INT32_MAX)),
           static_cast<LONG>(std::min<int64_t>(source_bottom, INT32_MAX))};
  const HRESULT r = copy(static_cast<LONG>(x), static_cast<LONG>(y), *picture, s);
  if (r == DDERR_SURFACELOST && restored_source(*picture)) {
    copy(static_cast<LONG>(x), static_cast<LONG>(y), *picture, s);
  }
  if (edges_wanted(*picture)) {
    Param3 = reinterpret_cast<INT_PTR>(&s);
    picture->DrawEdging_rc();
  }
}
