// The mirrored row copy: destination pixel k takes source pixel n - 1 - k, except where the
// source pixel is transparent under the source colour key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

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
// receives that span right to left. 2 and 4-byte pixels are walked as words so that the
// compiler vectorises the reversed loads and the key select; 3-byte pixels go one by one.
// Kept out of line: the compiler vectorises the loop only where the restrict pointers
// survive, which inlining into the row walker loses.
template <int Bytes, bool Keyed>
[[gnu::noinline]] void mirrored_row(std::byte* __restrict destination, const std::byte* __restrict source, int n,
                  const SourceKey& key) {
  if constexpr (Bytes == 3) {
    using Px = PixelStorage<3>;
    const std::byte* from = source + static_cast<ptrdiff_t>(n - 1) * 3;
    for (int k = 0; k < n; ++k, from -= 3, destination += 3) {
      const uint32_t s = Px::load(from);
      if constexpr (Keyed) {
        if (!key.transparent(s)) Px::store(destination, s);
      } else {
        Px::store(destination, s);
      }
    }
  } else {
    using Word = std::conditional_t<Bytes == 2, uint16_t, uint32_t>;
    Word* __restrict d = reinterpret_cast<Word*>(destination);
    const Word* __restrict s = reinterpret_cast<const Word*>(source);
    const Word mask = static_cast<Word>(key.mask);
    const Word low = static_cast<Word>(key.low);
    const Word span = static_cast<Word>(key.span);
    for (int k = 0; k < n; ++k) {
      const Word v = s[n - 1 - k];
      if constexpr (Keyed) {
        // The same test as SourceKey::transparent, in the pixel's own width: the
        // difference wraps exactly as it does at 32 bits for values of this width.
        const bool transparent = static_cast<Word>((v & mask) - low) <= span;
        d[k] = transparent ? d[k] : v;
      } else {
        d[k] = v;
      }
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
