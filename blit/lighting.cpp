// The lighting blits: crystal, black-scale and multiply, whole picture or a rectangle of
// it, each through the picture's own weight table, built on first use.
#include "blit/effect_rows.h"
#include "blit/effect_target.h"
#include "blit/run_walk.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"

namespace zoruvu {
namespace {

enum class Lighting { kCrystal, kBlackScale, kMultiply };

// The table a lighting blend reads, built (with the run table if need be) when missing.
const void* weight_table(tag_vek_Picture& p, Lighting kind) {
  uint32_t** field = kind == Lighting::kCrystal      ? &p.CrystalTable
                     : kind == Lighting::kBlackScale ? &p.BlackScaleTable
                                                     : &p.MultiplyTable;
  if (!*field) {
    if (p.LineCount == 0) p.LineScan();
    switch (kind) {
      case Lighting::kCrystal: p.CrystalScan(); break;
      case Lighting::kBlackScale: p.BlackScaleScan(); break;
      case Lighting::kMultiply: p.MultiplyScan(); break;
    }
  }
  return *field;
}

template <Lighting Kind>
void draw_lighting(const RECT* window, MaskChoice masks) {
  tag_vek_Picture* p = Picture;
  if (!p || !p->Surface) return;
  const void* weights = weight_table(*p, Kind);
  LockedSurface dst(DescSurface);
  if (!dst.ok() || !weights || !p->PixelRGB) return;
  const Placement at = window ? window_placement(*window, DX, DY, dst.width(), dst.height())
                              : whole_picture_placement(DX, DY, dst.width(), dst.height());
  with_effect_kernel(dst, masks, surface_bits(p->Surface), [&](const auto& fmt, auto entry) {
    using Fmt = std::decay_t<decltype(fmt)>;
    using Entry = std::remove_cv_t<std::remove_pointer_t<decltype(entry)>>;
    const auto* colours = static_cast<const Entry*>(p->PixelRGB);
    walk_runs(p->Lines, p->LineCount, at, [&](int64_t x, int64_t y, uint64_t first, int n) {
      std::byte* row = pixel_address<Fmt>(dst, x, y);
      if constexpr (Kind == Lighting::kCrystal) {
        crystal_row(row, colours + first, static_cast<const uint32_t*>(weights) + first, n, fmt);
      } else if constexpr (Kind == Lighting::kBlackScale) {
        black_scale_row(row, colours + first, static_cast<const ChannelWeights*>(weights) + first,
                        n, fmt);
      } else {
        multiply_row(row, static_cast<const ChannelWeights*>(weights) + first, n, fmt);
      }
    });
  });
}

template <Lighting Kind>
void draw_lighting_window() {
  if (!Param3) return;  // the rectangle is required
  const RECT window = *reinterpret_cast<const RECT*>(Param3);
  draw_lighting<Kind>(&window, MaskChoice::kDestination);
}

}  // namespace
}  // namespace zoruvu

using zoruvu::Lighting;
using zoruvu::MaskChoice;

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
