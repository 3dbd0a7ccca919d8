// The lighting blits: crystal, black-scale and multiply, whole picture or a rectangle of
// it, each through the picture's own weight table, built on first use.
#include "blit/effect_rows.h"
#include "blit/effect_target.h"
#include "blit/marked_spans.h"
#include "blit/span_plan.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/run_spans.h"
#include "blit/run_walk.h"
#include "blit/span_rows_avx2.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

// Chosen at compile time as a template argument, so each blit is compiled with one formula and no
// test per row. Crystal reads one weight per pixel, the other two read three.
enum class Lighting { kCrystal, kBlackScale, kMultiply };

// The table a lighting blend reads, built (with the run table if need be) when missing.
const void* weight_table(tag_vek_Picture& p, Lighting kind) {
  // A pointer to the picture's own member, so the table is cached there and later calls with the
  // same picture skip the scan.
  uint32_t** field = kind == Lighting::kCrystal      ? &p.CrystalTable
                     : kind == Lighting::kBlackScale ? &p.BlackScaleTable
                                                     : &p.MultiplyTable;
  if (!*field) {
    // The run table has to come before the weight scan, and an existing one, shown by a nonzero
    // LineCount, is kept.
    if (p.LineCount == 0) p.LineScan();
    switch (kind) {
      case Lighting::kCrystal: p.CrystalScan(); break;
      case Lighting::kBlackScale: p.BlackScaleScan(); break;
      case Lighting::kMultiply: p.MultiplyScan(); break;
    }
  }
  // Read again through the pointer because a scan may just have set it. If it is still null,
  // draw_lighting draws nothing.
  return *field;
}

template <Lighting Kind>
void draw_lighting(const RECT* window, MaskChoice masks) {
  tag_vek_Picture* p = Picture;
  if (!p || !p->Surface) return;
  // Fetched before the destination is locked, so a first-use scan does not run while dst is held.
  const void* weights = weight_table(*p, Kind);
  LockedSurface dst(DescSurface);
  if (!dst.ok() || !weights || !p->PixelRGB) return;
  const Placement at = window ? window_placement(*window, DX, DY, dst.width(), dst.height())
                              : whole_picture_placement(DX, DY, dst.width(), dst.height());
  const PictureFormat picture = picture_format(p->Surface);
  // The generic lambda is compiled for each pairing of destination format and entry type. The
  // entry argument is a null pointer that carries only its type and is never dereferenced.
  with_effect_kernel(dst, masks, picture.bits, [&](const auto& fmt, auto entry) {
    using Fmt = std::decay_t<decltype(fmt)>;
    using Px = PixelStorage<Fmt::kBytes>;
    using Entry = std::remove_cv_t<std::remove_pointer_t<decltype(entry)>>;
    const auto* colours = static_cast<const Entry*>(p->PixelRGB);
    // Two views of one table, of which only the one matching Kind is read. Both are indexed by
    // pixel: pixel 10 starts at byte 40 for crystal and at byte 120 for ChannelWeights.
    const auto* crystal = static_cast<const uint32_t*>(weights);
    const auto* channel_weights = static_cast<const ChannelWeights*>(weights);
    NarrowLayout layout;
    // The layout is used only where narrow is true, both in draw and in the spans.
    const bool narrow = use_narrow_rows(fmt, picture, &layout);
    const bool avx2 = effect_avx2_enabled();
    constexpr bool kHasAvx2 = has_avx2_rows<Fmt::kBytes, Entry>();
    // Here first is the index of the run's first pixel in the colour and weight tables, while x
    // and y are destination coordinates.
    auto draw = [&](int64_t x, int64_t y, uint64_t first, int n) {
      std::byte* row = pixel_address<Fmt>(dst, x, y);
      if constexpr (Kind == Lighting::kCrystal) {
        // Runs of 7 pixels or fewer take the plain row even when the masks match; 8 is the
        // shortest narrow run.
        if (narrow && n >= 8) {
          if constexpr (kHasAvx2) {
            if (avx2) return crystal_row_avx2<Fmt::kBytes>(row, colours + first, crystal + first, n, layout);
          }
          crystal_row_narrow<PortableIsa, Px>(row, colours + first, crystal + first, n, layout);
        } else {
          // With green mask 0x07E0, destination green 0x0400, weight 128 and entry 0x0100, the
          // result is 0x0200 + 0x0100 = 0x0300.
          crystal_row(row, colours + first, crystal + first, n, fmt);
        }
      } else if constexpr (Kind == Lighting::kBlackScale) {
        if (narrow && n >= 8) {
          if constexpr (kHasAvx2) {
            if (avx2) {
              return black_scale_row_avx2<Fmt::kBytes>(row, colours + first,
                                                       channel_weights + first, n, layout);
            }
          }
          black_scale_row_narrow<PortableIsa, Px>(row, colours + first, channel_weights + first,
                                                  n, layout);
        } else {
          black_scale_row(row, colours + first, channel_weights + first, n, fmt);
        }
      } else {
        // Multiply adds no colour, so only weights are passed on, yet narrow still depends on the
        // picture's masks matching the destination's.
        if (narrow && n >= 8) {
          if constexpr (kHasAvx2) {
            if (avx2) return multiply_row_avx2<Fmt::kBytes>(row, channel_weights + first, n, layout);
          }
          multiply_row_narrow<PortableIsa, Px>(row, channel_weights + first, n, layout);
        } else {
          multiply_row(row, channel_weights + first, n, fmt);
        }
      }
    };
    constexpr bool kHasSpans = has_avx2_spans<Fmt::kBytes, Entry>();
    auto span = [&](int64_t x, int64_t y, uint64_t first, int n, const SpanMask& mask,
                    uint64_t readable) {
      if constexpr (kHasSpans) {
        std::byte* row = pixel_address<Fmt>(dst, x, y);
        if constexpr (Kind == Lighting::kCrystal) {
          crystal_span_avx2<Fmt::kBytes>(row, colours + first, crystal + first, n, mask, readable,
                                         layout);
        } else if constexpr (Kind == Lighting::kBlackScale) {
          black_scale_span_avx2<Fmt::kBytes>(row, colours + first, channel_weights + first, n,
                                             mask, readable, layout);
        } else {
          multiply_span_avx2<Fmt::kBytes>(row, channel_weights + first, n, mask, readable, layout);
        }
      }
    };
    // Spans need all three: kernels compiled for this format and entry type, matching masks, and
    // AVX2 enabled at run time. Without kHasSpans the span body is empty, so the flag must then be
    // false.
    walk_picture_runs(kHasSpans && narrow && avx2, *p, at, draw, span);
  });
}

template <Lighting Kind>
void draw_lighting_window() {
  if (!Param3) return;  // the rectangle is required
  // Param3 carries the rectangle's address as an integer; the rectangle is copied before drawing
  // starts.
  const RECT window = *reinterpret_cast<const RECT*>(Param3);
  draw_lighting<Kind>(&window, MaskChoice::kDestination);
}

}  // namespace
}  // namespace zoruvu

using zoruvu::Lighting;
using zoruvu::MaskChoice;

// The null window selects the whole picture, placed at DX, DY.
extern "C" ZORUVU_API void VEKAPI vek_Crystal(void) {
  zoruvu::draw_lighting<Lighting::kCrystal>(nullptr, MaskChoice::kFixedAt16);
}
extern "C" ZORUVU_API void VEKAPI vek_Crystal_rc(void) {
  zoruvu::draw_lighting_window<Lighting::kCrystal>();
}
extern "C" ZORUVU_API void VEKAPI vek_BlackScale(void) {
  zoruvu::draw_lighting<Lighting::kBlackScale>(nullptr, MaskChoice::kFixedAt16);
}
extern "C" ZORUVU_API void VEKAPI vek_BlackScale_rc(void) {
  zoruvu::draw_lighting_window<Lighting::kBlackScale>();
}
extern "C" ZORUVU_API void VEKAPI vek_Multiply(void) {
  zoruvu::draw_lighting<Lighting::kMultiply>(nullptr, MaskChoice::kFixedAt16);
}
extern "C" ZORUVU_API void VEKAPI vek_Multiply_rc(void) {
  zoruvu::draw_lighting_window<Lighting::kMultiply>();
}
