// The translucent blit: the picture's opaque pixels mixed with the destination in the
// proportion Param1, then its edge points with their coverage reduced in the same
// proportion.
#include "blit/effect_rows.h"
#include "blit/effect_target.h"
#include "blit/marked_spans.h"
#include "blit/span_plan.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/narrow_rows_avx512.h"
#include "blit/run_spans.h"
#include "blit/run_walk.h"
#include "blit/span_rows_avx2.h"
#include "blit/span_rows_avx512.h"
#include "blit/translucent_blend.h"
#include "edging/edge_table.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

void draw_translucent(tag_vek_Picture& p, const RECT* window, MaskChoice masks) {
  // A line count of zero is taken to mean that the picture has not been scanned yet; the scan has
  // to come before its runs are walked.
  if (p.LineCount == 0) p.LineScan();
  LockedSurface dst(DescSurface);
  if (!dst.ok()) return;
  // Clamped once for all pixels, so 256 - t cannot wrap in any of the kernels.
  const uint32_t t = clamp_translucency(Param1);
  const Placement at = window ? window_placement(*window, DX, DY, dst.width(), dst.height())
                              : whole_picture_placement(DX, DY, dst.width(), dst.height());
  const PictureFormat picture = picture_format(p.Surface);
  // The lambda is compiled for each pairing of destination format and entry type, which is why the
  // kernels inside are chosen with if constexpr.
  with_effect_kernel(dst, masks, picture.bits, [&](const auto& fmt, auto entry) {
    using Fmt = std::decay_t<decltype(fmt)>;
    using Px = PixelStorage<Fmt::kBytes>;
    using Entry = std::remove_cv_t<std::remove_pointer_t<decltype(entry)>>;
    NarrowLayout layout;
    const bool narrow = use_narrow_rows(fmt, picture, &layout);
    const bool avx2 = effect_avx2_enabled();
    const bool avx512 = effect_avx512_enabled();
    // Without a colour table the runs are skipped, but the edge points below are still drawn.
    if (const auto* colours = static_cast<const Entry*>(p.PixelRGB)) {
      auto draw = [&](int64_t x, int64_t y, uint64_t first, int n) {
        std::byte* row = pixel_address<Fmt>(dst, x, y);
        if constexpr (Fmt::kBytes == 2 && std::is_same_v<Entry, PixelRGB16>) {
          if (narrow && avx512) return translucent_row16_avx512(row, colours + first, n, layout, t);
        } else if constexpr (Fmt::kBytes == 4 && std::is_same_v<Entry, PixelRGB32>) {
          if (narrow && avx512) return translucent_row32_avx512(row, colours + first, n, layout, t);
        }
        // The AVX-512 rows above take runs of any length. The AVX2 and portable narrow rows are
        // used from 8 pixels on, and shorter runs go to the plain row.
        if (narrow && n >= 8) {
          if constexpr (has_avx2_rows<Fmt::kBytes, Entry>()) {
            if (avx2) return translucent_row_avx2<Fmt::kBytes>(row, colours + first, n, layout, t);
          }
          translucent_row_narrow<PortableIsa, Px>(row, colours + first, n, layout, t);
        } else {
          translucent_row(row, colours + first, n, fmt, t);
        }
      };
      constexpr bool kHasSpans = has_avx2_spans<Fmt::kBytes, Entry>();
      auto span = [&](int64_t x, int64_t y, uint64_t first, int n, const SpanMask& mask,
                      uint64_t readable) {
        if constexpr (Fmt::kBytes == 4 && std::is_same_v<Entry, PixelRGB32>) {
          if (avx512) return translucent_span32_avx512(pixel_address<Fmt>(dst, x, y), colours + first, n, mask, layout, t);
        }
        if constexpr (kHasSpans) {
          translucent_span_avx2<Fmt::kBytes>(pixel_address<Fmt>(dst, x, y), colours + first, n,
                                             mask, readable, layout, t);
        }
      };
      // The flag joins kHasSpans, narrow and avx2, conditions the span lambda does not test itself
      // although it passes layout on to its kernels.
      walk_picture_runs(kHasSpans && narrow && avx2, p, at, draw, span);
    }
    const EdgeMasks edge_masks = edge_masks_of(fmt);
    // Edge points come after the runs, so a point on a pixel already drawn blends with the new
    // value.
    with_edge_table(p, edge_form_of(p.Surface), [&](const auto* points, uint32_t count) {
      walk_edge_points(points, count, at, [&](int64_t x, int64_t y, const auto& e) {
        std::byte* px = pixel_address<Fmt>(dst, x, y);
        // With Alpha = 64 and t = 128 the destination's weight is 256 - ((192 * 128) >> 8) = 160,
        // and a component of 200 is scaled to 100.
        Fmt::store(px, translucent_edge_pixel(Fmt::load(px), e.Alpha, e.R, e.G, e.B,
                                              edge_masks, t));
      });
    });
  });
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API void VEKAPI vek_Transparent(void) {
  // Returns without drawing if no picture is selected or it has no surface.
  if (!Picture || !Picture->Surface) return;
  // A null window places the whole picture at DX, DY. The mask choice also differs from that of
  // the rectangle call.
  zoruvu::draw_translucent(*Picture, nullptr, zoruvu::MaskChoice::kFixedAt16);
}

extern "C" ZORUVU_API void VEKAPI vek_Transparent_rc(void) {
  // The rectangle is required; without one there is nothing defined to draw.
  if (!Picture || !Picture->Surface || !Param3) return;
  // Param3 carries the rectangle's address as an integer, so it must point to a readable RECT. The
  // copy keeps the window fixed while drawing.
  const RECT window = *reinterpret_cast<const RECT*>(Param3);
  zoruvu::draw_translucent(*Picture, &window, zoruvu::MaskChoice::kDestination);
}
