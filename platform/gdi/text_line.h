// A line of text: its glyphs laid out, and its ink as one mask.
//
// Text is often drawn several times running with the same string (an outline draws it 9 or
// 21 times at small offsets), so the face keeps its last few lines already decoded and
// composed: a repeated draw is a lookup and one masked store per row, which vectorises,
// instead of decoding the string and walking every glyph's pixels again. Glyphs are the
// face's own cached masks; a line only ORs them together, so drawing the line gives exactly
// the pixels drawing its glyphs one by one gives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/line_cache.h"
#include "gdi/text_codec.h"

namespace zp::gdi {

struct ClipBox {
  int64_t left, top, right, bottom;
  bool empty() const { return left >= right || top >= bottom; }
  ClipBox intersect(const ClipBox& o) const;
};

// The face the DC draws text with: its selected font's, or the stock system font's; null
// when no font file loads.
std::shared_ptr<FontFace> selected_face(const DeviceContext& dc);

// The text as glyphs with their advances.
struct TextLayout {
  std::vector<DecodedChar> chars;
  std::vector<const Glyph*> glyphs;
  std::vector<int> advances;
  int64_t width = 0;
};

// Decodes `text` in the face's code page and looks up its glyphs; `spacing`, when given,
// holds one advance per byte (a double-byte character takes the sum of both).
void lay_out(FontFace& face, const char* text, size_t length, const INT* spacing, TextLayout& out);

// The line's ink, or null when it would be larger than kMaxLineMaskBytes or memory runs out.
std::shared_ptr<const LineImage> compose_line(const TextLayout& layout);

// Draws in `value` the ink of the glyphs (pen starting at pen_x) or of the composed line,
// inside `clip`, which lies inside the DC's pixels.
void draw_glyphs(DeviceContext& dc, const TextLayout& layout, int64_t pen_x, int64_t baseline,
                 const ClipBox& clip, uint32_t value);
void draw_line(DeviceContext& dc, const LineImage& line, int64_t pen_x, int64_t baseline,
               const ClipBox& clip, uint32_t value);

}  // namespace zp::gdi
