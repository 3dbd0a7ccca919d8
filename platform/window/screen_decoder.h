// Screen memory rows as 0x00RRGGBB texture rows, for presentation. 16-bit screens go through
// a table of every pixel value's colour, made once per pixel format and kept, so that a row
// costs one look-up per pixel instead of three channel look-ups; other depths use GDI's row
// decoder. Both give exactly GDI's colours.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/surface_dc.h"

namespace zp {

class ScreenDecoder {
 public:
  // `area` of `screen` (inside its memory) into rows of `out`, `pitch` bytes apart.
  void decode(const PixelMemory& screen, const RECT& area, BYTE* out, int pitch);

 private:
  void fit_table(const PixelMemory& screen);

  DWORD masks_[3] = {0, 0, 0};  // the 16-bit format the table is for
  std::vector<uint32_t> colours_;  // 65536 entries once made
};

}  // namespace zp
