// The scan of a locked picture surface into runs of opaque pixels and their colours.
//
// A pixel is transparent when (pixel AND rgb mask) equals the key; bits outside the three
// channel masks take no part. The scan reads every pixel twice, once to count runs and
// pixels so that each table is allocated at its exact size, and once to fill them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pixel_format.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// A locked pixel buffer and what the scan needs of its format.
struct ScanSource {
  const std::byte* bits;
  ptrdiff_t pitch;
  int32_t width;
  int32_t height;
  uint32_t key;  // compared with pixel AND rgb mask
  uint32_t red_mask, green_mask, blue_mask;
};

struct ScanCounts {
  uint32_t lines = 0;
  uint32_t pixels = 0;
};

// Counts opaque pixels and the runs they form (a run starts at an opaque pixel that
// begins its row or follows a transparent one).
template <class Px>
ScanCounts count_opaque_runs(const ScanSource& s) {
  const uint32_t mask = s.red_mask | s.green_mask | s.blue_mask;
  ScanCounts counts;
  for (int32_t y = 0; y < s.height; ++y) {
    const std::byte* row = s.bits + y * s.pitch;
    uint32_t opaque_in_row = 0;
    uint32_t starts = 0;
    bool previous_opaque = false;
    for (int32_t x = 0; x < s.width; ++x) {
      const bool opaque = (Px::load(row + x * Px::kBytes) & mask) != s.key;
      opaque_in_row += opaque;
      starts += opaque & !previous_opaque;
      previous_opaque = opaque;
    }
    counts.pixels += opaque_in_row;
    counts.lines += starts;
  }
  return counts;
}

// Fills `lines` and `colours` (Entry = PixelRGB16 or PixelRGB32) in row order, left to
// right, exactly as counted by count_opaque_runs.
template <class Px, class Entry>
void fill_opaque_runs(const ScanSource& s, LineRun* lines, Entry* colours) {
  const uint32_t mask = s.red_mask | s.green_mask | s.blue_mask;
  using Component = decltype(Entry::R);
  for (int32_t y = 0; y < s.height; ++y) {
    const std::byte* row = s.bits + y * s.pitch;
    LineRun* open = nullptr;
    for (int32_t x = 0; x < s.width; ++x) {
      const uint32_t p = Px::load(row + x * Px::kBytes);
      if ((p & mask) == s.key) {
        open = nullptr;
        continue;
      }
      *colours++ = Entry{static_cast<Component>(p & s.red_mask),
                         static_cast<Component>(p & s.green_mask),
                         static_cast<Component>(p & s.blue_mask)};
      if (open) {
        ++open->Length;
      } else {
        open = lines++;
        *open = LineRun{x, y, 1};
      }
    }
  }
}

}  // namespace zoruvu
