// A picture's edge table read back: where its edge points are and how much each covers,
// whichever of the two record forms the table uses.
#pragma once

#include <zoruvu/zoruvu.h>

#include <array>
#include <cstdint>
#include <vector>

namespace view {

struct EdgeSample {
  int x = 0;
  int y = 0;
  unsigned alpha = 0;  // the destination's weight in 256ths
  // The picture's share of the pixel in 256ths: 256 - Alpha (0 for a larger Alpha).
  unsigned coverage() const { return alpha >= 256 ? 0 : 256 - alpha; }
};

// Every edge point in table order. The record form follows the picture surface's bit
// count (16-byte records at 16 bpp, 24-byte ones at 24 and 32), as the builders make it.
std::vector<EdgeSample> edge_samples(const tag_vek_Picture& picture);

// Edge points by coverage: bin i holds coverage i*32 .. i*32 + 31, the last bin exactly 256.
struct CoverageHistogram {
  static constexpr int kBins = 9;
  std::array<uint32_t, kBins> counts{};
  static int bin_of(unsigned coverage) {
    return coverage >= 256 ? 8 : static_cast<int>(coverage / 32);
  }
  static unsigned bin_low(int bin) { return bin == 8 ? 256u : static_cast<unsigned>(bin) * 32; }
  static unsigned bin_high(int bin) {
    return bin == 8 ? 256u : static_cast<unsigned>(bin) * 32 + 31;
  }
};
CoverageHistogram coverage_histogram(const std::vector<EdgeSample>& samples);

}  // namespace view
