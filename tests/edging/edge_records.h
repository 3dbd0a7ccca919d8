// A picture's edge table as plain values, whichever record form its depth uses, so that
// edging tests compare tables without caring about the form.
#pragma once

#include <zoruvu_platform/control.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "core/library_state.h"
#include "support/library_heap.h"
#include "support/surface_pixels.h"
#include "zoruvu/picture.h"

namespace zoruvu_test {

struct EdgeRecord {
  int32_t x, y;
  uint32_t alpha, r, g, b;
  bool operator==(const EdgeRecord&) const = default;
};

inline void PrintTo(const EdgeRecord& e, std::ostream* out) {
  *out << std::hex << "{(" << std::dec << e.x << ", " << e.y << ") alpha " << e.alpha
       << std::hex << " rgb 0x" << e.r << " 0x" << e.g << " 0x" << e.b << "}" << std::dec;
}

// The table in record order; the form follows the depth of the picture's surface.
inline std::vector<EdgeRecord> edge_records(const tag_vek_Picture& picture) {
  std::vector<EdgeRecord> out;
  if (!picture.Edges || !picture.Surface) return out;
  const bool narrow = describe(picture.Surface).ddpfPixelFormat.dwRGBBitCount == 16;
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

// Blocks of LibraryHeap in use, to tell that a call left nothing behind.
inline long library_blocks() { return static_cast<long>(library_heap_blocks()); }

// True when the surface can be locked, that is when no call left it locked.
inline bool unlocked(IDirectDrawSurface* surface) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  if (surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  surface->Unlock(d.lpSurface);
  return true;
}

}  // namespace zoruvu_test
