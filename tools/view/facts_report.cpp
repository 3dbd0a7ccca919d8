/*
 * Prints the result of an inspection as indented text. write_facts prints the short facts itself
 * and calls a helper each for the key, the transparency and the edges, so the order of its calls
 * is the order of the report. The load and facts pointers must be set, while edges may be null.
 * The facts should be gathered after the edges are built, or the counts will not match the call
 * named beside them.
 */
#include "view/facts_report.h"

#include <algorithm>

#include "view/formatted.h"

namespace view {
namespace {

// Characters in the bar of the fullest bin; the other bars are scaled to it.
constexpr int kBarWidth = 40;

// Pads to four hex digits at 16 bits and to six otherwise, so 0x1F prints as 0x001F on a 16-bit
// display. The width is a minimum: higher bits are not cut off.
std::string pixel_text(const PixelLayout& layout, uint32_t pixel) {
  return formatted("0x%0*X", layout.bits == 16 ? 4 : 6, static_cast<unsigned>(pixel));
}

std::string key_text(const PixelLayout& layout, uint32_t key) {
  const COLORREF colour = colorref_of(layout, key);
  return formatted("pixel %s, COLORREF 0x%08lX (%s)", pixel_text(layout, key).c_str(),
                   static_cast<unsigned long>(colour), html_colour(colour).c_str());
}

void write_key(std::ostream& out, const InspectReport& report) {
  const PictureFacts& facts = *report.facts;
  if (!facts.keyed) {
    out << "  colour key: none (the surface could not be locked for it)\n";
    return;
  }
  out << "  colour key: " << key_text(facts.layout, facts.key);
  // The key is read once after loading and again with the facts. If the two differ, both are
  // shown; if they agree, the key is named as the top-left pixel. Without a key at load neither
  // remark is made.
  if (report.keyed_at_load && report.key_at_load != facts.key) {
    out << "; the top-left pixel gave " << key_text(facts.layout, report.key_at_load)
        << " before the edges";
  } else if (report.keyed_at_load) {
    out << ", the top-left pixel";
  }
  out << '\n';
}

void write_transparency(std::ostream& out, const PictureFacts& facts) {
  const HoleSummary& holes = facts.transparency.holes;
  out << formatted("  transparent: %u pixel(s), edge points included\n",
                   facts.transparency.transparent);
  if (holes.holes == 0) {
    out << "  holes: none\n";
    return;
  }
  out << formatted("  holes: %u, %u key-coloured pixel(s) enclosed by opaque ones; %s\n",
                   holes.holes, holes.pixels, first_hole_text(holes).c_str());
}

void write_edges(std::ostream& out, const InspectReport& report) {
  const PictureFacts& facts = *report.facts;
  if (report.edges) {
    const EdgeBuild& edges = *report.edges;
    out << "  edges: " << edges.call << ": "
        << (edges.built ? formatted("%zu edge point(s)", facts.edges.size()) : edges.failure)
        << '\n';
    // Only the mask builders set has_mask, so the other builders print no mask line.
    if (edges.has_mask && edges.mask.loaded()) {
      const int width = edges.mask.picture.width(), height = edges.mask.picture.height();
      out << formatted(
          "  mask: %d x %d, %s\n", width, height,
          width == facts.width && height == facts.height
              ? "the picture's size"
              : formatted("NOT the picture's size (%d x %d)", facts.width, facts.height).c_str());
    } else if (edges.has_mask) {
      out << "  mask: cannot be loaded: " << describe_load_failure(edges.mask) << '\n';
    }
  } else {
    out << formatted("  edges: %zu edge point(s)\n", facts.edges.size());
  }
  if (facts.edges.empty()) return;
  out << "  coverage of the edge points (256 - Alpha), in 256ths:\n";
  const auto& counts = facts.coverage.counts;
  const uint32_t most = *std::max_element(counts.begin(), counts.end());
  for (int bin = 0; bin < CoverageHistogram::kBins; ++bin) {
    const unsigned low = CoverageHistogram::bin_low(bin), high = CoverageHistogram::bin_high(bin);
    // The last bin holds the single value 256 and prints as one number, not as a range.
    const std::string range = low == high ? formatted("%u", low) : formatted("%u-%u", low, high);
    // Rounds up, so that a bin with any points gets at least one mark: with most = 1000, a count
    // of 1 gives (40 + 999) / 1000 = 1 and a count of 1000 gives 40. The product is taken in 64
    // bits because a large count times 40 would overflow 32.
    const int bar =
        most ? static_cast<int>((static_cast<uint64_t>(counts[bin]) * kBarWidth + most - 1) / most)
             : 0;
    out << formatted("    %7s %7u %s\n", range.c_str(), counts[bin], std::string(bar, '#').c_str());
  }
}

}  // namespace

void write_facts(std::ostream& out, const InspectReport& report) {
  const PictureFacts& facts = *report.facts;
  out << report.file << '\n';
  out << "  format: " << report.load->format << ", loaded by " << loader_name(report.load->kind)
      << '\n';
  out << "  display: " << describe_layout(facts.layout) << '\n';
  out << formatted("  size: %d x %d", facts.width, facts.height);
  // One side over the limit is enough. Such a picture can still be loaded because the session
  // widened the platform's limit.
  if (static_cast<DWORD>(facts.width) > report.largest.width ||
      static_cast<DWORD>(facts.height) > report.largest.height) {
    out << formatted(", larger than the display's largest surface (%lu x %lu)",
                     static_cast<unsigned long>(report.largest.width),
                     static_cast<unsigned long>(report.largest.height));
  }
  out << '\n';
  write_key(out, report);
  out << formatted("  opaque: %u pixel(s) in %u run(s)\n", facts.opaque_pixels, facts.runs);
  write_transparency(out, facts);
  write_edges(out, report);
}

}  // namespace view
