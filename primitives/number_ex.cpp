// vek_NumberEx: a signed number with sign and filler cells, drawn with any blitter.
#include <algorithm>
#include <cstdint>

#include "primitives/digit_cells.h"
#include "zoruvu/blit.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"
#include "zoruvu/numbers.h"
#include "zoruvu/picture.h"

namespace zoruvu {
namespace {

enum NumberFlag : DWORD {
  kCentreX = 0x01,
  kRightX = 0x02,
  kCentreY = 0x04,
  kBottomY = 0x08,
  kMinusSign = 0x10,
  kPlusSign = 0x20,
  kUnsignedZero = 0x40,
};

constexpr int kMaxCells = 16;
constexpr int kMinusCell = 10;
constexpr int kPlusCell = 11;

// The cells of the number, least significant first: digits, fillers, then the sign.
struct NumberCells {
  int32_t cell[kMaxCells] = {};
  int total = 0;
  int count = 0;  // how many of them are drawn
};

// Only the sign that fits the value stays: a minus for negatives, a plus for positives
// and for zero unless zero is to stay unsigned.
DWORD sign_flags(int value, DWORD flags) {
  if (value > 0) return flags & ~DWORD{kMinusSign};
  if (value == 0) {
    flags &= ~DWORD{kMinusSign};
    return (flags & kUnsignedZero) ? flags & ~DWORD{kPlusSign} : flags;
  }
  return flags & ~DWORD{kPlusSign};
}

NumberCells number_cells(int value, int count, DWORD flags, int pad) {
  NumberCells n;
  // The magnitude in unsigned arithmetic, so that -2147483648 has one too.
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  n.total = decimal_digits(magnitude, n.cell);
  const bool signed_field = (flags & (kMinusSign | kPlusSign)) != 0;
  if (count != 0) {
    count = std::min(count, kMaxCells);
    const int digits_room = signed_field ? count - 1 : count;
    for (; n.total < digits_room; ++n.total) n.cell[n.total] = pad;
  }
  if (flags & kMinusSign) n.cell[n.total++] = kMinusCell;
  else if (flags & kPlusSign) n.cell[n.total++] = kPlusCell;
  n.count = count != 0 ? count : n.total;
  return n;
}

void blit_cell(int kind, ULONG_PTR extra) {
  switch (kind) {
    case 1:
      Param1 = static_cast<INT_PTR>(extra);
      vek_Transparent_rc();
      break;
    case 2: vek_Crystal_rc(); break;
    case 3: vek_BlackScale_rc(); break;
    case 4: vek_Multiply_rc(); break;
    default:
      Param1 = 1;
      Param2 = static_cast<INT_PTR>(extra);
      vek_BltFastEx();
      break;
  }
}

}  // namespace
}  // namespace zoruvu

extern "C" ZORUVU_API void VEKAPI vek_NumberEx(IDirectDrawSurface* surface, int x, int y,
                                               int value, int count, int spacing,
                                               tag_vek_Picture* picture, DWORD cells,
                                               ULONG_PTR extra, DWORD flags, int kind, int pad) {
  using namespace zoruvu;
  if (count < 0 || cells == 0 || !picture || !picture->Surface) return;
  const int64_t w = picture->Rect.right > 0 ? picture->Rect.right / int64_t{cells} : 0;
  if (w == 0) return;  // cells without width show nothing
  flags = sign_flags(value, flags);
  const NumberCells n = number_cells(value, count, flags, pad);
  const int64_t h = picture->Rect.bottom;
  const int64_t step = w + spacing;
  const int64_t top = (flags & kCentreY) ? y - h / 2 : ((flags & kBottomY) ? y - h : y);
  // The first cell's left edge and the direction the cells run in.
  int64_t first = x;
  int64_t direction = 1;
  if (flags & kCentreX) {
    first = x - ((step * n.count - spacing) >> 1);
  } else if (flags & kRightX) {
    first = int64_t{x} - w;
    direction = -1;
  }
  for (int i = 0; i < n.count; ++i) {
    // From the left the most significant cell comes first, from the right the least.
    const int32_t index = direction > 0 ? n.cell[n.total - 1 - i] : n.cell[i];
    // A cell the picture does not have would lie outside it: its place stays empty.
    if (index < 0 || static_cast<DWORD>(index) >= cells) continue;
    RECT source = cell_rect(index, w, h);
    DescSurface = surface;
    DX = position_word(first + direction * i * step);
    DY = position_word(top);
    Param3 = reinterpret_cast<INT_PTR>(&source);
    Picture = picture;
    blit_cell(kind, extra);
  }
}
