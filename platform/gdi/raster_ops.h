// GDI's ternary raster operations: every BitBlt, StretchBlt and PatBlt code combines the
// brush's pattern (P), the source (S) and the destination (D) bit by bit. Bits 16 to 23 of
// the code are its truth table: the result for the bits p, s, d is bit (p << 2 | s << 1 | d)
// of that byte (SRCCOPY's 0xCC is S, SRCAND's 0x88 is S & D, PATINVERT's 0x5A is P ^ D).
//
// The operations work on the destination's pixel values, the source converted to the
// destination's format first, as GDI does; on an indexed destination they combine palette
// indices. Being bitwise, they combine the bytes of a row as they are, whatever the pixel
// size, and the row kernel is written once, as a select of the eight minterms, so that it
// vectorises.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

struct RasterOp {
  uint8_t table;  // the truth table (the code's bits 16 to 23)

  bool uses_pattern() const { return ((table >> 4) & 0x0F) != (table & 0x0F); }
  bool uses_source() const { return ((table >> 2) & 0x33) != (table & 0x33); }
  bool uses_destination() const { return ((table >> 1) & 0x55) != (table & 0x55); }
};

constexpr RasterOp raster_op_of(DWORD code) { return RasterOp{static_cast<uint8_t>(code >> 16)}; }

// One byte (or one packed group of bits) of the operation. Each minterm is all ones or all
// zeros for the whole call, so the expression is branch-free.
struct Minterms {
  uint8_t m[8];
  explicit Minterms(RasterOp op) {
    for (int k = 0; k < 8; ++k) m[k] = ((op.table >> k) & 1) ? 0xFF : 0x00;
  }
  uint8_t apply(uint8_t p, uint8_t s, uint8_t d) const {
    const uint8_t np = static_cast<uint8_t>(~p), ns = static_cast<uint8_t>(~s),
                  nd = static_cast<uint8_t>(~d);
    return static_cast<uint8_t>((m[0] & np & ns & nd) | (m[1] & np & ns & d) |
                                (m[2] & np & s & nd) | (m[3] & np & s & d) |
                                (m[4] & p & ns & nd) | (m[5] & p & ns & d) |
                                (m[6] & p & s & nd) | (m[7] & p & s & d));
  }
};

// Combines `bytes` bytes of a row of 8 bits or more per pixel: destination[i] becomes the
// operation of pattern[i], source[i] and destination[i]. An operand the operation does not
// read may point at any row of `bytes` bytes.
void combine_bytes(const Minterms& op, BYTE* destination, const BYTE* source,
                   const BYTE* pattern, size_t bytes);

// The same for `count` pixels of 1 or 4 bits: destination pixels from `x`, source pixels
// from 0, one pattern value.
void combine_packed(const Minterms& op, int bits_per_pixel, BYTE* destination, int x,
                    const BYTE* source, uint32_t pattern, int count);

// `count` pixels of the value `value` in a row of `bits_per_pixel` (8 or more), as a
// pattern row for combine_bytes.
void fill_pattern_row(int bits_per_pixel, uint32_t value, int count, BYTE* row);

}  // namespace zp::gdi
