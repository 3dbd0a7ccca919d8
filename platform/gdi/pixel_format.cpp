/*
 * Translates between 0x00RRGGBB colours and raw pixel values. format_of builds the description of
 * a format; pixel_from_rgb and rgb_from_pixel branch on it, using the palette, grey levels when
 * there is none, or channel shifts and widths. Access to rows is separate: those functions take a
 * bit depth and finished pixel values, so a colour has to be converted before it is stored. No
 * state is kept between calls.
 */
#include "gdi/pixel_format.h"

#include <bit>

namespace zp::gdi {

Channel channel_of_mask(uint32_t mask) {
  Channel c;
  // An empty mask must leave here: countr_zero would give 32, and shifting by the full width is
  // undefined.
  if (mask == 0) return c;
  // The lowest set bit and the run of set bits from it.
  c.shift = std::countr_zero(mask);
  // For 0x7C00 the shift is 10 and the remaining 0x1F gives 5 bits.
  c.bits = std::countr_one(mask >> c.shift);
  return c;
}

PixelFormat format_of(const PixelMemory& memory, int palette_size) {
  PixelFormat f;
  f.bits_per_pixel = static_cast<int>(memory.bits_per_pixel);
  if (f.indexed()) {
    f.palette = memory.palette;
    // A null palette forces the size to 0, which the converters test before they touch the
    // pointer.
    f.palette_size = memory.palette ? palette_size : 0;
    return f;
  }
  DWORD r = memory.red_mask, g = memory.green_mask, b = memory.blue_mask;
  if (r == 0 && g == 0 && b == 0) {  // no masks given: the usual defaults for the size
    if (f.bits_per_pixel == 16) {
      r = 0x7C00, g = 0x03E0, b = 0x001F;
    } else {
      r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    }
  }
  f.red = channel_of_mask(r);
  f.green = channel_of_mask(g);
  f.blue = channel_of_mask(b);
  return f;
}

bool same_format(const PixelFormat& a, const PixelFormat& b) {
  if (a.bits_per_pixel != b.bits_per_pixel) return false;
  if (a.indexed()) {
    // Two sizes of 0 match without memcmp, as the pointers may then be null. Entries are compared
    // as whole 32-bit words, high byte included.
    return a.palette_size == b.palette_size &&
           (a.palette_size == 0 ||
            std::memcmp(a.palette, b.palette,
                        sizeof(uint32_t) * static_cast<size_t>(a.palette_size)) == 0);
  }
  auto eq = [](Channel x, Channel y) { return x.shift == y.shift && x.bits == y.bits; };
  return eq(a.red, b.red) && eq(a.green, b.green) && eq(a.blue, b.blue);
}

int nearest_palette_index(const uint32_t* palette, int count, uint32_t rgb) {
  int best = 0;
  uint32_t best_distance = UINT32_MAX;
  int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  for (int i = 0; i < count; ++i) {
    int dr = r - static_cast<int>((palette[i] >> 16) & 0xFF);
    int dg = g - static_cast<int>((palette[i] >> 8) & 0xFF);
    int db = b - static_cast<int>(palette[i] & 0xFF);
    uint32_t distance = static_cast<uint32_t>(dr * dr + dg * dg + db * db);
    // Strictly less keeps the lowest index on ties. The largest distance, 3 * 255 * 255 = 195075,
    // fits an int; a count of 0 yields index 0.
    if (distance < best_distance) {
      best_distance = distance;
      best = i;
      if (distance == 0) break;
    }
  }
  return best;
}

namespace {

// With 5-5-5 masks 0xFF8040 narrows to 31, 16 and 8 and packs to 0x7E08. A channel of 0 bits adds
// nothing.
uint32_t pack_direct(const PixelFormat& f, uint32_t rgb) {
  return (narrow_from_8((rgb >> 16) & 0xFF, f.red.bits) << f.red.shift) |
         (narrow_from_8((rgb >> 8) & 0xFF, f.green.bits) << f.green.shift) |
         (narrow_from_8(rgb & 0xFF, f.blue.bits) << f.blue.shift);
}

uint32_t channel_value(uint32_t pixel, Channel c) {
  if (c.bits == 0) return 0;
  // A 32-bit channel needs its own case, since shifting a 32-bit value by 32 is undefined.
  uint32_t mask = c.bits >= 32 ? UINT32_MAX : ((uint32_t{1} << c.bits) - 1);
  return widen_to_8((pixel >> c.shift) & mask, c.bits);
}

// With 5-5-5 masks 0x7E08 gives 0xFF8442: the dropped low bits do not return, but packing that
// colour again gives the same pixel.
uint32_t unpack_direct(const PixelFormat& f, uint32_t pixel) {
  return (channel_value(pixel, f.red) << 16) | (channel_value(pixel, f.green) << 8) |
         channel_value(pixel, f.blue);
}

}  // namespace

uint32_t pixel_from_rgb(const PixelFormat& f, uint32_t rgb) {
  if (f.indexed()) {
    if (f.palette_size <= 0) {  // no palette: grey level
      uint32_t grey = (((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF)) / 3;
      // Keeps the top bits of the mean: at 1 bit a mean of 128 or more gives 1, at 4 bits white
      // gives 15.
      return grey >> (8 - f.bits_per_pixel);
    }
    return static_cast<uint32_t>(nearest_palette_index(f.palette, f.palette_size, rgb));
  }
  return pack_direct(f, rgb);
}

uint32_t rgb_from_pixel(const PixelFormat& f, uint32_t pixel) {
  if (f.indexed()) {
    if (f.palette_size <= 0) {
      uint32_t grey = widen_to_8(pixel, f.bits_per_pixel);
      return grey * 0x010101u;
    }
    // A pixel value past the end of the palette reads as black.
    return pixel < static_cast<uint32_t>(f.palette_size) ? (f.palette[pixel] & 0xFFFFFF) : 0;
  }
  return unpack_direct(f, pixel);
}

uint32_t load_pixel(const BYTE* row, int x, int bpp) {
  switch (bpp) {
    // Pixel 10 lies in byte 1 and is shifted down by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    case 8: return row[x];
    case 16: return PixelStore<2>::load(row + 2 * x);
    case 24: return PixelStore<3>::load(row + 3 * x);
    default: return PixelStore<4>::load(row + 4 * x);
  }
}

void store_pixel(BYTE* row, int x, int bpp, uint32_t value) {
  switch (bpp) {
    case 1: {
      BYTE bit = static_cast<BYTE>(0x80u >> (x & 7));
      // The byte is read and rewritten so that its other seven pixels survive.
      row[x >> 3] = static_cast<BYTE>((value & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
      break;
    }
    case 4: {
      BYTE& b = row[x >> 1];
      b = (x & 1) ? static_cast<BYTE>((b & 0xF0) | (value & 0xF))
                  : static_cast<BYTE>((b & 0x0F) | ((value & 0xF) << 4));
      break;
    }
    case 8: row[x] = static_cast<BYTE>(value); break;
    case 16: PixelStore<2>::store(row + 2 * x, value); break;
    case 24: PixelStore<3>::store(row + 3 * x, value); break;
    default: PixelStore<4>::store(row + 4 * x, value); break;
  }
}

namespace {

template <int Bytes>
void values_to_row(const uint32_t* values, int count, BYTE* dst) {
  for (int i = 0; i < count; ++i) PixelStore<Bytes>::store(dst + i * Bytes, values[i]);
}

}  // namespace

void row_from_values(int bpp, const uint32_t* values, int count, BYTE* row, int x) {
  switch (bpp) {
    case 8: values_to_row<1>(values, count, row + x); return;
    case 16: values_to_row<2>(values, count, row + 2 * x); return;
    case 24: values_to_row<3>(values, count, row + 3 * x); return;
    case 32: values_to_row<4>(values, count, row + 4 * x); return;
    // Pixels of 1 and 4 bits share bytes with their neighbours, so they go one by one through
    // store_pixel.
    default:
      for (int i = 0; i < count; ++i) store_pixel(row, x + i, bpp, values[i]);
  }
}

void fill_row(int bpp, BYTE* row, int x, int count, uint32_t value) {
  switch (bpp) {
    // The count must not be negative here: the cast to size_t would make it huge, whereas the
    // loops below would do nothing.
    case 8: std::memset(row + x, static_cast<int>(value & 0xFF), static_cast<size_t>(count)); return;
    case 16:
      for (int i = 0; i < count; ++i) PixelStore<2>::store(row + 2 * (x + i), value);
      return;
    case 24:
      for (int i = 0; i < count; ++i) PixelStore<3>::store(row + 3 * (x + i), value);
      return;
    case 32:
      for (int i = 0; i < count; ++i) PixelStore<4>::store(row + 4 * (x + i), value);
      return;
    default:
      for (int i = 0; i < count; ++i) store_pixel(row, x + i, bpp, value);
  }
}

}  // namespace zp::gdi
