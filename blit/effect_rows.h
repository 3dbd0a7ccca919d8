// Row kernels of the effect blits: n destination pixels of one row, each blended with its
// own colour entry (PixelRGB16 or PixelRGB32) and, for the lighting blends, its weights.
// Fmt is a format traits type (core/pixel_format.h): fixed masks for the 16-bit plain
// forms, the surface's masks otherwise. The kernels know nothing about clipping.
#pragma once

#include <cstddef>
#include <cstdint>

#include "blit/lighting_blend.h"
#include "blit/translucent_blend.h"
#include "core/pixel_format.h"
#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu {

template <class Fmt, class Entry>
void translucent_row(std::byte* __restrict dst, const Entry* __restrict colours, int n,
                     const Fmt& f, uint32_t t) {
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Fmt::kBytes;
    const Entry& e = colours[i];
    Fmt::store(p, translucent_pixel(Fmt::load(p), e.R, e.G, e.B, f, t));
  }
}

template <class Fmt, class Entry>
void crystal_row(std::byte* __restrict dst, const Entry* __restrict colours,
                 const uint32_t* __restrict weights, int n, const Fmt& f) {
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Fmt::kBytes;
    const Entry& e = colours[i];
    Fmt::store(p, crystal_pixel(Fmt::load(p), e.R, e.G, e.B, weights[i], f));
  }
}

template <class Fmt, class Entry>
void black_scale_row(std::byte* __restrict dst, const Entry* __restrict colours,
                     const ChannelWeights* __restrict weights, int n, const Fmt& f) {
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Fmt::kBytes;
    const Entry& e = colours[i];
    const ChannelWeights& w = weights[i];
    Fmt::store(p, black_scale_pixel(Fmt::load(p), e.R, e.G, e.B, w.r, w.g, w.b, f));
  }
}

template <class Fmt>
void multiply_row(std::byte* __restrict dst, const ChannelWeights* __restrict weights, int n,
                  const Fmt& f) {
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Fmt::kBytes;
    const ChannelWeights& w = weights[i];
    Fmt::store(p, multiply_pixel(Fmt::load(p), w.r, w.g, w.b, f));
  }
}

}  // namespace zoruvu
