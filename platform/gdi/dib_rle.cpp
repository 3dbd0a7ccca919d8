/*
 * Decodes run-length data in one pass, writing pixels into the DC as they are read. draw_rle
 * tracks the current column and scan line, and RleWriter maps them through the placement, clips
 * them and looks up the colour. set_scan must follow every change of scan line, because the writer
 * caches the destination row. Clipped pixels still advance the column, so later ones stay in
 * place.
 */
#include "gdi/dib_rle.h"

#include <algorithm>

namespace zp::gdi {

namespace {

// Writes decoded pixels of one scan line where the placement puts them.
class RleWriter {
 public:
  RleWriter(const DibPlacement& place, const uint32_t* table, DeviceContext& dc)
      : place_(place), table_(table), dc_(dc), bpp_(static_cast<int>(dc.memory.bits_per_pixel)) {}

  // A null row marks a scan line that falls outside the rectangle or the DC; run and pixel then do
  // nothing.
  void set_scan(int64_t scan) {
    dest_row_ = place_.dest_row_of_scan(scan);
    row_ = dest_row_ >= 0 ? dc_.row(static_cast<LONG>(dest_row_)) : nullptr;
  }

  // `count` pixels of one colour from column x.
  void run(int64_t x, int64_t count, uint8_t index) {
    // Clipping happens in source columns and the offset is added last: x = 10 with count 20 and
    // visible columns [15, 25) fills 10 pixels from column 15 + x_offset.
    if (!row_) return;
    int64_t first = std::max(x, place_.first_x), end = std::min(x + count, place_.end_x);
    if (first >= end) return;
    fill_row(bpp_, row_, static_cast<int>(first + place_.x_offset), static_cast<int>(end - first),
             table_[index]);
  }

  void pixel(int64_t x, uint8_t index) {
    if (!row_ || x < place_.first_x || x >= place_.end_x) return;
    store_pixel(row_, static_cast<int>(x + place_.x_offset), bpp_, table_[index]);
  }

 private:
  const DibPlacement& place_;
  const uint32_t* table_;
  DeviceContext& dc_;
  int bpp_;
  int64_t dest_row_ = -1;
  BYTE* row_ = nullptr;
};

}  // namespace

void draw_rle(const DibInfo& dib, const BYTE* data, size_t size, const DibPlacement& place,
              const uint32_t* table, DeviceContext& dc) {
  const bool four = dib.compression == BI_RLE4;
  RleWriter out(place, table, dc);
  int64_t x = 0, scan = 0;
  out.set_scan(scan);
  size_t i = 0;
  // Codes come in byte pairs, so a lone last byte ends decoding, as does moving past the top scan
  // line.
  while (i + 1 < size && scan < dib.height) {
    uint8_t count = data[i], value = data[i + 1];
    i += 2;
    if (count > 0) {  // encoded run
      if (four) {
        // A 4-bit run alternates two colours, high nibble first: count 5 with value 0x12 gives 1 2
        // 1 2 1.
        uint8_t hi = value >> 4, lo = value & 0xF;
        for (int k = 0; k < count; ++k) out.pixel(x + k, (k & 1) ? lo : hi);
      } else {
        out.run(x, count, value);
      }
      x += count;
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      out.set_scan(++scan);
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta: right and up
      if (i + 1 >= size) return;
      x += data[i];
      scan += data[i + 1];
      i += 2;
      out.set_scan(scan);
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      // Five 4-bit pixels take 3 bytes, and the padding below moves i on by 4. If the data ends
      // early, only the pixels present are drawn.
      size_t bytes = four ? (value + 1u) / 2 : value;
      size_t available = std::min(bytes, size - i);
      for (int k = 0; k < value; ++k) {
        size_t at = four ? static_cast<size_t>(k / 2) : static_cast<size_t>(k);
        if (at >= available) break;
        uint8_t index = four ? ((k & 1) ? (data[i + at] & 0xF) : (data[i + at] >> 4)) : data[i + at];
        out.pixel(x + k, index);
      }
      x += value;
      i += bytes + (bytes & 1);
    }
  }
}

}  // namespace zp::gdi
