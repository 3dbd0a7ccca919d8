// The edge table rules the drawing targets check after a builder ran, and the rectangles
// the edge drawers and the blits may write.
#pragma once

#include <algorithm>
#include <cstdint>

#include "fuzz_display.h"
#include "picture_checks.h"

namespace fuzz_support {

// A rectangle from 64-bit corners, each limited to the LONG range.
inline RECT long_rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  auto c = [](int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return RECT{c(left), c(top), c(right), c(bottom)};
}

inline RECT intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

// The edge table of a picture: rows ascending, every record inside the surface, and (for
// the builders that key on 0) the surface pixel under each record 0.
inline void check_edge_table(const tag_vek_Picture& picture, bool pixels_zero, const char* builder) {
  if (picture.EdgeCount == 0) return;
  if (!picture.Edges || !picture.Surface) fail("edge records without a table or surface", builder);
  DDSURFACEDESC l{};
  l.dwSize = sizeof l;
  if (picture.Surface->Lock(nullptr, &l, DDLOCK_WAIT, nullptr) != DD_OK) fail("the picture stayed locked", builder);
  const DWORD bits = l.ddpfPixelFormat.dwRGBBitCount;
  const DWORD bytes = bits / 8;
  int32_t last_y = INT32_MIN;
  for (uint32_t i = 0; i < picture.EdgeCount; ++i) {
    int32_t x, y;
    if (bits == 16) {
      const EdgePoint16& e = static_cast<const EdgePoint16*>(picture.Edges)[i];
      x = e.X, y = e.Y;
    } else {
      const EdgePoint32& e = static_cast<const EdgePoint32*>(picture.Edges)[i];
      x = e.X, y = e.Y;
    }
    if (x < 0 || y < 0 || static_cast<DWORD>(x) >= l.dwWidth || static_cast<DWORD>(y) >= l.dwHeight) {
      picture.Surface->Unlock(l.lpSurface);
      fail("an edge record outside the picture", builder);
    }
    if (y < last_y) {
      picture.Surface->Unlock(l.lpSurface);
      fail("edge records out of row order", builder);
    }
    last_y = y;
    const auto* p = static_cast<const uint8_t*>(l.lpSurface) + static_cast<size_t>(y) * l.lPitch + x * bytes;
    bool zero = true;
    for (DWORD k = 0; k < bytes && k < 3; ++k) zero = zero && p[k] == 0;
    if (pixels_zero && !zero) {
      picture.Surface->Unlock(l.lpSurface);
      fail("the pixel under an edge record is not 0", builder);
    }
  }
  picture.Surface->Unlock(l.lpSurface);
}

}  // namespace fuzz_support
