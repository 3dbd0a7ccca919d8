// Logical palettes (CreatePalette): the colours a program names by index (PALETTEINDEX) or
// wants matched among (PALETTERGB), selected into DCs with SelectPalette.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "gdi/gdi_objects.h"

namespace zp::gdi {

class LogicalPalette : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Palette;
  explicit LogicalPalette(std::vector<PALETTEENTRY> entries);

  size_t size() const;
  // Entries [start, start + count) cut to the palette; returns how many were read / set.
  UINT read(UINT start, UINT count, PALETTEENTRY* out) const;
  UINT write(UINT start, UINT count, const PALETTEENTRY* in);
  // The first `most` entries' colours as 0x00RRGGBB; returns how many were written.
  int read_colours(uint32_t* out, int most) const;
  // Entry `index` (entry 0 for an index past the end).
  PALETTEENTRY entry(UINT index) const;
  // The index of the entry nearest `rgb` (0x00RRGGBB), as surfaces match their palettes.
  UINT nearest(uint32_t rgb) const;

  std::atomic<int> selections{0};  // DCs it is selected into: it cannot be deleted meanwhile

 private:
  mutable std::mutex mutex_;
  std::vector<PALETTEENTRY> entries_;
  std::vector<uint32_t> colours_;  // entries_' colours as 0x00RRGGBB, kept by write()
};

inline uint32_t rgb_of_entry(const PALETTEENTRY& e) {
  return (uint32_t{e.peRed} << 16) | (uint32_t{e.peGreen} << 8) | e.peBlue;
}

// The stock DEFAULT_PALETTE: Windows's twenty static colours.
std::vector<PALETTEENTRY> default_palette_entries();

}  // namespace zp::gdi
