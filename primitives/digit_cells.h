// What both digit-strip number functions share: the decimal digits of a value and the
// rectangle of a cell of the digit picture.
#pragma once

#include <cstdint>

#include "zoruvu/win32.h"

namespace zoruvu {

// Writes the decimal digits of `value` least significant first (at most 10) and returns
// how many there are; 0 has the single digit 0.
template <class Cell>
int decimal_digits(uint32_t value, Cell* out) {
  int count = 0;
  do {
    out[count++] = static_cast<Cell>(value % 10);
    value /= 10;
  } while (value != 0);
  return count;
}

// Cell `index` of a picture of cells `width` wide and `height` high:
// {index * width, 0, index * width + width, height}.
inline RECT cell_rect(int64_t index, int64_t width, int64_t height) {
  return RECT{static_cast<LONG>(index * width), 0, static_cast<LONG>(index * width + width),
              static_cast<LONG>(height)};
}

// Positions are 32-bit words: one far outside the surface wraps as the word does instead
// of overflowing.
inline int32_t position_word(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

}  // namespace zoruvu
