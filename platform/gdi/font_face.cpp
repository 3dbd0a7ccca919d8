/*
 * Turns a LOGFONTA into a sized FreeType face with text metrics and one-bit glyph masks. face_of
 * looks in a cache of weak references and, on a miss, has FontFace::open load a new face. load
 * picks the file through match_font and fixes the pixel sizes that fallback faces are later set to
 * as well. From then on glyph does the work: face_for finds a face holding the character, render
 * rasterises it, and the result is kept. FreeType faces are opened and closed under one library
 * lock, while each FontFace guards its glyphs and fallbacks with mutex_.
 */
#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "gdi/text_codec.h"

namespace zp::gdi {

// Holds an open FT_Face but has no destructor, so ~FontFace must pass each handle to close_face.
// The path and index let face_for recognise a file it has already opened.
struct FaceHandle {
  FT_Face face = nullptr;
  std::string path;
  int index = 0;
};

namespace {

constexpr long kMaxPixelsPerEm = 2048;
constexpr LONG kDefaultCellHeight = 16;

// FreeType's library object; creating and freeing faces goes through this lock.
struct FreeType {
  std::mutex mutex;
  FT_Library library = nullptr;
  FreeType() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
};

FreeType& freetype() {
  static FreeType* instance = new FreeType;  // outlives every face
  return *instance;
}

std::unique_ptr<FaceHandle> open_file(const FontFile& file) {
  FreeType& ft = freetype();
  std::lock_guard lock(ft.mutex);
  if (!ft.library) return nullptr;
  auto handle = std::make_unique<FaceHandle>();
  if (FT_New_Face(ft.library, file.path.c_str(), file.index, &handle->face) != 0) return nullptr;
  handle->path = file.path;
  handle->index = file.index;
  return handle;
}

void close_face(FaceHandle& handle) {
  if (!handle.face) return;
  FreeType& ft = freetype();
  std::lock_guard lock(ft.mutex);
  FT_Done_Face(handle.face);
  handle.face = nullptr;
}

// Outline fonts take both sizes. Bitmap-only fonts ignore x_ppem, and the earlier strike wins a
// tie: with heights 10, 13 and 16, a y_ppem of 14 selects 13.
bool set_size(FT_Face face, long x_ppem, long y_ppem) {
  if (FT_IS_SCALABLE(face))
    return FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(x_ppem), static_cast<FT_UInt>(y_ppem)) == 0;
  if (face->num_fixed_sizes <= 0) return false;
  int best = 0;  // bitmap-only fonts: the strike nearest in height
  for (int i = 1; i < face->num_fixed_sizes; ++i)
    if (std::abs(face->available_sizes[i].height - y_ppem) < std::abs(face->available_sizes[best].height - y_ppem))
      best = i;
  return FT_Select_Size(face, best) == 0;
}

LONG scaled(double units, double ppem, double upem) { return static_cast<LONG>(std::lround(units * ppem / upem)); }

}  // namespace

FontFace::~FontFace() {
  if (primary_) close_face(*primary_);
  for (auto& f : fallbacks_) close_face(*f);
}

std::shared_ptr<FontFace> FontFace::open(const LOGFONTA& logfont) {
  auto face = std::shared_ptr<FontFace>(new FontFace);
  if (!face->load(logfont)) return nullptr;
  return face;
}

bool FontFace::load(const LOGFONTA& logfont) {
  logfont_ = logfont;
  code_page_ = code_page_of_charset(logfont.lfCharSet);
  FontFile file;
  if (!match_font(logfont, code_page_, file)) return false;
  primary_ = open_file(file);
  if (!primary_) return false;
  FT_Face face = primary_->face;
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // The file's own style decides what to make up (fontconfig may report the style asked for
  // when it plans to synthesise it).
  bool file_bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ||
                   (os2 && os2->version != 0xFFFF && os2->usWeightClass >= FW_SEMIBOLD);
  bool file_italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  synthetic_bold_ = logfont.lfWeight >= FW_SEMIBOLD && !file_bold;
  synthetic_italic_ = logfont.lfItalic != 0 && !file_italic;

  const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
  bool win_metrics = os2 && os2->version != 0xFFFF && (os2->usWinAscent | os2->usWinDescent) != 0;
  double ascent_units = win_metrics ? os2->usWinAscent : face->ascender;
  double descent_units = win_metrics ? os2->usWinDescent : -face->descender;
  double cell_units = std::max(1.0, ascent_units + descent_units);
  if (!FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0) {
    // Giving upem and cell_units the same value makes a requested cell height come out unchanged
    // as ppem.
    upem = face->available_sizes[0].height;
    ascent_units = upem * 0.8, descent_units = upem * 0.2, cell_units = upem;
  }

  // Negative heights ask for the em (character) height, positive ones for the cell height.
  LONG cell = logfont.lfHeight > 0 ? logfont.lfHeight : (logfont.lfHeight == 0 ? kDefaultCellHeight : 0);
  // With upem 2048, ascent 1854 and descent 434, a height of 16 gives 16 * 2048 / 2288, rounded to
  // 14 pixels per em, whereas a height of -16 gives 16 directly.
  long ppem = cell > 0 ? std::lround(cell * upem / cell_units) : -static_cast<long>(logfont.lfHeight);
  y_ppem_ = std::clamp(ppem, 1L, kMaxPixelsPerEm);
  double average_units = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : upem / 2;
  x_ppem_ = y_ppem_;
  const double width = std::fabs(static_cast<double>(logfont.lfWidth));
  if (width != 0) {
    // natural is the average character width without stretching, so at 14 pixels per em a natural
    // width of 7 and an lfWidth of 14 give an x_ppem_ of 28. The 1e6 cap bounds the value before
    // it is rounded.
    double natural = average_units * y_ppem_ / upem;
    x_ppem_ = std::clamp(std::lround(std::min(y_ppem_ * width / std::max(natural, 1.0), 1e6)), 1L, kMaxPixelsPerEm);
  }
  set_size(face, x_ppem_, y_ppem_);

  TextMetrics& m = metrics_;
  if (cell > 0 && cell <= kMaxPixelsPerEm) {
    m.ascent = static_cast<LONG>(std::lround(cell * ascent_units / cell_units));
    // Descent takes the remainder so that the two add up to the requested cell exactly: the 16 of
    // the example above splits into 13 and 3.
    m.descent = cell - m.ascent;
  } else {
    m.ascent = scaled(ascent_units, y_ppem_, upem);
    m.descent = scaled(descent_units, y_ppem_, upem);
  }
  m.height = m.ascent + m.descent;
  m.internal_leading = std::max<LONG>(0, m.height - y_ppem_);
  if (hhea) {
    // Counts only the part of the line gap that the cell does not already cover. A gap of 200 with
    // a cell 100 units taller than the hhea ascent and descent leaves 100.
    double gap = hhea->Line_Gap - ((ascent_units + descent_units) - (hhea->Ascender - hhea->Descender));
    m.external_leading = std::max<LONG>(0, scaled(gap, y_ppem_, upem));
  }
  int bold_extra = synthetic_bold_ ? 1 : 0;
  m.average_width = scaled(average_units, x_ppem_, upem);
  m.max_width = scaled(face->max_advance_width, x_ppem_, upem) + bold_extra;
  m.weight = synthetic_bold_ ? FW_BOLD : (os2 && os2->usWeightClass ? os2->usWeightClass : FW_NORMAL);
  m.underline_thickness = std::max<LONG>(1, scaled(face->underline_thickness, y_ppem_, upem));
  m.underline_offset = std::max<LONG>(1, scaled(-face->underline_position, y_ppem_, upem));
  // Pulls the underline up so that it ends within the descent where it fits: descent 3, thickness
  // 1 and offset 3 become offset 2.
  if (m.underline_offset + m.underline_thickness > m.descent)
    m.underline_offset = std::max<LONG>(0, m.descent - m.underline_thickness);
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    m.strike_thickness = std::max<LONG>(1, scaled(os2->yStrikeoutSize, y_ppem_, upem));
    m.strike_offset = scaled(os2->yStrikeoutPosition, y_ppem_, upem);
  } else {
    m.strike_thickness = m.underline_thickness;
    m.strike_offset = static_cast<LONG>(std::lround(y_ppem_ * 0.3));
  }
  return true;
}

// Runs with mutex_ held by glyph, since it may grow fallbacks_. Control characters stay with the
// primary face even when it lacks them.
FaceHandle* FontFace::face_for(char32_t code, unsigned& index) {
  index = FT_Get_Char_Index(primary_->face, code);
  if (index != 0 || code < 0x20) return primary_.get();
  for (auto& f : fallbacks_) {
    index = FT_Get_Char_Index(f->face, code);
    if (index != 0) return f.get();
  }
  FontFile file;
  if (match_fallback(logfont_, code_page_, code, file)) {
    // A file found here was already searched in vain by the loop above, which left index at 0, so
    // opening it again could not help.
    for (auto& f : fallbacks_)
      if (f->path == file.path && f->index == file.index) return primary_.get();  // has it not
    if (auto handle = open_file(file)) {
      set_size(handle->face, x_ppem_, y_ppem_);
      index = FT_Get_Char_Index(handle->face, code);
      // Kept even when the glyph turned out to be missing, so that the check above spares
      // reopening the file for the next such character.
      fallbacks_.push_back(std::move(handle));
      if (index != 0) return fallbacks_.back().get();
    }
  }
  index = 0;  // the primary face's missing-glyph shape
  return primary_.get();
}

namespace {

void copy_mask(const FT_Bitmap& bitmap, Glyph& g) {
  g.width = static_cast<int>(bitmap.width);
  g.rows = static_cast<int>(bitmap.rows);
  g.mask.assign(static_cast<size_t>(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    for (int x = 0; x < g.width; ++x) {
      // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: x = 10 reads byte 1
      // shifted right by 5.
      bool ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0
                                                         : row[x] >= 128;
      g.mask[static_cast<size_t>(y) * g.width + x] = ink ? 1 : 0;
    }
  }
}

}  // namespace

Glyph FontFace::render(FaceHandle& handle, unsigned index) {
  Glyph g;
  FT_Face face = handle.face;
  FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
  if (synthetic_italic_) flags |= FT_LOAD_NO_BITMAP;  // outlines can be slanted, strikes not
  if (FT_Load_Glyph(face, index, flags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (synthetic_italic_) {
      FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // x += 0.22 y
      FT_Outline_Transform(&slot->outline, &shear);
    }
    // Strengths are in 1/64 pixel, so 64 widens by one pixel and 0 leaves the height alone.
    if (synthetic_bold_) FT_Outline_EmboldenXY(&slot->outline, 64, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return g;
  } else if (slot->format == FT_GLYPH_FORMAT_BITMAP && synthetic_bold_) {
    if (FT_GlyphSlot_Own_Bitmap(slot) == 0) FT_Bitmap_Embolden(freetype().library, &slot->bitmap, 64, 0);
  }
  copy_mask(slot->bitmap, g);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  // The advance is in 1/64 pixel and adding 32 rounds it: 480, or 7.5 pixels, becomes 8.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6) + (synthetic_bold_ ? 1 : 0);
  return g;
}

const Glyph& FontFace::glyph(char32_t code) {
  // The lock covers rendering too, because each load overwrites the face's single glyph slot.
  // References handed out survive later insertions, as unordered_map does not move its elements
  // and nothing erases them.
  std::lock_guard lock(mutex_);
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return it->second;
  unsigned index = 0;
  FaceHandle* face = face_for(code, index);
  return glyphs_.emplace(code, render(*face, index)).first->second;
}

std::shared_ptr<FontFace> face_of(const LOGFONTA& logfont) {
  // Faces are shared by every font object asking for the same thing; the key holds the
  // LOGFONTA (face name cut at its terminator) and the code page it decodes with.
  LOGFONTA key_font = logfont;
  size_t name_length = strnlen(logfont.lfFaceName, LF_FACESIZE);
  // Bytes after the terminator may be leftovers, which would otherwise give equal fonts different
  // keys.
  std::memset(key_font.lfFaceName + name_length, 0, LF_FACESIZE - name_length);
  UINT code_page = code_page_of_charset(logfont.lfCharSet);
  std::string key(reinterpret_cast<const char*>(&key_font), sizeof key_font);
  key.append(reinterpret_cast<const char*>(&code_page), sizeof code_page);

  static std::mutex mutex;
  static auto* cache = new std::map<std::string, std::weak_ptr<FontFace>>;
  std::lock_guard lock(mutex);
  auto it = cache->find(key);
  if (it != cache->end())
    if (auto face = it->second.lock()) return face;
  auto face = FontFace::open(logfont);
  // Being weak, the entry lets a face go with its last user; it then stays expired until the same
  // key is opened again and replaces it. A failed open is not remembered.
  if (face) (*cache)[key] = face;
  return face;
}

}  // namespace zp::gdi
