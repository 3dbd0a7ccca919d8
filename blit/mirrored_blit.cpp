// Mirrored copies: a picture drawn flipped left to right, and a surface made mirrored.
//
// The copy is defined column by column through BltFast: visible source column sc lands on
// destination column x0 + (v.right - 1 - sc). When both surfaces can be locked and share a
// pixel format, the same pixels are moved by one mirrored row loop on locked memory, which
// applies the source colour key exactly as BltFast does; anything else (a destination with
// a clipper, no colour key to honour, a key range DirectDraw would read differently, a
// surface that will not lock) goes the column way.
#include <cstring>

#include "blit/mirrored_copy.h"
#include "core/locked_surface.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

bool surface_desc(IDirectDrawSurface* surface, DDSURFACEDESC* desc) {
  std::memset(desc, 0, sizeof *desc);
  desc->dwSize = sizeof *desc;
  return surface->GetSurfaceDesc(desc) == DD_OK;
}

bool same_format(const LockedSurface& a, const LockedSurface& b) {
  return a.bits_per_pixel() == b.bits_per_pixel() && a.red_mask() == b.red_mask() &&
         a.green_mask() == b.green_mask() && a.blue_mask() == b.blue_mask();
}

// The source's colour key as the copy will apply it, or false when it cannot be matched
// exactly (no key, or a range whose ends are out of order under the channel mask).
bool key_of(IDirectDrawSurface* source, uint32_t channel_mask, SourceKey* key) {
  DDCOLORKEY ck;
  if (source->GetColorKey(DDCKEY_SRCBLT, &ck) != DD_OK) return false;
  const uint32_t low = ck.dwColorSpaceLowValue & channel_mask;
  const uint32_t high = ck.dwColorSpaceHighValue & channel_mask;
  if (high < low) return false;
  *key = SourceKey{channel_mask, low, high - low};
  return true;
}

bool has_clipper(IDirectDrawSurface* surface) {
  IDirectDrawClipper* clipper = nullptr;
  if (surface->GetClipper(&clipper) != DD_OK || !clipper) return false;
  clipper->Release();
  return true;
}

template <int Bytes>
void mirrored_rows(const LockedSurface& dst, int32_t x0, int32_t y0, const LockedSurface& src,
                   const RECT& v, bool keyed, const SourceKey& key) {
  const int n = v.right - v.left;
  for (int32_t row = v.top; row < v.bottom; ++row) {
    std::byte* d = dst.row(y0 + (row - v.top)) + static_cast<ptrdiff_t>(x0) * Bytes;
    const std::byte* s = src.row(row) + static_cast<ptrdiff_t>(v.left) * Bytes;
    if (keyed) {
      mirrored_row<Bytes, true>(d, s, n, key);
    } else {
      mirrored_row<Bytes, false>(d, s, n, key);
    }
  }
}

// Source rectangle v of `source` mirrored onto `destination` at (x0, y0), on locked memory.
// False (and nothing drawn) when the column copies have to do it.
bool mirrored_copy_locked(IDirectDrawSurface* destination, int32_t x0, int32_t y0,
                          IDirectDrawSurface* source, const RECT& v, bool keyed) {
  if (destination == source || has_clipper(destination)) return false;
  LockedSurface src(source, DDLOCK_READONLY);
  if (!src.ok()) return false;
  LockedSurface dst(destination);
  if (!dst.ok() || !same_format(src, dst)) return false;
  // Rectangles the column copies would refuse are left to them.
  if (v.left < 0 || v.top < 0 || v.right > src.width() || v.bottom > src.height()) return false;
  if (x0 < 0 || y0 < 0 || x0 + (v.right - v.left) > dst.width() ||
      y0 + (v.bottom - v.top) > dst.height())
    return false;
  SourceKey key{0, 1, 0};
  if (keyed && !key_of(source, src.red_mask() | src.green_mask() | src.blue_mask(), &key)) {
    return false;
  }
  switch (dst.bits_per_pixel()) {
    case 16: mirrored_rows<2>(dst, x0, y0, src, v, keyed, key); return true;
    case 24: mirrored_rows<3>(dst, x0, y0, src, v, keyed, key); return true;
    case 32: mirrored_rows<4>(dst, x0, y0, src, v, keyed, key); return true;
    default: return false;
  }
}

// The defined form: one BltFast per visible column, results not examined.
void mirrored_copy_by_columns(IDirectDrawSurface* destination, int32_t x0, int32_t y0,
                              IDirectDrawSurface* source, const RECT& v, DWORD flags) {
  for (int32_t k = 0; k < v.right - v.left; ++k) {
    const LONG sc = v.right - 1 - k;
    RECT column{sc, v.top, sc + 1, v.bottom};
    destination->BltFast(static_cast<DWORD>(x0 + k), static_cast<DWORD>(y0), source, &column,
                         flags);
  }
}

}  // namespace

// Seen by the tests, which compare the locked path with the columns byte for byte.
void mirrored_copy(IDirectDrawSurface* destination, int32_t x0, int32_t y0,
                   IDirectDrawSurface* source, const RECT& v, DWORD flags, bool allow_locked) {
  const bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) != 0;
  if (allow_locked && mirrored_copy_locked(destination, x0, y0, source, v, keyed)) return;
  mirrored_copy_by_columns(destination, x0, y0, source, v, flags);
}

}  // namespace zoruvu

extern "C" ZORUVU_API void VEKAPI vek_ReflexBlt(void) {
  tag_vek_Picture* picture = Picture;
  if (!picture || !picture->Surface || !DescSurface) return;
  DDSURFACEDESC desc;
  if (!zoruvu::surface_desc(DescSurface, &desc)) return;
  const int64_t width = desc.dwWidth, height = desc.dwHeight;
  const int64_t x = DX, y = DY, w = picture->Rect.right, h = picture->Rect.bottom;
  if (x >= width || y >= height || x + w <= 0 || y + h <= 0) return;
  // Visible part in the picture's own (unmirrored) coordinates: its leftmost columns fall
  // beyond the right border, its rightmost beyond the left one.
  RECT v;
  v.left = static_cast<LONG>(x + w > width ? x + w - width : 0);
  v.right = static_cast<LONG>(x < 0 ? w + x : w);
  v.top = static_cast<LONG>(y < 0 ? -y : 0);
  v.bottom = static_cast<LONG>(y + h > height ? h - (y + h - height) : h);
  const bool clipped = v.left != 0 || v.top != 0 || v.right != w || v.bottom != h;
  const int32_t x0 = x < 0 ? 0 : static_cast<int32_t>(x);
  const int32_t y0 = y < 0 ? 0 : static_cast<int32_t>(y);
  if (y < 0) DY = 0;
  const DWORD flags = DDBLTFAST_WAIT | (Param1 != 0 ? DDBLTFAST_SRCCOLORKEY : 0u);
  zoruvu::mirrored_copy(DescSurface, x0, y0, picture->Surface, v, flags, true);
  if (picture->EdgeCount == 0 || Param1 == 0) return;
  // DX still holds the unclipped x, so each edge point lands in its pixel's column.
  if (clipped) {
    Param3 = reinterpret_cast<INT_PTR>(&v);
    picture->DrawEdging_Reflex_rc();
  } else {
    picture->DrawEdging_Reflex();
  }
}

extern "C" ZORUVU_API IDirectDrawSurface* VEKAPI vek_GetReflexSurface(IDirectDrawSurface* source,
                                                                      DWORD caps) {
  if (!source || !DxDraw) return nullptr;
  DDSURFACEDESC desc;
  if (!zoruvu::surface_desc(source, &desc)) return nullptr;
  DDSURFACEDESC request;
  std::memset(&request, 0, sizeof request);
  request.dwSize = sizeof request;
  request.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  request.dwWidth = desc.dwWidth;
  request.dwHeight = desc.dwHeight;
  request.ddsCaps.dwCaps = caps;
  IDirectDrawSurface* mirrored = nullptr;
  if (FAILED(DxDraw->CreateSurface(&request, &mirrored, nullptr)) || !mirrored) return nullptr;
  DDCOLORKEY key;
  if (source->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK) mirrored->SetColorKey(DDCKEY_SRCBLT, &key);
  const RECT whole{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
  zoruvu::mirrored_copy(mirrored, 0, 0, source, whole, 0, true);
  return mirrored;
}
