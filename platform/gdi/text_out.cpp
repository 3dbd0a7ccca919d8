// TextOutA, ExtTextOutA, GetTextExtentPoint32A (and GetTextExtentPointA) and GetTextMetricsA.
#include <algorithm>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/font_face.h"
#include "gdi/text_codec.h"
#include "gdi/text_line.h"
#include "kernel/machine.h"

namespace zp::gdi {

std::shared_ptr<FontFace> selected_face(const DeviceContext& dc) {
  std::shared_ptr<Font> font = dc.font ? dc.font : find<Font>(stock_font_handle());
  return font ? face_of_font(*font) : nullptr;
}

namespace {

// Texts longer than this are not kept as lines: a line stays a small thing to compare.
constexpr size_t kMaxCachedTextBytes = 4096;

// Does no clipping of its own: each caller passes a box already intersected with the bitmap's
// bounds, which also keeps the narrowing casts lossless.
void fill_box(DeviceContext& dc, const ClipBox& box, uint32_t value) {
  if (box.empty()) return;
  int bpp = static_cast<int>(dc.memory.bits_per_pixel);
  for (int64_t y = box.top; y < box.bottom; ++y)
    fill_row(bpp, dc.row(static_cast<LONG>(y)), static_cast<int>(box.left), static_cast<int>(box.right - box.left), value);
}

// Finds or builds the line, places it by the DC's alignment, moves the current position if asked,
// then paints from back to front: rectangle, cell background, glyphs, underline and strikeout.
BOOL draw_text(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text,
               size_t length, const INT* spacing) {
  auto dc = find_dc(hdc);
  // Null text is accepted with length 0, so a call can fill just the rectangle.
  if (!dc || (text == nullptr && length > 0)) return FALSE;
  auto face = selected_face(*dc);
  if (!face) return FALSE;
  // The composed line when the face has it or can keep it, else the glyphs one by one.
  TextLayout layout;
  std::shared_ptr<const LineImage> line = face->lines().find(text, length, spacing);
  if (!line) {
    lay_out(*face, text, length, spacing, layout);
    // The length test comes first, so a text over 4096 bytes is never composed. When compose_line
    // returns null, line stays null and the layout filled above is drawn glyph by glyph.
    if (length <= kMaxCachedTextBytes && (line = compose_line(layout))) face->lines().add(text, length, spacing, line);
  }
  const int64_t width = line ? line->advance : layout.width;
  const TextMetrics& m = face->metrics();

  const bool update_cp = (dc->text_align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the caller's x and y are ignored in favour of the current position.
  if (update_cp) x = dc->position.x, y = dc->position.y;
  // TA_CENTER (6) and TA_BASELINE (24) contain the bits of TA_RIGHT (2) and TA_BOTTOM (8), so they
  // serve as masks and the results are compared whole, not tested bit by bit.
  UINT horizontal = dc->text_align & TA_CENTER, vertical = dc->text_align & TA_BASELINE;
  // With x = 100 and width 41, left is 59 for TA_RIGHT, 80 for TA_CENTER and 100 otherwise.
  int64_t left = horizontal == TA_RIGHT ? x - width : (horizontal == TA_CENTER ? x - width / 2 : x);
  // By default y is the top of the cell: y = 10 with ascent 12 puts the baseline at 22. TA_BOTTOM
  // with descent 3 puts it at 7.
  int64_t baseline = vertical == TA_BASELINE ? y : (vertical == TA_BOTTOM ? int64_t{y} - m.descent : int64_t{y} + m.ascent);
  if (update_cp) {
    // The position moves to the far end of the text, from 100 to 141 for width 41; right-aligned
    // text moves it back to its left edge, and centred text leaves it alone. This precedes the
    // can_draw test, so it happens even when nothing is painted.
    if (horizontal == TA_LEFT) dc->position.x = static_cast<LONG>(left + width);
    if (horizontal == TA_RIGHT) dc->position.x = static_cast<LONG>(left);
  }
  if (!dc->can_draw()) return TRUE;

  const PixelFormat format = dc->format();
  ClipBox clip{0, 0, dc->memory.width, dc->memory.height};
  ClipBox given{0, 0, 0, 0};
  if (rect) {
    // Sorting the edges lets a rectangle given with swapped corners work.
    given = ClipBox{std::min(rect->left, rect->right), std::min(rect->top, rect->bottom),
                std::max(rect->left, rect->right), std::max(rect->top, rect->bottom)};
    uint32_t background = dc->pixel_of(dc->background_colour, format);
    if (options & ETO_OPAQUE) fill_box(*dc, given.intersect(clip), background);
    if (options & ETO_CLIPPED) clip = clip.intersect(given);
  }
  // Separate from ETO_OPAQUE: this fills the text's own cell, its advance width by ascent plus
  // descent, and stays inside the rectangle under ETO_CLIPPED.
  if (dc->background_mode == OPAQUE) {
    ClipBox cell{left, baseline - m.ascent, left + width, baseline + m.descent};
    fill_box(*dc, cell.intersect(clip), dc->pixel_of(dc->background_colour, format));
  }
  uint32_t ink = dc->pixel_of(dc->text_colour, format);
  if (line)
    draw_line(*dc, *line, left, baseline, clip, ink);
  else
    draw_glyphs(*dc, layout, left, baseline, clip, ink);
  const LOGFONTA& lf = face->logfont();
  if (lf.lfUnderline) {
    // The offset runs down from the baseline, while the strikeout's below runs up. Both bars span
    // the full advance width and obey the same clip as the glyphs.
    int64_t top = baseline + m.underline_offset;
    fill_box(*dc, ClipBox{left, top, left + width, top + m.underline_thickness}.intersect(clip), ink);
  }
  if (lf.lfStrikeOut) {
    int64_t top = baseline - m.strike_offset;
    fill_box(*dc, ClipBox{left, top, left + width, top + m.strike_thickness}.intersect(clip), ink);
  }
  return TRUE;
}

// Serves fonts that asked for DEFAULT_CHARSET. Code pages not listed, 1252 among them, report
// ANSI_CHARSET.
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
  // Must come before the cast, which would turn -1 into a huge size_t.
  if (length < 0) return FALSE;
  return draw_text(dc, x, y, 0, nullptr, text, static_cast<size_t>(length), nullptr);
}

BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                        UINT length, const INT* spacing) {
  return draw_text(dc, x, y, options, rect, text, length, spacing);
}

// Lays the text out afresh without touching the face's kept lines. On failure size is left
// unwritten.
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  auto dc = find_dc(hdc);
  if (!dc || size == nullptr || length < 0 || (text == nullptr && length > 0)) return FALSE;
  auto face = selected_face(*dc);
  if (!face) return FALSE;
  TextLayout layout;
  lay_out(*face, text, static_cast<size_t>(length), nullptr, layout);
  size->cx = static_cast<LONG>(layout.width);
  // The height is the font's, not the ink's, so an empty string still measures one line high.
  size->cy = face->metrics().height;
  return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  return GetTextExtentPoint32A(hdc, text, length, size);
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
  // Pitch flags go in the low four bits, the font family in the high four. FIXED_PITCH | FF_MODERN
  // (0x31) gives 0x36, and VARIABLE_PITCH | FF_SWISS (0x22) gives 0x27; DEFAULT_PITCH counts as
  // variable.
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (lf.lfPitchAndFamily & 0xF0));
  // DEFAULT_CHARSET is a request rather than a real set, so the face's code page decides: 1251
  // reports RUSSIAN_CHARSET.
  tm->tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? charset_of_code_page(face->code_page()) : lf.lfCharSet;
  return TRUE;
}

}  // extern "C"
