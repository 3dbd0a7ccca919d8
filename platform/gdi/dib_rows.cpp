/*
 * Converts rows of DIB pixels into the DC's pixel values. The colour table is translated once by
 * palette_to_target, after which each indexed pixel is a single lookup. indices_to_values produces
 * separate 32-bit values, whereas indices8_to_row writes straight into the destination row.
 */
#include "gdi/dib_rows.h"

namespace zp::gdi {

void palette_to_target(const DibInfo& dib, const PixelFormat& target, uint32_t* values) {
  uint32_t black = pixel_from_rgb(target, 0);
  // All 256 slots are filled, so an 8-bit index beyond a short colour table still reads a defined
  // value.
  for (int i = 0; i < 256; ++i) values[i] = i < dib.palette_size ? pixel_from_rgb(target, dib.palette[i]) : black;
}

namespace {

template <int Bits>
void unpack_indices(const BYTE* row, int64_t x, int count, const uint32_t* table, uint32_t* out) {
  constexpr int kPerByte = 8 / Bits;
  constexpr uint32_t kMask = (1u << Bits) - 1;
  for (int i = 0; i < count; ++i) {
    int64_t px = x + i;
    // The leftmost pixel sits in the highest bits. At 1 bit per pixel, x = 10 reads byte 1 with
    // shift (8 - 1 - 2) * 1 = 5.
    int shift = (kPerByte - 1 - static_cast<int>(px % kPerByte)) * Bits;
    out[i] = table[(row[px / kPerByte] >> shift) & kMask];
  }
}

}  // namespace

void indices_to_values(const BYTE* row, int bpp, int64_t x, int count, const uint32_t* table,
                       uint32_t* out) {
  switch (bpp) {
    case 1: unpack_indices<1>(row, x, count, table, out); break;
    case 4: unpack_indices<4>(row, x, count, table, out); break;
    default: {
      const BYTE* p = row + x;
      for (int i = 0; i < count; ++i) out[i] = table[p[i]];
    }
  }
}

namespace {

// Fixing the pixel size at compile time keeps the choice out of the loop. The __restrict
// qualifiers require that the written row overlaps neither the indices nor the table.
template <int Bytes>
void lookup_row(const BYTE* __restrict src, int count, const uint32_t* __restrict table, BYTE* __restrict dst) {
  for (int i = 0; i < count; ++i) PixelStore<Bytes>::store(dst + i * Bytes, table[src[i]]);
}

}  // namespace

// Both pointers address the first pixel to convert, so callers apply any column offset beforehand.
// On false, nothing has been written.
bool indices8_to_row(const BYTE* src, int count, const uint32_t* table, int target_bpp, BYTE* dst) {
  switch (target_bpp) {
    case 8: lookup_row<1>(src, count, table, dst); return true;
    case 16: lookup_row<2>(src, count, table, dst); return true;
    case 24: lookup_row<3>(src, count, table, dst); return true;
    case 32: lookup_row<4>(src, count, table, dst); return true;
    default: return false;
  }
}

// Relies on the channels parse_dib_info derived from the masks, so 5-5-5 and 5-6-5 layouts are
// told apart here without reading the header again.
PixelFormat direct_dib_format(const DibInfo& dib) {
  PixelFormat f;
  f.bits_per_pixel = dib.bits_per_pixel;
  f.red = dib.red;
  f.green = dib.green;
  f.blue = dib.blue;
  return f;
}

}  // namespace zp::gdi
