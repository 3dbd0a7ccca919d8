// Fonts: a LOGFONTA resolved through fontconfig to a font file and sized in FreeType.
#pragma once

#include <memory>
#include <mutex>

#include "gdi/gdi_objects.h"

namespace zp::gdi {

class FontFace;  // the FreeType faces, metrics and glyphs (font_face.h)

class Font : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Font;
  Font() : GdiObject(kKind) {}

  LOGFONTA logfont{};
  std::mutex face_mutex;           // guards the two below
  std::shared_ptr<FontFace> face;  // loaded on first use
  UINT face_code_page = 0;         // DEFAULT_CHARSET fonts follow the machine's code page
};

// The face to draw the font with, loaded on first use (null when no font file loads).
std::shared_ptr<FontFace> face_of_font(Font& font);

// The stock system font DCs start with (a 16-pixel sans-serif).
uintptr_t stock_font_handle();

// A new font object of `logfont`; 0 when none can be made.
uintptr_t register_font(const LOGFONTA& logfont);

}  // namespace zp::gdi
