/*
 * Reads a picture's edge table into plain samples and counts them by coverage. A missing table, an
 * empty one or a missing surface gives no samples, and so a histogram of zeros.
 */
#include "view/edge_points.h"

#include <cstring>

#include "view/pixel_layout.h"

namespace view {

std::vector<EdgeSample> edge_samples(const tag_vek_Picture& picture) {
  std::vector<EdgeSample> samples;
  if (!picture.Edges || picture.EdgeCount == 0 || !picture.Surface) return samples;
  const size_t record =
      layout_of(picture.Surface).bits == 16 ? sizeof(EdgePoint16) : sizeof(EdgePoint32);
  // Both forms begin with X, Y (int32) and Alpha (u16).
  static_assert(offsetof(EdgePoint16, Alpha) == offsetof(EdgePoint32, Alpha));
  const auto* bytes = static_cast<const uint8_t*>(picture.Edges);
  samples.reserve(picture.EdgeCount);
  for (uint32_t i = 0; i < picture.EdgeCount; ++i) {
    EdgePoint16 head;
    // Copies only the fields before R, which both forms share; the record size matters just for
    // the step.
    std::memcpy(&head, bytes + i * record, offsetof(EdgePoint16, R));
    samples.push_back({head.X, head.Y, head.Alpha});
  }
  return samples;
}

CoverageHistogram coverage_histogram(const std::vector<EdgeSample>& samples) {
  CoverageHistogram histogram;
  // An Alpha of 156 is a coverage of 100 and lands in bin 3 (96-127); an Alpha of 0 lands in the
  // last bin.
  for (const EdgeSample& sample : samples)
    ++histogram.counts[CoverageHistogram::bin_of(sample.coverage())];
  return histogram;
}

}  // namespace view
