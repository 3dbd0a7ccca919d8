// Fonts: a LOGFONTA resolved through fontconfig to a font file and sized in FreeType.
#pragma once

#include <memory>

#include "gdi/gdi_objects.h"

namespace zp::gdi {

struct FontFace;  // the FreeType face and its metrics (font_face.h)

class Font : public GdiObject {
 public:
  static constexpr ObjectKind kKind = ObjectKind::Font;
  Font() : GdiObject(kKind) {}

  LOGFONTA logfont{};
  std::shared_ptr<FontFace> face;  // loaded on first use; null if nothing could be loaded
  bool face_tried = false;
};

// The stock system font DCs start with (a 16-pixel sans-serif).
uintptr_t stock_font_handle();

}  // namespace zp::gdi
