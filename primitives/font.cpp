// vek_CreateFont_F: a font from the parameter block.
#include <cstring>

#include "zoruvu/globals.h"
#include "zoruvu/text.h"

namespace {

enum StyleBit : INT_PTR { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

BYTE style_flag(INT_PTR style, StyleBit bit) { return (style & bit) != 0 ? 1 : 0; }

}  // namespace

extern "C" ZORUVU_API HFONT VEKAPI vek_CreateFont_F(void) {
  LOGFONTA font;
  std::memset(&font, 0, sizeof font);
  // The height asked for is the character height, which GDI takes as a negative lfHeight;
  // negated in unsigned arithmetic so that no value overflows.
  font.lfHeight = static_cast<LONG>(0u - static_cast<uint32_t>(Param2));
  font.lfWidth = static_cast<LONG>(Param3);
  const INT_PTR style = Param4;
  font.lfWeight = (style & kBold) != 0 ? FW_BOLD : FW_DONTCARE;
  font.lfItalic = style_flag(style, kItalic);
  font.lfUnderline = style_flag(style, kUnderline);
  font.lfStrikeOut = style_flag(style, kStrikeOut);
  font.lfCharSet = static_cast<BYTE>(Param5 & 0xFF);
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
  // The face field holds 31 characters and the terminator; a longer name is cut there.
  if (const char* face = reinterpret_cast<const char*>(Param1))
    std::memcpy(font.lfFaceName, face, strnlen(face, LF_FACESIZE - 1));
  return CreateFontIndirectA(&font);
}
