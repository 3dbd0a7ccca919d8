// Where the pixels of a DIB land in a DC: the source rectangle of SetDIBitsToDevice, taken
// in the DIB's own coordinates (origin bottom-left for bottom-up DIBs, top-left for top-down
// ones), moved to the destination point and clipped to the DC.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gdi/dib_info.h"

namespace zp::gdi {

struct DibPlacement {
  // Source columns [first_x, end_x) of every row land at destination column x + x_offset.
  int64_t first_x = 0;
  int64_t end_x = 0;
  int64_t x_offset = 0;
  // Rows of the source rectangle, counted from its top: [0, rect_height).
  int64_t rect_top = 0;  // the rectangle's top row, counted from the DIB's top
  int64_t rect_height = 0;
  int64_t dest_y = 0;
  int64_t dest_height = 0;
  LONG dib_height = 0;
  bool top_down = false;

  bool empty() const { return first_x >= end_x || rect_height <= 0; }

  // The destination row of DIB scan line `scan` (counted in storage order: from the bottom
  // for bottom-up DIBs), or -1 when it falls outside the rectangle or the DC.
  int64_t dest_row_of_scan(int64_t scan) const {
    int64_t from_top = top_down ? scan : dib_height - 1 - scan;
    int64_t j = from_top - rect_top;
    if (j < 0 || j >= rect_height) return -1;
    int64_t y = dest_y + j;
    return y >= 0 && y < dest_height ? y : -1;
  }
};

inline DibPlacement place_dib(const DibInfo& dib, int dest_x, int dest_y, DWORD width,
                              DWORD height, int src_x, int src_y, LONG dc_width, LONG dc_height) {
  DibPlacement p;
  p.dib_height = dib.height;
  p.top_down = dib.top_down;
  p.dest_y = dest_y;
  p.dest_height = dc_height;
  int64_t w = width;
  int64_t h = height;
  // Columns: inside the DIB and inside the DC.
  int64_t first = std::max<int64_t>(src_x, 0);
  int64_t end = std::min<int64_t>(int64_t{src_x} + w, dib.width);
  p.x_offset = int64_t{dest_x} - src_x;
  first = std::max(first, -p.x_offset);
  end = std::min(end, int64_t{dc_width} - p.x_offset);
  p.first_x = first;
  p.end_x = end;
  // Rows: the rectangle's top, counted from the DIB's top row.
  p.rect_top = dib.top_down ? int64_t{src_y} : int64_t{dib.height} - src_y - h;
  p.rect_height = h;
  return p;
}

}  // namespace zp::gdi
