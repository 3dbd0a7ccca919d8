// The reference's translucent blend for the blocks of entries the narrow kernels hand back:
// those holding a component with bits outside its channel's mask. Portable code, so that
// the kernels of every instruction set call this one copy.
#include "blit/effect_rows.h"
#include "blit/narrow_rows.h"
#include "core/pixel_format.h"

namespace zoruvu {

template <int Bytes, class Entry>
void translucent_row_reference(std::byte* dst, const Entry* colours, int n, const NarrowLayout& L,
                               uint32_t t) {
  translucent_row(dst, colours, n, SurfaceFormat<Bytes>(L.r.mask, L.g.mask, L.b.mask), t);
}

template <int Bytes, class Entry>
void translucent_lanes_reference(std::byte* dst, const Entry* colours, uint64_t lanes,
                                 const NarrowLayout& L, uint32_t t) {
  const SurfaceFormat<Bytes> f(L.r.mask, L.g.mask, L.b.mask);
  for (; lanes != 0; lanes &= lanes - 1) {
    translucent_row(dst + Bytes * __builtin_ctzll(lanes), colours++, 1, f, t);
  }
}

#define ZORUVU_REFERENCE_ROWS(Bytes, Entry)                                                  \
  template void translucent_row_reference<Bytes, Entry>(std::byte*, const Entry*, int,      \
                                                        const NarrowLayout&, uint32_t);     \
  template void translucent_lanes_reference<Bytes, Entry>(std::byte*, const Entry*, uint64_t, \
                                                          const NarrowLayout&, uint32_t);

ZORUVU_REFERENCE_ROWS(2, PixelRGB16)
ZORUVU_REFERENCE_ROWS(3, PixelRGB16)
ZORUVU_REFERENCE_ROWS(4, PixelRGB16)
ZORUVU_REFERENCE_ROWS(2, PixelRGB32)
ZORUVU_REFERENCE_ROWS(3, PixelRGB32)
ZORUVU_REFERENCE_ROWS(4, PixelRGB32)

}  // namespace zoruvu
