// DrawTextA: text laid out in a rectangle (lines, word breaks, alignment, '&' prefixes) and
// drawn line by line through ExtTextOutA.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/drawing.h"
#include "gdi/text_codec.h"
#include "gdi/text_line.h"
#include "zoruvu_platform/user.h"

namespace zp::gdi {
namespace {

// A line to draw: its text, and where in it the characters after '&' prefixes start.
struct Line {
  std::string text;
  std::vector<size_t> underlined;
};

// The text between line breaks (or all of it, for one line).
std::vector<std::string> paragraphs_of(const char* text, size_t length, bool single_line) {
  // The list starts with one empty paragraph, so back() is valid from the first character and
  // empty text still counts as one line. With single_line set, CR and LF stay in the text as
  // ordinary characters.
  std::vector<std::string> paragraphs(1);
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (!single_line && (c == '\r' || c == '\n')) {
      // CR LF counts as one break: "a\r\nb" gives "a" and "b", with no empty line between them.
      if (c == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
      paragraphs.emplace_back();
      continue;
    }
    paragraphs.back() += c;
  }
  return paragraphs;
}

// Takes the '&' prefixes out: "&x" draws x underlined, "&&" one '&'.
Line without_prefixes(const std::string& text) {
  Line line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      line.text += text[i];
    } else if (i + 1 < text.size()) {
      // The offset is taken before the character is appended, so it points at that character in
      // the stripped text: "E&xit" gives "Exit" with offset 1. A lone '&' at the end of the text
      // is dropped.
      if (text[i + 1] != '&') line.underlined.push_back(line.text.size());
      line.text += text[++i];
    }
  }
  return line;
}

// Where a line may end within a paragraph, and where the next line then starts.
struct Break {
  size_t end, next;
};

// Breaks come out in ascending order, which add_wrapped relies on to stop early. For "aa  bb" the
// one break is {2, 4}: the line ends before the blanks and the next starts after them.
std::vector<Break> breaks_of(const std::string& text, UINT code_page) {
  std::vector<DecodedChar> chars;
  decode_ansi(text.data(), text.size(), code_page, chars);
  std::vector<Break> breaks;
  for (size_t i = 0; i < chars.size(); ++i) {
    const DecodedChar& c = chars[i];
    if (text[c.first_byte] == ' ') {
      size_t j = i;
      while (j < chars.size() && text[chars[j].first_byte] == ' ') ++j;
      const size_t next = j < chars.size() ? chars[j].first_byte : text.size();
      breaks.push_back({c.first_byte, next});
      // The loop's own ++i then lands on j, the first character after the run of blanks.
      i = j - 1;
      continue;
    }
    // Double-byte text breaks between its characters, as it has no blanks to break at.
    const bool wide = c.bytes > 1 || (i + 1 < chars.size() && chars[i + 1].bytes > 1);
    const size_t after = c.first_byte + c.bytes;
    // No break is recorded at the very end of the text, since nothing would follow it.
    if (wide && after < text.size()) breaks.push_back({after, after});
  }
  return breaks;
}

class Layout {
 public:
  Layout(HDC dc, UINT format, UINT code_page) : dc_(dc), format_(format), code_page_(code_page) {}

  // Width in pixels of bytes [from, to) in the DC's selected font. An empty range measures 0
  // without a call.
  LONG width_of(const std::string& text, size_t from, size_t to) const {
    SIZE size{0, 0};
    if (to > from) GetTextExtentPoint32A(dc_, text.data() + from, static_cast<int>(to - from), &size);
    return size.cx;
  }

  // The paragraph as lines no wider than `width` where breaks allow.
  void add_wrapped(const Line& paragraph, LONG width, std::vector<Line>& lines) const {
    const std::string& text = paragraph.text;
    const std::vector<Break> breaks = breaks_of(text, code_page_);
    size_t start = 0;
    for (;;) {
      // Tested before any break is sought, so an empty paragraph still adds its one empty line.
      // The same test ends the loop once the remainder fits.
      if (width_of(text, start, text.size()) <= width) {
        add_part(paragraph, start, text.size(), lines);
        return;
      }
      // The farthest break that fits; the first one when none does, so that a word too
      // wide keeps a line of its own.
      const Break* chosen = nullptr;
      for (const Break& b : breaks) {
        // Breaks at or before the start would give an empty line and no progress. Skipping them
        // also keeps blanks that open a paragraph.
        if (b.end <= start) continue;
        const bool fits = width_of(text, start, b.end) <= width;
        if (fits || !chosen) chosen = &b;
        // Later breaks only make the line longer, so the search ends at the first that does not
        // fit. In "aa bb cc", if "aa bb" fits but the whole does not, the break at 5 is chosen and
        // the next line starts at 6.
        if (!fits) break;
      }
      // With no break left, the rest goes out as one line even though it is too wide.
      if (!chosen) {
        add_part(paragraph, start, text.size(), lines);
        return;
      }
      add_part(paragraph, start, chosen->end, lines);
      start = chosen->next;
      // Blanks at the end of the paragraph are swallowed by the break and must not add an empty
      // line.
      if (start >= text.size()) return;
    }
  }

  std::vector<Line> lines_of(const char* text, size_t length, LONG width) const {
    std::vector<Line> lines;
    for (const std::string& paragraph : paragraphs_of(text, length, format_ & DT_SINGLELINE)) {
      // Prefixes go before wrapping, so the '&' characters take no room when widths are measured.
      Line line = (format_ & DT_NOPREFIX) ? Line{paragraph, {}} : without_prefixes(paragraph);
      if ((format_ & DT_WORDBREAK) && !(format_ & DT_SINGLELINE)) add_wrapped(line, width, lines);
      else lines.push_back(std::move(line));
    }
    return lines;
  }

 private:
  // Copies bytes [from, to) and rebases the underline offsets: offset 6 in a part starting at 3
  // becomes 3. Offsets outside the part are left out.
  static void add_part(const Line& paragraph, size_t from, size_t to, std::vector<Line>& lines) {
    Line part{paragraph.text.substr(from, to - from), {}};
    for (const size_t at : paragraph.underlined)
      if (at >= from && at < to) part.underlined.push_back(at - from);
    lines.push_back(std::move(part));
  }

  HDC dc_;
  UINT format_;
  UINT code_page_;
};

// The underline of a prefixed character, in the text colour, under its cell.
void underline(HDC hdc, const Line& line, size_t at, LONG x, LONG y, const RECT* clip,
               const Layout& layout) {
  auto dc = find_dc(hdc);
  if (!dc || !dc->can_draw()) return;
  auto face = selected_face(*dc);
  if (!face) return;
  const TextMetrics& m = face->metrics();
  std::vector<DecodedChar> chars;
  decode_ansi(line.text.data() + at, line.text.size() - at, face->code_page(), chars);
  // A double-byte character needs both its bytes measured, or the underline would stop short.
  const size_t bytes = chars.empty() ? 1 : chars[0].bytes;
  // Both edges are measured from the start of the line, so they follow the same extents that place
  // the text.
  const int64_t left = x + layout.width_of(line.text, 0, at);
  const int64_t right = x + layout.width_of(line.text, 0, at + bytes);
  // y is the top of the cell; adding the ascent gives the baseline, and the offset goes down from
  // there.
  const int64_t top = int64_t{y} + m.ascent + m.underline_offset;
  int64_t x0 = left, x1 = right, y0 = top, y1 = top + m.underline_thickness;
  // Clipping may leave an empty box, which fill_box then ignores.
  if (clip) {
    x0 = std::max<int64_t>(x0, clip->left), x1 = std::min<int64_t>(x1, clip->right);
    y0 = std::max<int64_t>(y0, clip->top), y1 = std::min<int64_t>(y1, clip->bottom);
  }
  const PixelFormat format = dc->format();
  fill_box(*dc, format.bits_per_pixel, x0, y0, x1, y1,
           dc->pixel_of(dc->text_colour, format));
}

int draw_text(HDC hdc, const char* text, size_t length, RECT* rect, UINT format) {
  auto dc = find_dc(hdc);
  if (!dc) return 0;
  auto face = selected_face(*dc);
  if (!face) return 0;
  TEXTMETRICA tm;
  if (!GetTextMetricsA(hdc, &tm)) return 0;
  const LONG line_height = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  const Layout layout(hdc, format, face->code_page());
  const std::vector<Line> lines = layout.lines_of(text, length, rect->right - rect->left);
  const LONG height = line_height * static_cast<LONG>(lines.size());

  // Only measures: left and top stay, right and bottom move to enclose the text. Wrapping has
  // already used the width that came in.
  if (format & DT_CALCRECT) {
    LONG widest = 0;
    for (const Line& line : lines)
      widest = std::max(widest, layout.width_of(line.text, 0, line.text.size()));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }

  LONG y = rect->top;
  const bool single = (format & DT_SINGLELINE) != 0;
  // Vertical placement applies to single lines only. A 16-pixel line in a rectangle from 0 to 40
  // starts at 12.
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - line_height) / 2;
  else if (single && (format & DT_BOTTOM)) y = rect->bottom - line_height;
  // Kept because the loop below advances y, while the return value needs the first line's top.
  const int64_t text_top = y;

  const bool clipped = !(format & DT_NOCLIP);
  // x and y below mean the top left of each line, so the DC's alignment is set to match for the
  // loop and restored after it.
  const UINT align = SetTextAlign(hdc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  for (const Line& line : lines) {
    // Negative when the line is wider than the rectangle; centred text then sticks out on both
    // sides and right-aligned text on the left.
    const LONG room = rect->right - rect->left - layout.width_of(line.text, 0, line.text.size());
    const LONG x = (format & DT_CENTER)  ? rect->left + room / 2
                   : (format & DT_RIGHT) ? rect->left + room
                                         : rect->left;
    if (!line.text.empty()) {
      ExtTextOutA(hdc, x, y, clipped ? ETO_CLIPPED : 0, rect, line.text.data(),
                  static_cast<UINT>(line.text.size()), nullptr);
      for (const size_t at : line.underlined)
        underline(hdc, line, at, x, y, clipped ? rect : nullptr, layout);
    }
    y += line_height;
  }
  SetTextAlign(hdc, align);
  // Here the result runs from the rectangle's top to the bottom of the text: 12 + 16 = 28 for the
  // line placed at 12 above.
  if (single && (format & (DT_VCENTER | DT_BOTTOM)))
    return static_cast<int>(text_top + line_height - rect->top);
  return height;
}

}  // namespace
}  // namespace zp::gdi

extern "C" {

ZP_API int WINAPI DrawTextA(HDC dc, LPCSTR text, int length, LPRECT rect, UINT format) {
  // Null text passes only with length 0, so strlen never sees a null pointer.
  if (!rect || length < -1 || (!text && length != 0)) return 0;
  const size_t bytes = length == -1 ? std::strlen(text) : static_cast<size_t>(length);
  return zp::gdi::draw_text(dc, text ? text : "", bytes, rect, format);
}

}  // extern "C"
