// A font ready to draw: FreeType faces at the LOGFONTA's size, its text metrics, and
// monochrome glyphs cached by character.
//
// Glyphs are rendered without anti-aliasing: each pixel of a glyph is in or out. A weight
// or slant the file lacks is made up: bold widens outlines by one pixel (and advances by
// one pixel, as GDI's simulated bold does), italic slants them. Characters the face lacks
// come from the first installed font that has them, so text never turns into boxes while
// some font can show it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/font_match.h"
#include "gdi/line_cache.h"
#include "zoruvu_platform/gdi.h"

namespace zp::gdi {

struct Glyph {
  int left = 0;     // first column, from the pen position
  int top = 0;      // first row, upwards from the baseline
  int width = 0;
  int rows = 0;
  int advance = 0;  // pen movement in pixels
  std::vector<uint8_t> mask;  // width * rows, 1 = ink
};

struct TextMetrics {
  LONG height = 0, ascent = 0, descent = 0;
  LONG internal_leading = 0, external_leading = 0;
  LONG average_width = 0, max_width = 0;
  LONG weight = FW_NORMAL;
  LONG underline_offset = 0, underline_thickness = 1;  // below the baseline
  LONG strike_offset = 0, strike_thickness = 1;        // above the baseline
};

struct FaceHandle;  // one FreeType face at the chosen size (font_face.cpp)

class FontFace {
 public:
  // Opens a face for the font; null only when no font file can be loaded at all.
  static std::shared_ptr<FontFace> open(const LOGFONTA& logfont);
  ~FontFace();

  const LOGFONTA& logfont() const { return logfont_; }
  const TextMetrics& metrics() const { return metrics_; }
  UINT code_page() const { return code_page_; }

  // The glyph of `code`; the reference stays valid as long as the face.
  const Glyph& glyph(char32_t code);

  // The lines of text last drawn with this face.
  LineCache& lines() { return lines_; }

 private:
  FontFace() = default;
  bool load(const LOGFONTA& logfont);
  FaceHandle* face_for(char32_t code, unsigned& index);
  Glyph render(FaceHandle& face, unsigned index);

  LOGFONTA logfont_{};
  UINT code_page_ = 1252;
  TextMetrics metrics_;
  bool synthetic_bold_ = false;
  bool synthetic_italic_ = false;
  long x_ppem_ = 0, y_ppem_ = 0;
  std::unique_ptr<FaceHandle> primary_;
  std::vector<std::unique_ptr<FaceHandle>> fallbacks_;
  std::mutex mutex_;
  std::unordered_map<char32_t, Glyph> glyphs_;
  LineCache lines_;
};

// The face of a font object, shared by every font with the same LOGFONTA.
std::shared_ptr<FontFace> face_of(const LOGFONTA& logfont);

}  // namespace zp::gdi
