// vek_Approach: every pixel of a surface moved a fraction of the way toward one colour.
#include <algorithm>

#include "blit/cpu_features.h"
#include "core/locked_surface.h"
#include "transitions/approach_blend.h"
#include "zoruvu/transitions.h"

namespace zoruvu {
namespace {

bool portable_only = false;

using ChannelsRow = void (*)(std::byte* dst, const std::byte* src, int n,
                            const ApproachChannels& c);

// The AVX2 channel-form rows, when the processor, the pixel size and the masks allow them.
ChannelsRow choose_channels_row(int bytes, const ApproachTarget& t, ApproachChannels* c) {
  if (portable_only || !processor_has_avx2() || (bytes != 2 && bytes != 4)) return nullptr;
  if (!approach_channels(t, c)) return nullptr;
  return bytes == 2 ? &approach_channels_row_avx2_16 : &approach_channels_row_avx2_32;
}

ApproachRow choose_row(int bytes, const ApproachTarget& t) {
  if (!narrow_approach_applies(t)) {
    switch (bytes) {
      case 2: return &approach_row<PixelStorage<2>, false>;
      case 3: return &approach_row<PixelStorage<3>, false>;
      default: return &approach_row<PixelStorage<4>, false>;
    }
  }
  switch (bytes) {
    case 2: return &approach_row<PixelStorage<2>, true>;
    case 3: return &approach_row<PixelStorage<3>, true>;
    default: return &approach_row<PixelStorage<4>, true>;
  }
}

// Source pixels are split with the source's masks and the result masked with them too;
// the target colour is built with the destination's. Only the area both surfaces have is
// written, and surfaces of different bit counts are left as they are.
void approach(const LockedSurface& dst, const LockedSurface& src, DWORD colour, DWORD amount) {
  const uint32_t bits = dst.bits_per_pixel();
  if ((bits != 16 && bits != 24 && bits != 32) || src.bits_per_pixel() != bits) return;
  ApproachTarget t = approach_target(colour, amount, dst.red_mask(), dst.green_mask(),
                                     dst.blue_mask());
  t.red_mask = src.red_mask();
  t.green_mask = src.green_mask();
  t.blue_mask = src.blue_mask();
  const int bytes = static_cast<int>(bits / 8);
  const int32_t width = std::min(src.width(), dst.width());
  const int32_t height = std::min(src.height(), dst.height());
  ApproachChannels channels;
  if (const ChannelsRow row = choose_channels_row(bytes, t, &channels)) {
    for (int32_t y = 0; y < height; ++y) row(dst.row(y), src.row(y), width, channels);
    return;
  }
  const ApproachRow row = choose_row(bytes, t);
  for (int32_t y = 0; y < height; ++y) row(dst.row(y), src.row(y), width, t);
}

}  // namespace

void force_portable_approach(bool portable) { portable_only = portable; }

}  // namespace zoruvu

extern "C" ZORUVU_API HRESULT VEKAPI vek_Approach(IDirectDrawSurface* dest_surface,
                                                  IDirectDrawSurface* src_surface, DWORD colour,
                                                  DWORD amount) {
  using zoruvu::LockedSurface;
  LockedSurface dst(dest_surface);
  if (!dst.ok()) return dst.lock_result();
  if (src_surface == dest_surface) {
    zoruvu::approach(dst, dst, colour, amount);
  } else {
    LockedSurface src(src_surface);
    if (!src.ok()) return src.lock_result();  // dst unlocks on the way out
    zoruvu::approach(dst, src, colour, amount);
    src.unlock();
  }
  return dst.unlock();
}
