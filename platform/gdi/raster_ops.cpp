/*
 * Combines rows of pixels through one Minterms object, a byte at a time or, for pixels smaller
 * than a byte, one unpacked pixel at a time.
 */
#include "gdi/raster_ops.h"

#include "gdi/pixel_format.h"

namespace zp::gdi {

void combine_bytes(const Minterms& op, BYTE* destination, const BYTE* source,
                   const BYTE* pattern, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) destination[i] = op.apply(pattern[i], source[i], destination[i]);
}

void combine_packed(const Minterms& op, int bits_per_pixel, BYTE* destination, int x,
                    const BYTE* source, uint32_t pattern, int count) {
  const uint8_t p = static_cast<uint8_t>(pattern);
  // At 4 bits per pixel this is 0x0F; apply inverts whole bytes, so its result can carry bits
  // above the pixel that must be dropped.
  const uint8_t mask = static_cast<uint8_t>((1u << bits_per_pixel) - 1);
  for (int i = 0; i < count; ++i) {
    const uint8_t s = static_cast<uint8_t>(load_pixel(source, i, bits_per_pixel));
    const uint8_t d = static_cast<uint8_t>(load_pixel(destination, x + i, bits_per_pixel));
    store_pixel(destination, x + i, bits_per_pixel, op.apply(p, s, d) & mask);
  }
}

void fill_pattern_row(int bits_per_pixel, uint32_t value, int count, BYTE* row) {
  fill_row(bits_per_pixel, row, 0, count, value);
}

}  // namespace zp::gdi
