// A picture's edge table as plain values, whichever record form its depth uses (16-bit
// records at 16 bits per pixel, wide ones at 24 and 32), so that tests build and compare
// tables without caring about the form. Header-only, on the public headers alone, so that
// the Windows test program shares it.
#pragma once

#include <zoruvu/picture.h>

#include <cstdint>
#include <ostream>
#include <vector>

namespace zoruvu_test {

struct EdgeRecord {
  int32_t x, y;
  uint32_t alpha, r, g, b;
  uint32_t colour() const { return r | g | b; }
  bool operator==(const EdgeRecord&) const = default;
};

inline void PrintTo(const EdgeRecord& e, std::ostream* out) {
  *out << std::hex << "{(" << std::dec << e.x << ", " << e.y << ") alpha " << e.alpha
       << std::hex << " rgb 0x" << e.r << " 0x" << e.g << " 0x" << e.b << "}" << std::dec;
}

// Whether the picture's surface stores 16-bit pixels, and so 16-bit edge records.
inline bool has_narrow_edges(const tag_vek_Picture& picture) {
  DDPIXELFORMAT format{};
  format.dwSize = sizeof format;
  return picture.Surface && picture.Surface->GetPixelFormat(&format) == DD_OK && format.dwRGBBitCount == 16;
}

// The table in record order.
inline std::vector<EdgeRecord> edge_records(const tag_vek_Picture& picture) {
  std::vector<EdgeRecord> out;
  if (!picture.Edges || !picture.Surface) return out;
  const bool narrow = has_narrow_edges(picture);
  for (uint32_t i = 0; i < picture.EdgeCount; ++i) {
    if (narrow) {
      const EdgePoint16& e = static_cast<const EdgePoint16*>(picture.Edges)[i];
      out.push_back({e.X, e.Y, e.Alpha, e.R, e.G, e.B});
    } else {
      const EdgePoint32& e = static_cast<const EdgePoint32*>(picture.Edges)[i];
      out.push_back({e.X, e.Y, e.Alpha, e.R, e.G, e.B});
    }
  }
  return out;
}

}  // namespace zoruvu_test
