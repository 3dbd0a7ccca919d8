// libFuzzer target: text. Bytes in every character set the platform decodes, through
// TextOutA and ExtTextOutA (alignments, background modes, clip and opaque rectangles,
// spacing arrays, the current position), the library's font maker and its four outlined
// text calls, into a guarded surface DC of every display format.
//
// Input: a control block of 24 bytes (the display format, the ANSI code page, the face,
// the character set, height, width, style, colours, alignment, positions and counts), then
// the text bytes. A zeroed control block draws the text left-aligned at (2, 2) in a 12-pixel
// font of the first face, with the default character set.
//
// Checks: a call with a clip rectangle paints nothing outside it, no call paints outside the
// surface, and a line drawn again from the face's line cache, after another spacing of the
// same text took a place in it, gives exactly the pixels of its first draw.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "fuzz_display.h"
#include "fuzz_input.h"
#include "support/locked_pixels.h"
#include "surface_guard.h"

namespace {

using namespace fuzz_support;

constexpr LONG kWidth = 64, kHeight = 40;
constexpr size_t kMostText = 96;

constexpr const char* kFaces[] = {nullptr, "Arial", "MS Gothic", "SimSun", "Courier New", "Times New Roman",
                                  "DejaVu Sans", "AR PL UMing TW", "Liberation Serif", "", "Symbol",
                                  "a face name that is far longer than thirty-one characters"};
constexpr BYTE kCharsets[] = {DEFAULT_CHARSET, ANSI_CHARSET, SYMBOL_CHARSET, SHIFTJIS_CHARSET, HANGUL_CHARSET,
                              JOHAB_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET, GREEK_CHARSET, TURKISH_CHARSET,
                              VIETNAMESE_CHARSET, HEBREW_CHARSET, ARABIC_CHARSET, BALTIC_CHARSET, RUSSIAN_CHARSET,
                              THAI_CHARSET, EASTEUROPE_CHARSET, OEM_CHARSET, MAC_CHARSET};
constexpr UINT kCodePages[] = {1252, 932, 936, 949, 950, 1250, 1251, 1253, 1255, 1256, 874, 437, 65001, 20127, 12345};

struct FontKey {
  int face, charset, height, width, style;
  bool operator<(const FontKey& o) const {
    return std::tie(face, charset, height, width, style) < std::tie(o.face, o.charset, o.height, o.width, o.style);
  }
};

// The last few fonts are kept: matching a face is far slower than drawing. Older ones are
// deleted, so their faces and glyphs go too.
HFONT font_for(const FontKey& key) {
  static auto* fonts = new std::vector<std::pair<FontKey, HFONT>>;
  for (const auto& [made, font] : *fonts)
    if (!(made < key) && !(key < made)) return font;
  Param1 = reinterpret_cast<INT_PTR>(kFaces[key.face]);
  Param2 = key.height;
  Param3 = key.width;
  Param4 = key.style;
  Param5 = key.charset;
  HFONT font = vek_CreateFont_F();
  if (fonts->size() == 8) {
    if (fonts->front().second) DeleteObject(fonts->front().second);
    fonts->erase(fonts->begin());
  }
  fonts->emplace_back(key, font);
  return font;
}

// Text parameters read from the control block.
struct TextCase {
  const Format* format;
  FontKey font;
  COLORREF text_colour, outline_colour, background;
  UINT align;
  int background_mode;
  int x, y;
  RECT clip;
};

// `base` moved by up to 64 either way or, now and then, any edge value.
int near_or_edge(FuzzInput& control, int base) {
  const uint8_t b = control.byte();
  return b >= 0xF0 ? control.edgy() : base + static_cast<int8_t>(b) / 2;
}

LONG saturated(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

TextCase read_case(FuzzInput& control) {
  TextCase c;
  c.format = &kDisplayFormats[control.pick(std::size(kDisplayFormats))];
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.ansi_code_page = kCodePages[control.pick(std::size(kCodePages))];
  zp_set_display_config(&config);
  c.font.face = static_cast<int>(control.pick(std::size(kFaces)));
  c.font.charset = kCharsets[control.pick(std::size(kCharsets))];
  const uint8_t h = control.byte();
  c.font.height = h >= 0xF8 ? control.edgy() : 12 + static_cast<int8_t>(h) / 4;
  c.font.width = control.byte() >= 0xF0 ? control.edgy() : 0;
  c.font.style = control.byte() & 0x1F;
  c.text_colour = control.u16() * 0x101u;
  c.outline_colour = control.u16() * 0x10001u;
  c.background = control.u16() * 0x1001u;
  static constexpr UINT kAligns[] = {TA_LEFT | TA_TOP, TA_RIGHT, TA_CENTER, TA_BOTTOM, TA_BASELINE,
                                     TA_UPDATECP, TA_CENTER | TA_BASELINE | TA_UPDATECP};
  c.align = kAligns[control.pick(std::size(kAligns))];
  c.background_mode = control.flag() ? OPAQUE : TRANSPARENT;
  c.x = near_or_edge(control, 2);
  c.y = near_or_edge(control, 2);
  const int64_t left = near_or_edge(control, 0), top = near_or_edge(control, 0);
  const int64_t right = left + near_or_edge(control, kWidth), bottom = top + near_or_edge(control, kHeight);
  c.clip = RECT{saturated(left), saturated(top), saturated(right), saturated(bottom)};
  return c;
}

// The clip rectangle with its corners in order, as GDI reads it.
RECT ordered(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

class TextTarget {
 public:
  TextTarget(const TextCase& c, HFONT font) : case_(c), font_(font), dest_(use_display(*c.format), kWidth, kHeight, *c.format) {}

  // Runs `draw` on a prepared DC; nothing may change outside `allowed`.
  template <class Draw>
  void draw(const RECT& allowed, const char* call, Draw draw) {
    if (!dest_.ready()) return;
    dest_.arm();
    HDC dc = nullptr;
    if (dest_.surface()->GetDC(&dc) != DD_OK) return;
    HGDIOBJ previous = font_ ? SelectObject(dc, font_) : nullptr;
    SetTextColor(dc, case_.text_colour);
    SetBkColor(dc, case_.background);
    SetBkMode(dc, case_.background_mode);
    SetTextAlign(dc, case_.align);
    MoveToEx(dc, case_.x, case_.y, nullptr);
    draw(dc);
    if (font_) SelectObject(dc, previous);
    dest_.surface()->ReleaseDC(dc);
    dest_.check(allowed, call);
  }

  std::vector<uint8_t> pixels() const {
    const zoruvu_test::LockedPixels locked(dest_.surface());
    if (!locked.ok()) return {};
    const uint8_t* bits = locked.at(0, 0);
    return std::vector<uint8_t>(bits, bits + static_cast<size_t>(locked.desc().lPitch) * locked.height());
  }

 private:
  const TextCase& case_;
  HFONT font_;
  GuardedDestination dest_;
};

constexpr RECT kAnywhere{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};

// The same text with two spacings, each drawn twice, on fresh surfaces: the second draw of
// each comes from the face's line cache and must give the pixels of the first.
void check_line_cache(const TextCase& c, HFONT font, const std::vector<char>& text, const std::vector<INT>& spacing) {
  std::vector<INT> other(spacing);
  for (INT& d : other) d += 1;
  const UINT length = static_cast<UINT>(text.size());
  std::vector<uint8_t> first[2];
  for (int round = 0; round < 2; ++round)
    for (int k = 0; k < 2; ++k) {
      TextTarget target(c, font);
      const INT* dx = k == 0 ? (spacing.empty() ? nullptr : spacing.data()) : (other.empty() ? nullptr : other.data());
      target.draw(kAnywhere, "ExtTextOutA", [&](HDC dc) {
        ExtTextOutA(dc, c.x, c.y, 0, nullptr, text.empty() ? nullptr : text.data(), length, dx);
      });
      if (round == 0) first[k] = target.pixels();
      else if (target.pixels() != first[k]) fail("a line from the cache differs from its first draw", "line cache");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const std::vector<uint8_t> control_bytes = in.bytes(24);
  FuzzInput control(control_bytes.data(), control_bytes.size());
  const TextCase c = read_case(control);
  const uint8_t calls = control.byte();
  const uint8_t count_choice = control.byte();
  // Glyphs of a font asked for thousands of pixels high take megabytes each: a few of
  // them show every path as well as a whole line would.
  const bool huge = c.font.height > 256 || c.font.height < -256;
  const std::vector<uint8_t> bytes = in.bytes(huge ? 4 : kMostText);
  // The text in a block of exactly its length, so that reading past it is caught.
  const std::vector<char> text(bytes.begin(), bytes.end());
  const char* chars = text.empty() ? nullptr : text.data();
  // The count: the whole text, a part of it, or a negative one (refused).
  const int count = count_choice < 0xC0 ? static_cast<int>(text.size())
                    : count_choice < 0xF0 ? static_cast<int>(text.size() * (count_choice - 0xC0) / 48)
                                          : -1 - (count_choice & 7);
  std::vector<INT> spacing(static_cast<size_t>(std::max(count, 0)));
  for (INT& d : spacing) d = static_cast<int8_t>(in.byte());

  use_display(*c.format);
  HFONT font = font_for(c.font);
  const RECT clip = ordered(c.clip);
  TextTarget target(c, font);
  if (calls & 1)
    target.draw(kAnywhere, "TextOutA", [&](HDC dc) { TextOutA(dc, c.x, c.y, chars, count); });
  if (calls & 2) {
    const UINT options = (calls >> 4) & (ETO_OPAQUE | ETO_CLIPPED);
    const RECT* rect = (calls & 0x80) ? nullptr : &c.clip;
    const RECT allowed = rect && (options & ETO_CLIPPED) ? clip : kAnywhere;
    const bool with_spacing = calls & 0x40;
    target.draw(allowed, "ExtTextOutA", [&](HDC dc) {
      ExtTextOutA(dc, c.x, c.y, options, rect, chars, static_cast<UINT>(std::max(count, 0)),
                  with_spacing && !spacing.empty() ? spacing.data() : nullptr);
      SIZE extent{};
      GetTextExtentPoint32A(dc, chars, count, &extent);
      TEXTMETRICA metrics{};
      GetTextMetricsA(dc, &metrics);
    });
  }
  // The outlined text calls draw through the parameter block.
  auto outlined = [&](const RECT& allowed, const char* name, BOOL(VEKAPI * call)()) {
    target.draw(allowed, name, [&](HDC dc) {
      Param1 = reinterpret_cast<INT_PTR>(dc);
      Param2 = reinterpret_cast<INT_PTR>(chars);
      Param3 = count;
      Param4 = c.outline_colour;
      Param5 = c.text_colour;
      Param6 = reinterpret_cast<INT_PTR>(&c.clip);
      DX = c.x;
      DY = c.y;
      call();
    });
  };
  if (calls & 4) outlined(kAnywhere, "vek_TextOut_F", vek_TextOut_F);
  if (calls & 8) outlined(kAnywhere, "vek_TextOutThin_F", vek_TextOutThin_F);
  if (calls & 0x10) outlined(clip, "vek_ClipTextOut_F", vek_ClipTextOut_F);
  if (calls & 0x20) outlined(clip, "vek_ClipTextOutThin_F", vek_ClipTextOutThin_F);
  if (count >= 0 && (calls & 0xC0) == 0xC0) {
    const std::vector<char> shown(text.begin(), text.begin() + count);
    const std::vector<INT> shown_spacing(spacing.begin(), spacing.begin() + count);
    check_line_cache(c, font, shown, shown_spacing);
  }
  return 0;
}
