// The portable row mapping of the rotation: one destination offset at a time.
#include "blit/rotate_nearest.h"

namespace zoruvu {

void map_row_portable(const Rotation& r, const RowTerms& t, int64_t i0, int n, int32_t* sx,
                      int32_t* sy) {
  for (int k = 0; k < n; ++k) {
    const double di = static_cast<double>(i0 + k) - r.cx;
    const int32_t x = sample_index(source_x(r, t, di), r.w);
    const int32_t y = x < 0 ? -1 : sample_index(source_y(r, t, di), r.h);
    const bool inside = y >= 0;
    sx[k] = inside ? x : -1;
    sy[k] = inside ? y : 0;
  }
}

}  // namespace zoruvu
