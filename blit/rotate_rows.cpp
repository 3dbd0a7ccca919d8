// The portable row mapping of the rotation: one destination offset at a time.
#include "blit/rotate_fast.h"
#include "blit/rotate_nearest.h"

namespace zoruvu {

// Also finishes the last one to three columns for map_row_avx2, so both must choose the same
// pixels.
void map_row_portable(const Rotation& r, const RowTerms& t, int64_t i0, int n, int32_t* sx,
                      int32_t* sy) {
  for (int k = 0; k < n; ++k) {
    const double di = static_cast<double>(i0 + k) - r.cx;
    const int32_t x = sample_index(source_x(r, t, di), r.w);
    // A column that misses the picture skips the row's sampling; y >= 0 below therefore means both
    // coordinates hit.
    const int32_t y = x < 0 ? -1 : sample_index(source_y(r, t, di), r.h);
    const bool inside = y >= 0;
    sx[k] = inside ? x : -1;
    // Row 0 keeps the address that copy_mapped_row reads for an unmapped point inside the picture.
    sy[k] = inside ? y : 0;
  }
}

}  // namespace zoruvu

namespace zoruvu {

template <int Bytes>
void rotate_columns_exact(const Rotation& r, const RowTerms& t, int64_t i0, int n, std::byte* dst,
                          const std::byte* src, ptrdiff_t pitch, uint32_t key) {
  // These arrays set the limit of 64 columns; n is not checked.
  int32_t sx[64], sy[64];
  map_row_portable(r, t, i0, n, sx, sy);
  copy_mapped_row<PixelStorage<Bytes>>(dst, src, pitch, sx, sy, n, key);
}

// The body is visible only here, so the sizes rotate_row_fast_avx2 uses are instantiated
// explicitly.
template void rotate_columns_exact<2>(const Rotation&, const RowTerms&, int64_t, int, std::byte*,
                                      const std::byte*, ptrdiff_t, uint32_t);
template void rotate_columns_exact<4>(const Rotation&, const RowTerms&, int64_t, int, std::byte*,
                                      const std::byte*, ptrdiff_t, uint32_t);

}  // namespace zoruvu
