// Laying out a line, composing its ink, caching it on the face and drawing it.
#include "gdi/text_line.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gdi/ink_rows.h"

namespace zp::gdi {

// Boxes that don't overlap give an inverted result, not a special value: 0..10 with 20..30 gives
// left 20 and right 10, which empty() reports, so test that before using the edges.
ClipBox ClipBox::intersect(const ClipBox& o) const {
  return ClipBox{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                 std::min(bottom, o.bottom)};
}

// The glyph pointers are the face's own, so the layout must not outlive the face, and references
// from face.glyph must stay put while later characters are looked up.
void lay_out(FontFace& face, const char* text, size_t length, const INT* spacing, TextLayout& out) {
  decode_ansi(text, length, face.code_page(), out.chars);
  out.glyphs.clear();
  out.advances.clear();
  out.width = 0;
  for (const DecodedChar& c : out.chars) {
    const Glyph& g = face.glyph(c.code);
    int advance = g.advance;
    // Spacing replaces the glyph's own advance entirely. A double-byte character at byte 3 with
    // entries 6 and 6 there advances 12.
    if (spacing) {  // one entry per byte; a double-byte character takes both
      advance = 0;
      for (uint32_t b = 0; b < c.bytes; ++b) advance += spacing[c.first_byte + b];
    }
    out.glyphs.push_back(&g);
    out.advances.push_back(advance);
    out.width += advance;
  }
}

// Works in two passes: the first finds the box around the ink, the second ORs each glyph into a
// mask of that size. The result copies the pixels and so doesn't depend on the layout.
std::shared_ptr<const LineImage> compose_line(const TextLayout& layout) {
  auto line = std::shared_ptr<LineImage>(new (std::nothrow) LineImage);
  if (!line) return nullptr;
  line->advance = layout.width;
  // The box around every glyph's ink.
  int64_t left = 0, right = 0, top = 0, bottom = 0, pen = 0;
  bool any = false;
  // The pen moves in the loop header so that `continue` on a glyph without ink, such as a space,
  // still advances it.
  for (size_t i = 0; i < layout.glyphs.size(); pen += layout.advances[i], ++i) {
    const Glyph& g = *layout.glyphs[i];
    if (g.width <= 0 || g.rows <= 0) continue;
    // Vertical values count upwards from the baseline: top 10 with 12 rows gives y2 = -2, two rows
    // below it.
    const int64_t x1 = pen + g.left, x2 = x1 + g.width, y1 = g.top, y2 = int64_t{g.top} - g.rows;
    left = any ? std::min(left, x1) : x1;
    right = any ? std::max(right, x2) : x2;
    top = any ? std::max(top, y1) : y1;
    bottom = any ? std::min(bottom, y2) : y2;
    any = true;
  }
  if (!any) return line;
  const int64_t width = right - left, rows = top - bottom;
  // Dividing the limit avoids overflowing width * rows. Width is at least 1 here because some
  // glyph had ink.
  if (width > kMaxLineMaskBytes || rows > kMaxLineMaskBytes / width) return nullptr;
  line->left = left;
  line->top = top;
  line->width = width;
  line->rows = rows;
  try {
    line->mask.assign(static_cast<size_t>(width * rows), 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  pen = 0;
  for (size_t i = 0; i < layout.glyphs.size(); pen += layout.advances[i], ++i) {
    const Glyph& g = *layout.glyphs[i];
    if (g.width <= 0 || g.rows <= 0) continue;
    // Glyph position relative to the box: with the line's top at 10 and the glyph's at 7, its
    // first row is mask row 3.
    const int64_t column = pen + g.left - left, first_row = top - g.top;
    for (int r = 0; r < g.rows; ++r) {
      uint8_t* out = line->mask.data() + (first_row + r) * width + column;
      const uint8_t* in = g.mask.data() + static_cast<size_t>(r) * g.width;
      // Glyph boxes may overlap, so plain assignment would let one glyph's blank pixels erase its
      // neighbour's ink.
      for (int c = 0; c < g.width; ++c) out[c] |= in[c];
    }
  }
  return line;
}

// Searches from the most recently used entry and moves a hit to the front. The returned pointer
// shares ownership, so the line survives eviction while being drawn.
std::shared_ptr<const LineImage> LineCache::find(const char* text, size_t length, const INT* spacing) {
  std::lock_guard lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->text.size() != length || it->has_spacing != (spacing != nullptr)) continue;
    // With length 0 the text may be null, so memcmp is skipped.
    if (length > 0 && std::memcmp(it->text.data(), text, length) != 0) continue;
    if (spacing && length > 0 && std::memcmp(it->spacing.data(), spacing, length * sizeof(INT)) != 0) continue;
    if (it != entries_.begin()) {
      Entry found = std::move(*it);
      entries_.erase(it);
      entries_.push_front(std::move(found));
    }
    return entries_.front().line;
  }
  return nullptr;
}

// Copies the key before taking the lock, to hold it briefly. Duplicates aren't checked for:
// threads that miss together can both add a text, and find returns the newer entry.
void LineCache::add(const char* text, size_t length, const INT* spacing, std::shared_ptr<const LineImage> line) {
  try {
    Entry entry;
    entry.text.assign(text, text + length);
    entry.has_spacing = spacing != nullptr;
    if (spacing) entry.spacing.assign(spacing, spacing + length);
    entry.line = std::move(line);
    std::lock_guard lock(mutex_);
    entries_.push_front(std::move(entry));
    if (entries_.size() > kEntries) entries_.pop_back();
  } catch (const std::bad_alloc&) {
    // Not kept: the next draw of this text composes it again.
  }
}

namespace {

// The box must already lie inside both the line and the DC. With x0 = -3 and box.left = 0, reading
// starts at mask column 3.
void ink_rows(DeviceContext& dc, const LineImage& line, int64_t x0, int64_t y0, const ClipBox& box,
              int bytes, uint32_t value) {
  const InkRowFn ink_row = choose_ink_row(bytes);
  for (int64_t y = box.top; y < box.bottom; ++y) {
    const uint8_t* mask = line.mask.data() + (y - y0) * line.width + (box.left - x0);
    ink_row(dc.row(static_cast<LONG>(y)) + box.left * bytes, mask, box.right - box.left, value);
  }
}

void draw_glyph(DeviceContext& dc, const Glyph& g, int64_t pen_x, int64_t baseline, const ClipBox& clip,
                uint32_t value) {
  const int bpp = static_cast<int>(dc.memory.bits_per_pixel);
  const int64_t x0 = pen_x + g.left, y0 = baseline - g.top;
  for (int r = 0; r < g.rows; ++r) {
    const int64_t y = y0 + r;
    if (y < clip.top || y >= clip.bottom) continue;
    BYTE* row = dc.row(static_cast<LONG>(y));
    const uint8_t* mask = g.mask.data() + static_cast<size_t>(r) * g.width;
    for (int c = 0; c < g.width;) {
      if (!mask[c]) {
        ++c;
        continue;
      }
      const int start = c;
      while (c < g.width && mask[c]) ++c;
      // Clips each run separately: columns 2 to 5 at x0 = -3 cover pixels -1 to 2, and a clip
      // starting at 0 leaves 0 to 2.
      const int64_t left = std::max(x0 + start, clip.left), right = std::min(x0 + c, clip.right);
      if (left < right) fill_row(bpp, row, static_cast<int>(left), static_cast<int>(right - left), value);
    }
  }
}

}  // namespace

void draw_glyphs(DeviceContext& dc, const TextLayout& layout, int64_t pen_x, int64_t baseline,
                 const ClipBox& clip, uint32_t value) {
  int64_t pen = pen_x;
  for (size_t i = 0; i < layout.glyphs.size(); ++i) {
    draw_glyph(dc, *layout.glyphs[i], pen, baseline, clip, value);
    pen += layout.advances[i];
  }
}

void draw_line(DeviceContext& dc, const LineImage& line, int64_t pen_x, int64_t baseline,
               const ClipBox& clip, uint32_t value) {
  const int64_t x0 = pen_x + line.left, y0 = baseline - line.top;
  const ClipBox box = clip.intersect(ClipBox{x0, y0, x0 + line.width, y0 + line.rows});
  // Must come before any row address is computed, since an empty box may lie outside the pixels.
  if (box.empty()) return;
  switch (dc.memory.bits_per_pixel) {
    case 8:
    case 16:
    case 24:
    case 32: return ink_rows(dc, line, x0, y0, box, static_cast<int>(dc.memory.bits_per_pixel / 8), value);
    default: {
      // Pixels smaller than a byte: the ink's runs, one store each.
      const int bpp = static_cast<int>(dc.memory.bits_per_pixel);
      for (int64_t y = box.top; y < box.bottom; ++y) {
        const uint8_t* mask = line.mask.data() + (y - y0) * line.width;
        BYTE* row = dc.row(static_cast<LONG>(y));
        for (int64_t x = box.left; x < box.right; ++x)
          if (mask[x - x0]) store_pixel(row, static_cast<int>(x), bpp, value);
      }
    }
  }
}

}  // namespace zp::gdi
