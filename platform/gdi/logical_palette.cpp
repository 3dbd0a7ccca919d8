/*
 * Holds a palette as two parallel arrays, the entries as given and the same colours packed for
 * matching, and keeps them in step under one mutex. The constructor fills both, and write() is the
 * only call that changes them, over the same range in each; their length is fixed from
 * construction on. Ranges that run past the end are cut short instead of refused.
 */
#include "gdi/logical_palette.h"

#include <algorithm>

#include "gdi/pixel_format.h"

namespace zp::gdi {

// The packed array is sized from entries_, since the parameter has already been moved from. This
// relies on entries_ being declared before colours_.
LogicalPalette::LogicalPalette(std::vector<PALETTEENTRY> entries)
    : GdiObject(kKind), entries_(std::move(entries)), colours_(entries_.size()) {
  std::transform(entries_.begin(), entries_.end(), colours_.begin(), rgb_of_entry);
}

size_t LogicalPalette::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

UINT LogicalPalette::read(UINT start, UINT count, PALETTEENTRY* out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Must come before the subtraction, which would wrap for a start past the end. With 20 entries,
  // start 18 and count 5, n becomes 2.
  if (start >= entries_.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(entries_.size() - start));
  std::copy_n(entries_.begin() + start, n, out);
  return n;
}

UINT LogicalPalette::write(UINT start, UINT count, const PALETTEENTRY* in) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (start >= entries_.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(entries_.size() - start));
  std::copy_n(in, n, entries_.begin() + start);
  // Repacks just the changed range while still locked, so nearest() cannot match against colours
  // that read() no longer returns.
  std::transform(in, in + n, colours_.begin() + start, rgb_of_entry);
  return n;
}

int LogicalPalette::read_colours(uint32_t* out, int most) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const int n = std::min(static_cast<int>(colours_.size()), most);
  std::copy_n(colours_.begin(), n, out);
  return n;
}

PALETTEENTRY LogicalPalette::entry(UINT index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty palette has no entry 0 to fall back on, so it answers with a zeroed entry.
  if (entries_.empty()) return PALETTEENTRY{};
  return entries_[index < entries_.size() ? index : 0];
}

UINT LogicalPalette::nearest(uint32_t rgb) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<UINT>(
      nearest_palette_index(colours_.data(), static_cast<int>(colours_.size()), rgb));
}

std::vector<PALETTEENTRY> default_palette_entries() {
  static constexpr BYTE kColours[20][3] = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
      {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
      {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
      {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
  };
  std::vector<PALETTEENTRY> entries;
  for (const auto& c : kColours) entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  return entries;
}

}  // namespace zp::gdi
