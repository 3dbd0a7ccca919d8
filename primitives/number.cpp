// vek_Number: an unsigned number drawn with a ten-cell digit picture.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "primitives/digit_cells.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/numbers.h"
#include "zoruvu/picture.h"

namespace {

// Draws the digits from right to left, since they come out least significant first: the alignment
// fixes the rightmost cell, and for each cell the blit parameters are put in the globals before
// vek_BltFastEx runs.
constexpr int kMaxField = 11;

bool right_aligned(int align) { return align == 2 || align == -2; }
bool centred(int align) { return align == 3 || align == -3; }

}  // namespace

extern "C" ZORUVU_API void VEKAPI vek_Number(IDirectDrawSurface* surface, int x, int y,
                                             DWORD value, int digits, int spacing,
                                             tag_vek_Picture* picture, int align, RECT* clip) {
  using namespace zoruvu;
  if (!picture || !picture->Surface) return;
  int digit[kMaxField] = {};  // cells beyond the number's digits show 0
  const int own = decimal_digits(value, digit);
  // A field narrower than the number loses its leading digits: 123 in a field of 2 shows 23.
  const int field = digits == 0 ? own : static_cast<int>(std::min<int64_t>(
                                            std::llabs(int64_t{digits}), kMaxField));
  const int64_t w = picture->Rect.right / 10;
  if (w <= 0) return;
  const int64_t step = w + spacing;
  // The left edge of the rightmost cell; the others follow leftwards, one step apart.
  int64_t rightmost;
  // Centred, 3 cells of width 8 with spacing 2 put the rightmost cell at x + 12 + 2 - 8 = x + 6,
  // so the row spans x - 14 to x + 14.
  if (right_aligned(align))
    rightmost = int64_t{x} - w;
  else if (centred(align))
    rightmost = int64_t{x} + ((field * w) >> 1) + ((int64_t{field - 1} * spacing) >> 1) - w;
  else
    rightmost = int64_t{x} + step * (field - 1);
  // A negative align fills the field with zeros, any other leaves the unused places empty: 42 in a
  // field of 5 draws 00042 with align -2, but only its two digits with 2.
  const int drawn = align >= 0 && own < field ? own : field;
  for (int i = 0; i < drawn; ++i) {
    RECT source = cell_rect(digit[i], w, picture->Rect.bottom);
    DescSurface = surface;
    DX = position_word(rightmost - i * step);
    DY = y;
    Param1 = 1;
    Param2 = reinterpret_cast<INT_PTR>(clip);
    Param3 = reinterpret_cast<INT_PTR>(&source);
    Picture = picture;
    vek_BltFastEx();
  }
}
