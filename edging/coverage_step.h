// The pixel step of the builders that take their coverage from outside the picture (mask
// files, mask pictures, import lists): what one visited pixel becomes, and the edge record
// it leaves.
//
// A pixel's coverage is a code: kOpaque keeps the pixel (raising exact black to the darkest
// non-black value, so colour-keyed copies with key 0 keep it), kClear sets it to 0, and a
// weight w of 0..255 makes it an edge pixel: it is recorded with Alpha = 256 - w and set to 0.
// The record's colour is the pixel's own, P AND M per channel mask M, or, for pictures not
// drawn over black, that colour weighted by the coverage, M AND floor((P AND M) * w / 255).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"
#include "edging/edge_builder.h"

namespace zoruvu {

constexpr uint32_t kClear = 256;
constexpr uint32_t kOpaque = 257;

enum class EdgeColours { kAsStored, kWeighted };

// M AND floor((P AND M) * w / 255).
constexpr uint32_t weighted_component(uint32_t pixel, uint32_t mask, uint32_t w) {
  return mask & static_cast<uint32_t>((static_cast<uint64_t>(pixel & mask) * w) / 255u);
}

// The picture surface's side of the step: its channel masks, what black is raised to, and
// how edge colours are kept.
struct CoverageRule {
  uint32_t red_mask, green_mask, blue_mask;
  uint32_t raised;
  EdgeColours colours;
};

inline CoverageRule coverage_rule(uint32_t bits_per_pixel, uint32_t red_mask, uint32_t green_mask,
                                  uint32_t blue_mask, EdgeColours colours) {
  return {red_mask, green_mask, blue_mask, darkest_non_black(bits_per_pixel, green_mask), colours};
}

// The record of an edge pixel P at (x, y) with weight w.
template <class Point>
Point edge_record(int32_t x, int32_t y, uint32_t p, uint32_t w, const CoverageRule& rule) {
  using Component = decltype(Point::R);
  const bool weigh = rule.colours == EdgeColours::kWeighted;
  Point e{};
  e.X = x;
  e.Y = y;
  e.Alpha = static_cast<uint16_t>(256 - w);
  e.R = static_cast<Component>(weigh ? weighted_component(p, rule.red_mask, w) : p & rule.red_mask);
  e.G = static_cast<Component>(weigh ? weighted_component(p, rule.green_mask, w) : p & rule.green_mask);
  e.B = static_cast<Component>(weigh ? weighted_component(p, rule.blue_mask, w) : p & rule.blue_mask);
  return e;
}

// Applies coverage `code` to the pixel at `pixel`, column x of row y.
template <int Bytes, class Point>
void apply_coverage(std::byte* pixel, int32_t x, int32_t y, uint32_t code, const CoverageRule& rule,
                    EdgeWorkingTable<Point>& table) {
  using Px = PixelStorage<Bytes>;
  const uint32_t p = Px::load(pixel);
  if (code == kOpaque) {
    if (p == 0) Px::store(pixel, rule.raised);
    return;
  }
  Px::store(pixel, 0);
  if (code != kClear) table.append(edge_record<Point>(x, y, p, code, rule));
}

}  // namespace zoruvu
