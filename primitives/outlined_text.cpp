// Outlined text: the text drawn in the outline colour at a ring of offsets around its
// position, then once in the text colour on top.
#include <cstdint>

#include "core/word32.h"
#include "zoruvu/globals.h"
#include "zoruvu/text.h"

namespace {

struct Offset {
  int32_t dx, dy;
};

// The 5 x 5 square around the position without its corners and centre, row by row in
// the order dy = 0, -2, -1, 1, 2.
constexpr Offset kThickOutline[] = {
    {-2, 0},  {-1, 0},  {1, 0},  {2, 0},                //
    {-1, -2}, {0, -2},  {1, -2},                        //
    {-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1},      //
    {-2, 1},  {-1, 1},  {0, 1},  {1, 1},  {2, 1},       //
    {-1, 2},  {0, 2},   {1, 2}};

// The 8 neighbours.
constexpr Offset kThinOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0},
                                   {1, 0},   {-1, 1}, {0, 1},  {1, 1}};

// One text call at (x, y) with the parameter block's DC, text and count: TextOutA, or
// ExtTextOutA with ETO_CLIPPED and the rectangle in Param6.
struct TextCall {
  bool clipped;
  BOOL operator()(int32_t x, int32_t y) const {
    const HDC dc = reinterpret_cast<HDC>(Param1);
    const char* text = reinterpret_cast<const char*>(Param2);
    const int count = static_cast<int>(Param3);
    if (!clipped) return TextOutA(dc, x, y, text, count);
    // ExtTextOutA takes the count unsigned; a negative one would read far past the text.
    if (count < 0) return FALSE;
    return ExtTextOutA(dc, x, y, ETO_CLIPPED, reinterpret_cast<const RECT*>(Param6), text,
                       static_cast<UINT>(count), nullptr);
  }
};

// The thick outline keeps its row in the exported DY: each row of offsets is drawn at
// entry DY + dy, which leaves DY 2 greater on return, and the text itself goes at DY - 2.
template <size_t N>
BOOL draw_outlined(const Offset (&outline)[N], bool running_row, TextCall draw) {
  const HDC dc = reinterpret_cast<HDC>(Param1);
  const int32_t x = DX;
  const int32_t y = DY;
  SetTextColor(dc, static_cast<COLORREF>(Param4));
  for (const Offset& o : outline) {
    int32_t row = zoruvu::word32::add(y, o.dy);
    if (running_row) DY = row;
    draw(zoruvu::word32::add(x, o.dx), row);
  }
  SetTextColor(dc, static_cast<COLORREF>(Param5));
  return draw(x, running_row ? zoruvu::word32::add(DY, -2) : y);
}

}  // namespace

extern "C" {

ZORUVU_API BOOL VEKAPI vek_TextOut_F(void) {
  return draw_outlined(kThickOutline, true, TextCall{false});
}

ZORUVU_API BOOL VEKAPI vek_TextOutThin_F(void) {
  return draw_outlined(kThinOutline, false, TextCall{false});
}

ZORUVU_API BOOL VEKAPI vek_ClipTextOut_F(void) {
  return draw_outlined(kThickOutline, true, TextCall{true});
}

ZORUVU_API BOOL VEKAPI vek_ClipTextOutThin_F(void) {
  return draw_outlined(kThinOutline, false, TextCall{true});
}

}  // extern "C"
