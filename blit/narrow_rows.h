// Row kernels of the effect blits in narrow arithmetic, written for the compiler to
// vectorise. They give the same pixels, to the bit, as the kernels of effect_rows.h
// whenever narrow_rows_apply() holds; the walkers choose them once per call.
//
// Why the results are equal. Let a channel's mask be M = (2^w - 1) << s (contiguous,
// w <= 8) and d = (D AND M) >> s.
//
//  - Translucent, where every table component lies within its mask, e = e' << s: with
//    S = d * T + e' * P (T + P = 256), ((d << s) * T + (e' << s) * P) >> 8 AND M keeps the
//    bits 8 ... 8 + w - 1 of S, and S < 2^(w + 8), so the channel is (S >> 8) << s. Every
//    intermediate is below 2^16 (d, e' <= 255 with T + P = 256). A host may write a
//    component with other bits, which the reference multiplies as they stand (bits below
//    the mask carry into it, bits above land in it or beyond): every translucent kernel
//    tests each block of entries against the masks and hands a block holding such a
//    component to the reference (translucent_row_reference), so the check costs a few
//    instructions a block and tables as the library writes them keep the narrow speed.
//  - Crystal, black-scale and multiply, for any weight word and any component: see
//    kept_narrow below.
//
// The kernels are templates over an instruction-set tag, so the copies compiled for AVX2
// (narrow_rows_avx2.cpp) and the portable ones are distinct functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"
#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu {

struct ChannelLayout {
  uint32_t shift = 0;
  uint32_t max = 0;   // 2^width - 1
  uint32_t mask = 0;  // max << shift, the channel's mask
};

struct NarrowLayout {
  ChannelLayout r, g, b;
};

// A mask is usable when it is one run of 1 to 8 bits.
constexpr bool narrow_channel(uint32_t mask, ChannelLayout* out) {
  if (mask == 0) return false;
  uint32_t shift = 0;
  while (!((mask >> shift) & 1u)) ++shift;
  const uint32_t max = mask >> shift;
  if ((max & (max + 1)) != 0 || max > 0xFF) return false;
  *out = ChannelLayout{shift, max, mask};
  return true;
}

// True when the narrow kernels give the reference's pixels for a destination with
// masks (dr, dg, db) and colour entries made under masks (pr, pg, pb): the same masks,
// each a contiguous run of at most 8 bits.
constexpr bool narrow_rows_apply(uint32_t dr, uint32_t dg, uint32_t db, uint32_t pr,
                                 uint32_t pg, uint32_t pb, NarrowLayout* layout) {
  if (dr != pr || dg != pg || db != pb) return false;
  return narrow_channel(dr, &layout->r) && narrow_channel(dg, &layout->g) &&
         narrow_channel(db, &layout->b);
}

// The reference's translucent blend (translucent_row) with the layout's masks, for entries
// the narrow arithmetic cannot take: n pixels from dst, or the pixels of the lanes set in
// `lanes` of a block at dst, in order, with entries 0, 1, ... Compiled once, in a portable
// file (narrow_rows_reference.cpp), and called from the kernels of every instruction set.
// Instantiated for 2, 3 and 4 bytes with either entry.
template <int Bytes, class Entry>
void translucent_row_reference(std::byte* dst, const Entry* colours, int n, const NarrowLayout& L,
                               uint32_t t);
template <int Bytes, class Entry>
void translucent_lanes_reference(std::byte* dst, const Entry* colours, uint64_t lanes,
                                 const NarrowLayout& L, uint32_t t);

// A run whose entries all lie within their masks takes the narrow arithmetic; a run holding
// a component with other bits, the reference's.
template <class Isa, class Px, class Entry>
void translucent_row_narrow(std::byte* __restrict dst, const Entry* __restrict colours, int n,
                            const NarrowLayout& layout, uint32_t t) {
  const NarrowLayout L = layout;  // a local copy: the stores cannot alias it
  uint32_t outside = 0;
  for (int i = 0; i < n; ++i) {
    const Entry& e = colours[i];
    outside |= (e.R & ~L.r.mask) | (e.G & ~L.g.mask) | (e.B & ~L.b.mask);
  }
  if (outside != 0) return translucent_row_reference<Px::kBytes>(dst, colours, n, L, t);
  const uint16_t T = static_cast<uint16_t>(t);
  const uint16_t P = static_cast<uint16_t>(256 - t);
  auto mix = [&](uint32_t d, uint32_t e, const ChannelLayout& c) -> uint32_t {
    const uint16_t dc = static_cast<uint16_t>((d >> c.shift) & c.max);
    const uint16_t ec = static_cast<uint16_t>(e >> c.shift);
    const uint16_t s = static_cast<uint16_t>(dc * T + ec * P);
    return static_cast<uint32_t>(s >> 8) << c.shift;
  };
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Px::kBytes;
    const uint32_t d = Px::load(p);
    const Entry& e = colours[i];
    Px::store(p, mix(d, e.R, L.r) | mix(d, e.G, L.g) | mix(d, e.B, L.b));
  }
}

struct PortableIsa {};
struct Avx2Isa {};

// The lighting channels for any weight word and any component, inside its mask or not.
// With a = min(s, 8), (d >> a) AND (max << (s - a)) is the channel's value shifted up by
// s - a; its 32-bit product with w, shifted down by 8 - a, agrees with the reference's
// ((D AND M) * w) >> 8 on every bit below 24 + a, so on every bit below s + width (at most
// s + 8), the only bits that reach the channel once e is added and M applied.
inline uint32_t kept_narrow(uint32_t d, uint32_t weight, const ChannelLayout& c) {
  const uint32_t a = c.shift < 8 ? c.shift : 8;
  const uint32_t field = c.max << (c.shift - a);
  return static_cast<uint32_t>(((d >> a) & field) * weight) >> (8 - a);
}

template <class Isa>
inline uint32_t lighten_narrow(uint32_t d, uint32_t weight, uint32_t e, const ChannelLayout& c) {
  return (kept_narrow(d, weight, c) + e) & (c.max << c.shift);
}

template <class Isa>
inline uint32_t multiply_narrow(uint32_t d, uint32_t weight, const ChannelLayout& c) {
  return kept_narrow(d, weight, c) & (c.max << c.shift);
}

template <class Isa, class Px, class Entry>
void crystal_row_narrow(std::byte* __restrict dst, const Entry* __restrict colours,
                        const uint32_t* __restrict weights, int n, const NarrowLayout& layout) {
  const NarrowLayout L = layout;
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Px::kBytes;
    const uint32_t d = Px::load(p);
    const Entry& e = colours[i];
    const uint32_t w = weights[i];
    Px::store(p, lighten_narrow<Isa>(d, w, e.R, L.r) | lighten_narrow<Isa>(d, w, e.G, L.g) |
                     lighten_narrow<Isa>(d, w, e.B, L.b));
  }
}

template <class Isa, class Px, class Entry>
void black_scale_row_narrow(std::byte* __restrict dst, const Entry* __restrict colours,
                            const ChannelWeights* __restrict weights, int n,
                            const NarrowLayout& layout) {
  const NarrowLayout L = layout;
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Px::kBytes;
    const uint32_t d = Px::load(p);
    const Entry& e = colours[i];
    const ChannelWeights& w = weights[i];
    Px::store(p, lighten_narrow<Isa>(d, w.r, e.R, L.r) | lighten_narrow<Isa>(d, w.g, e.G, L.g) |
                     lighten_narrow<Isa>(d, w.b, e.B, L.b));
  }
}

template <class Isa, class Px>
void multiply_row_narrow(std::byte* __restrict dst, const ChannelWeights* __restrict weights,
                         int n, const NarrowLayout& layout) {
  const NarrowLayout L = layout;
  for (int i = 0; i < n; ++i) {
    std::byte* p = dst + static_cast<ptrdiff_t>(i) * Px::kBytes;
    const uint32_t d = Px::load(p);
    const ChannelWeights& w = weights[i];
    Px::store(p, multiply_narrow<Isa>(d, w.r, L.r) | multiply_narrow<Isa>(d, w.g, L.g) |
                     multiply_narrow<Isa>(d, w.b, L.b));
  }
}

}  // namespace zoruvu
