// Runs of one row drawn together. A fragmented picture has many short runs per row
// (single-pixel holes leave runs of a few pixels), and the set-up of a row kernel costs
// more than the few pixels it blends. The span walk (marked_spans.h) gathers consecutive
// runs of one row into a span with an opacity mask, so that one masked kernel call draws
// them all, holes included: where the mask is clear the destination keeps its pixel.
//
// A span is only formed where it gives the very pixels of walk_runs (run_walk.h): its
// runs follow each other in the table (so their entries are consecutive), lie on one row,
// each wholly inside the window and the destination, and each starts at or after the end
// of the one before (no pixel is drawn twice). Any other run ends the span first and goes
// to draw() exactly as walk_runs would give it, so the order of all drawing is kept. This
// header holds what the walk and the kernels share: the limits and the mask.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "blit/run_walk.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// Gaps up to this many pixels are carried through the masked kernel; a wider one ends
// the span, as do spans that would grow past kSpanPixels.
constexpr int kSpanMaxGap = 16;
constexpr int kSpanPixels = 1024;

// One bit per pixel of a span, bit i of the mask for pixel i. Eight spare bytes let the
// kernels read any 32 bits with one unaligned 64-bit load.
struct SpanMask {
  uint64_t words[kSpanPixels / 64 + 1];
};

// The bits of pixels i ... i + count - 1 (count <= 32) of a span mask.
inline uint32_t span_bits(const SpanMask& m, int i, int count) {
  uint64_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(m.words) + (i >> 3), sizeof v);
  return static_cast<uint32_t>(v >> (i & 7)) & static_cast<uint32_t>((uint64_t{1} << count) - 1);
}

}  // namespace zoruvu
