// The mirrored row copy: destination pixel k takes source pixel n - 1 - k, except where the
// source pixel is transparent under the source colour key.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"
#include "zoruvu/win32.h"

namespace zoruvu {

// A source colour key as DirectDraw applies it: a pixel is transparent when its channel
// bits lie in [low, high], both taken under the same channel mask. The library always sets
// low = high.
struct SourceKey {
  uint32_t mask;
  uint32_t low;
  uint32_t span;  // high - low

  constexpr bool transparent(uint32_t pixel) const { return ((pixel & mask) - low) <= span; }
};

// `source` points at the leftmost pixel of the n-pixel source span; the destination row
// receives that span right to left.
template <int Bytes, bool Keyed>
void mirrored_row(std::byte* __restrict destination, const std::byte* __restrict source, int n,
                  const SourceKey& key) {
  using Px = PixelStorage<Bytes>;
  const std::byte* from = source + static_cast<ptrdiff_t>(n - 1) * Bytes;
  for (int k = 0; k < n; ++k, from -= Bytes, destination += Bytes) {
    const uint32_t s = Px::load(from);
    if constexpr (Keyed) {
      const uint32_t d = Px::load(destination);
      Px::store(destination, key.transparent(s) ? d : s);
    } else {
      Px::store(destination, s);
    }
  }
}

}  // namespace zoruvu

namespace zoruvu {

// Source rectangle v of `source` mirrored onto `destination` with its left edge at
// (x0, y0): destination column x0 + k receives source column v.right - 1 - k. Takes the
// locked-memory loop when `allow_locked` and both surfaces allow it, else one BltFast with
// `flags` per column. The two give the same pixels.
void mirrored_copy(IDirectDrawSurface* destination, int32_t x0, int32_t y0,
                   IDirectDrawSurface* source, const RECT& v, DWORD flags, bool allow_locked);

}  // namespace zoruvu
