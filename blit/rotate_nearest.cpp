// vek_RotateAnyAngle: the picture turned about a pivot, each pixel of the turned picture's
// box mapped back into the picture with nearest sampling.
//
// The walker clips the corner box to the destination and, per row, narrows the columns to
// a conservative span outside which no offset can map into the picture; the row kernels map
// and copy the columns of that span exactly as the per-pixel rule does.
#include <algorithm>
#include <cmath>

#include "blit/cpu_features.h"
#include "blit/rotate_fast.h"
#include "blit/rotate_nearest.h"
#include "blit/rotate_walk.h"
#include "core/locked_surface.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

constexpr double kDegree = 0.017453292519943295;  // pi / 180

bool portable_only = false;
bool avx2_only = false;

// The fast kernel of a row: AVX-512, AVX2 or none.
enum class FastRows { kNone, kAvx2, kAvx512 };

// Without Param3 the key is a value no 16- or 24-bit pixel can have.
uint32_t key_of(const tag_vek_Picture& p) {
  uint32_t key = 0xFFFFFFFF;
  if (Param3 != 0) {
    DDCOLORKEY ck{};
    if (p.Surface->GetColorKey(DDCKEY_SRCBLT, &ck) == DD_OK) key = ck.dwColorSpaceLowValue;
  }
  return key;
}

// Columns i .. last of a row, mapped by the portable or the AVX2 row mapping.
template <int Bytes>
void draw_columns(std::byte* row, const LockedSurface& src, const Rotation& r, const RowTerms& t, int64_t i,
                  int64_t last, int64_t dx, uint32_t key, bool avx2) {
  constexpr int kChunk = 64;
  int32_t sx[kChunk], sy[kChunk];
  for (; i <= last; i += kChunk) {
    const int n = static_cast<int>(std::min<int64_t>(kChunk, last - i + 1));
    if (avx2) {
      map_row_avx2(r, t, i, n, sx, sy);
    } else {
      map_row_portable(r, t, i, n, sx, sy);
    }
    copy_mapped_row<PixelStorage<Bytes>>(row + static_cast<ptrdiff_t>(dx + i) * Bytes, src.bits(), src.pitch(),
                                         sx, sy, n, key);
  }
}

template <int Bytes>
void draw_rows(const LockedSurface& dst, const LockedSurface& src, const Rotation& r,
               const RotatedBox& box, int64_t dx, int64_t dy, uint32_t key, bool avx2) {
  FastRows fast = FastRows::kNone;
  if (avx2 && box.spans_safe && fast_rotation_applies(r, src.bits(), src.pitch(), Bytes))
    fast = !avx2_only && processor_has_avx512() ? FastRows::kAvx512 : FastRows::kAvx2;
  LaneSteps steps;
  if (fast == FastRows::kAvx512) lane_steps_avx512(r, Bytes, &steps);
  const bool pairs = fast == FastRows::kAvx512 && steps.pair_window_rows > 0;
  for (int64_t j = box.min_y; j <= box.max_y; ++j) {
    const RowTerms t = row_terms(r, j);
    std::byte* row = dst.row(static_cast<int32_t>(dy + j));
    if constexpr (Bytes != 3) {
      // Two rows at once over the columns either of them can draw: in the others a row's
      // lanes map outside the picture.
      if (pairs && j < box.max_y) {
        const RowTerms next_terms = row_terms(r, j + 1);
        std::byte* next_row = dst.row(static_cast<int32_t>(dy + j + 1));
        const ColumnSpan both = mapped_columns(r, box, j, 2);
        int64_t i = both.first;
        if (i <= both.last) {
          i += rotate_row_pair_avx512<Bytes>(steps, r, t, next_terms, i, both.last - i + 1,
                                             row + static_cast<ptrdiff_t>(dx + i) * Bytes,
                                             next_row + static_cast<ptrdiff_t>(dx + i) * Bytes, src.bits(),
                                             src.pitch(), key);
        }
        draw_columns<Bytes>(row, src, r, t, i, both.last, dx, key, avx2);
        draw_columns<Bytes>(next_row, src, r, next_terms, i, both.last, dx, key, avx2);
        ++j;
        continue;
      }
    }
    const ColumnSpan span = mapped_columns(r, box, j);
    int64_t i = span.first;
    if constexpr (Bytes != 3) {
      if (span.first <= span.last) {
        std::byte* const out = row + static_cast<ptrdiff_t>(dx + i) * Bytes;
        if (fast == FastRows::kAvx512)
          i += rotate_row_fast_avx512<Bytes>(steps, r, t, i, span.last - i + 1, out, src.bits(), src.pitch(), key);
        else if (fast == FastRows::kAvx2)
          i += rotate_row_fast_avx2<Bytes>(r, t, i, span.last - i + 1, out, src.bits(), src.pitch(), key);
      }
    }
    draw_columns<Bytes>(row, src, r, t, i, span.last, dx, key, avx2);
  }
}

}  // namespace

void force_portable_rotation(bool portable) { portable_only = portable; }
void force_avx2_rotation(bool avx2) { avx2_only = avx2; }

}  // namespace zoruvu

extern "C" ZORUVU_API void VEKAPI vek_RotateAnyAngle(void) {
  using namespace zoruvu;
  tag_vek_Picture* picture = Picture;
  if (!picture || !picture->Surface) return;
  const uint32_t key = key_of(*picture);
  LockedSurface src(picture->Surface);
  if (!src.ok()) return;
  LockedSurface dst(DescSurface);
  if (!dst.ok()) return;
  // The picture is read in the destination's pixel size, so a picture of another size is
  // not drawn rather than read past its rows.
  if (src.bits_per_pixel() != dst.bits_per_pixel()) return;
  const int64_t dx = DX, dy = DY;
  const double theta = static_cast<double>(static_cast<uint32_t>(Param4)) * kDegree;
  const Rotation r{static_cast<double>(static_cast<int32_t>(Param1)),
                   static_cast<double>(static_cast<int32_t>(Param2)), std::cos(theta),
                   std::sin(theta), src.width(), src.height()};
  RotatedBox box = corner_box(r);
  if (!clip_box(&box, dx, dy, dst.width(), dst.height())) return;
  const bool avx2 = !portable_only && processor_has_avx2();
  dispatch_pixel_size(dst.bits_per_pixel(), [&]<int Bytes>() {
    draw_rows<Bytes>(dst, src, r, box, dx, dy, key, avx2);
  });
  // dst unlocks before src, as the locks were taken in the other order.
}
