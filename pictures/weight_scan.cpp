// The crystal, black-scale and multiply tables of a picture, from its colour table.
#include <cstring>

#include "core/library_state.h"
#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

struct Masks {
  uint32_t bits, red, green, blue;
};

bool surface_masks(IDirectDrawSurface* surface, Masks* m) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  if (surface->GetPixelFormat(&format) != DD_OK) return false;
  *m = {format.dwRGBBitCount, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
  return true;
}

// Runs fn(fractions) -> Weight for every colour entry into a new table that replaces
// *field. A table already there is freed first, so calling a derivation again loses
// nothing. On a failed allocation the field stays null.
template <class Weight, class Fn>
void derive_table(const tag_vek_Picture& p, uint32_t** field, Fn&& fn) {
  library_free(*field);
  *field = nullptr;
  Masks m;
  if (!surface_masks(p.Surface, &m)) return;
  auto* table = static_cast<Weight*>(library_alloc(sizeof(Weight) * p.PixelCount));
  if (!table) return;
  *field = reinterpret_cast<uint32_t*>(table);
  auto derive = [&](const auto* colours) {
    for (uint32_t i = 0; i < p.PixelCount; ++i) {
      table[i] = fn(fractions_of(colours[i].R, colours[i].G, colours[i].B, m.red, m.green,
                                 m.blue));
    }
  };
  if (!p.PixelRGB) return;
  if (m.bits == 16) {
    derive(static_cast<const PixelRGB16*>(p.PixelRGB));
  } else if (m.bits == 24 || m.bits == 32) {
    derive(static_cast<const PixelRGB32*>(p.PixelRGB));
  }
}

}  // namespace
}  // namespace zoruvu

void VEKAPI tag_vek_Picture::CrystalScan() {
  if (!Surface) return;
  zoruvu::derive_table<uint32_t>(*this, &CrystalTable, [](const zoruvu::ChannelFractions& f) {
    return zoruvu::crystal_weight(f);
  });
}

void VEKAPI tag_vek_Picture::BlackScaleScan() {
  if (!Surface) return;
  zoruvu::derive_table<zoruvu::ChannelWeights>(*this, &BlackScaleTable, [](const zoruvu::ChannelFractions& f) {
    return zoruvu::black_scale_weights(f);
  });
}

void VEKAPI tag_vek_Picture::MultiplyScan() {
  if (!Surface) return;
  zoruvu::derive_table<zoruvu::ChannelWeights>(*this, &MultiplyTable, [](const zoruvu::ChannelFractions& f) {
    return zoruvu::multiply_weights(f);
  });
}
