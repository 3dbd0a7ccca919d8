// TextOutA, ExtTextOutA, GetTextExtentPoint32A and GetTextMetricsA.
#include <algorithm>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/font_face.h"
#include "gdi/text_codec.h"
#include "kernel/machine.h"

namespace zp::gdi {

namespace {

struct Box {
  int64_t left, top, right, bottom;
  bool empty() const { return left >= right || top >= bottom; }
  Box intersect(const Box& o) const {
    return Box{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  }
};

// The text as glyphs with their advances.
struct TextLayout {
  std::vector<DecodedChar> chars;
  std::vector<const Glyph*> glyphs;
  std::vector<int> advances;
  int64_t width = 0;
};

std::shared_ptr<FontFace> selected_face(const DeviceContext& dc) {
  std::shared_ptr<Font> font = dc.font ? dc.font : find<Font>(stock_font_handle());
  return font ? face_of_font(*font) : nullptr;
}

void lay_out(FontFace& face, const char* text, size_t length, const INT* spacing, TextLayout& out) {
  decode_ansi(text, length, face.code_page(), out.chars);
  out.glyphs.clear();
  out.advances.clear();
  out.width = 0;
  for (const DecodedChar& c : out.chars) {
    const Glyph& g = face.glyph(c.code);
    int advance = g.advance;
    if (spacing) {  // one entry per byte; a double-byte character takes both
      advance = 0;
      for (uint32_t b = 0; b < c.bytes; ++b) advance += spacing[c.first_byte + b];
    }
    out.glyphs.push_back(&g);
    out.advances.push_back(advance);
    out.width += advance;
  }
}

void fill_box(DeviceContext& dc, const Box& box, uint32_t value) {
  if (box.empty()) return;
  int bpp = static_cast<int>(dc.memory.bits_per_pixel);
  for (int64_t y = box.top; y < box.bottom; ++y)
    fill_row(bpp, dc.row(static_cast<LONG>(y)), static_cast<int>(box.left), static_cast<int>(box.right - box.left), value);
}

// Ink of one glyph with its origin at (pen_x, baseline), clipped.
void draw_glyph(DeviceContext& dc, const Glyph& g, int64_t pen_x, int64_t baseline, const Box& clip,
                uint32_t value) {
  int bpp = static_cast<int>(dc.memory.bits_per_pixel);
  int64_t x0 = pen_x + g.left, y0 = baseline - g.top;
  for (int r = 0; r < g.rows; ++r) {
    int64_t y = y0 + r;
    if (y < clip.top || y >= clip.bottom) continue;
    BYTE* row = dc.row(static_cast<LONG>(y));
    const uint8_t* mask = g.mask.data() + static_cast<size_t>(r) * g.width;
    for (int c = 0; c < g.width;) {
      if (!mask[c]) {
        ++c;
        continue;
      }
      int start = c;
      while (c < g.width && mask[c]) ++c;
      int64_t left = std::max(x0 + start, clip.left), right = std::min(x0 + c, clip.right);
      if (left < right) fill_row(bpp, row, static_cast<int>(left), static_cast<int>(right - left), value);
    }
  }
}

BOOL draw_text(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
               size_t length, const INT* spacing) {
  auto dc = find_dc(hdc);
  if (!dc || (text == nullptr && length > 0)) return FALSE;
  auto face = selected_face(*dc);
  if (!face) return FALSE;
  TextLayout layout;
  lay_out(*face, text, length, spacing, layout);
  const TextMetrics& m = face->metrics();

  const bool update_cp = (dc->text_align & TA_UPDATECP) != 0;
  if (update_cp) x = dc->position.x, y = dc->position.y;
  UINT horizontal = dc->text_align & TA_CENTER, vertical = dc->text_align & TA_BASELINE;
  int64_t left = horizontal == TA_RIGHT ? x - layout.width : (horizontal == TA_CENTER ? x - layout.width / 2 : x);
  int64_t baseline = vertical == TA_BASELINE ? y : (vertical == TA_BOTTOM ? int64_t{y} - m.descent : int64_t{y} + m.ascent);
  if (update_cp) {
    if (horizontal == TA_LEFT) dc->position.x = static_cast<LONG>(left + layout.width);
    if (horizontal == TA_RIGHT) dc->position.x = static_cast<LONG>(left);
  }
  if (!dc->can_draw()) return TRUE;

  const PixelFormat format = dc->format();
  Box clip{0, 0, dc->memory.width, dc->memory.height};
  Box given{0, 0, 0, 0};
  if (rect) {
    given = Box{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    uint32_t background = pixel_from_rgb(format, colorref_to_rgb(dc->background_colour));
    if (options & ETO_OPAQUE) fill_box(*dc, given.intersect(clip), background);
    if (options & ETO_CLIPPED) clip = clip.intersect(given);
  }
  if (dc->background_mode == OPAQUE) {
    Box cell{left, baseline - m.ascent, left + layout.width, baseline + m.descent};
    fill_box(*dc, cell.intersect(clip), pixel_from_rgb(format, colorref_to_rgb(dc->background_colour)));
  }
  uint32_t ink = pixel_from_rgb(format, colorref_to_rgb(dc->text_colour));
  int64_t pen = left;
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    draw_glyph(*dc, *layout.glyphs[i], pen, baseline, clip, ink);
    pen += layout.advances[i];
  }
  const LOGFONTA& lf = face->logfont();
  if (lf.lfUnderline) {
    int64_t top = baseline + m.underline_offset;
    fill_box(*dc, Box{left, top, left + layout.width, top + m.underline_thickness}.intersect(clip), ink);
  }
  if (lf.lfStrikeOut) {
    int64_t top = baseline - m.strike_offset;
    fill_box(*dc, Box{left, top, left + layout.width, top + m.strike_thickness}.intersect(clip), ink);
  }
  return TRUE;
}

BYTE charset_of_code_page(UINT code_page) {
  switch (code_page) {
    case 932: return SHIFTJIS_CHARSET;
    case 936: return GB2312_CHARSET;
    case 949: return HANGUL_CHARSET;
    case 950: return CHINESEBIG5_CHARSET;
    case 1250: return EASTEUROPE_CHARSET;
    case 1251: return RUSSIAN_CHARSET;
    case 1253: return GREEK_CHARSET;
    case 1254: return TURKISH_CHARSET;
    case 1255: return HEBREW_CHARSET;
    case 1256: return ARABIC_CHARSET;
    case 1257: return BALTIC_CHARSET;
    case 874: return THAI_CHARSET;
    default: return ANSI_CHARSET;
  }
}

}  // namespace

}  // namespace zp::gdi

using namespace zp::gdi;

extern "C" {

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
  if (length < 0) return FALSE;
  return draw_text(dc, x, y, 0, nullptr, text, static_cast<size_t>(length), nullptr);
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                        UINT length, const INT* spacing) {
  return draw_text(dc, x, y, options, rect, text, length, spacing);
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  auto dc = find_dc(hdc);
  if (!dc || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  auto face = selected_face(*dc);
  if (!face) return FALSE;
  TextLayout layout;
  lay_out(*face, text, static_cast<size_t>(length), nullptr, layout);
  size->cx = static_cast<LONG>(layout.width);
  size->cy = face->metrics().height;
  return TRUE;
}

BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
  auto dc = find_dc(hdc);
  if (!dc || tm == nullptr) return FALSE;
  auto face = selected_face(*dc);
  if (!face) return FALSE;
  const TextMetrics& m = face->metrics();
  const LOGFONTA& lf = face->logfont();
  ZpDisplayConfig config = zp::machine_config();
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internal_leading;
  tm->tmExternalLeading = m.external_leading;
  tm->tmAveCharWidth = m.average_width;
  tm->tmMaxCharWidth = m.max_width;
  tm->tmWeight = m.weight;
  tm->tmDigitizedAspectX = config.logpixels_x;
  tm->tmDigitizedAspectY = config.logpixels_y;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmItalic = lf.lfItalic ? 1 : 0;
  tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH set means variable pitch, as GDI defines it.
  bool fixed = (lf.lfPitchAndFamily & 0x3) == FIXED_PITCH;
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? charset_of_code_page(face->code_page()) : lf.lfCharSet;
  return TRUE;
}

}  // extern "C"
