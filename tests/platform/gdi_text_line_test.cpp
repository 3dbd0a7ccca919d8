// Composed text lines: drawing a line gives exactly the pixels of drawing its glyphs one by
// one, for every pixel size, kernel and clip; and the lines a face keeps are told apart by
// their bytes and their spacing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gdi/device_context.h"
#include "gdi/font_face.h"
#include "gdi/ink_rows.h"
#include "gdi/text_line.h"
#include "gdi_test_support.h"

using gdi_test::TestSurface;

namespace {

// Compares two ways of drawing the same text by reading every raw pixel back. The first test lays
// out text once, composes a line from that layout, and checks draw_line, on its portable path and
// on the path it picks itself, against draw_glyphs. The second goes through ExtTextOutA and checks
// that lines already drawn through a font do not change later ones. Each draw gets a fresh
// TestSurface with the same fill, so equal vectors mean equal ink and equal untouched pixels.
std::vector<uint32_t> pixels_of(const TestSurface& s) {
  std::vector<uint32_t> out;
  for (LONG y = 0; y < s.height(); ++y)
    for (LONG x = 0; x < s.width(); ++x) out.push_back(s.pixel(x, y));
  return out;
}

LOGFONTA logfont(LONG height, const char* face, LONG weight, BYTE italic, BYTE charset) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfCharSet = charset;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

TEST(TextLines, ALineDrawsExactlyItsGlyphs) {
  // The seed is fixed, so a failing round can be repeated; the standard leaves the distributions'
  // algorithms open, so another library may draw other cases.
  const unsigned seed = 20261222;
  std::mt19937 random(seed);
  const gdi_test::SurfaceFormat formats[] = {gdi_test::kPal8, gdi_test::kRgb565, gdi_test::kRgb24,
                                             gdi_test::kXrgb32};
  const LOGFONTA fonts[] = {logfont(-16, "DejaVu Sans", FW_NORMAL, 0, ANSI_CHARSET),
                            logfont(-11, "DejaVu Sans", FW_BOLD, 1, ANSI_CHARSET),
                            logfont(-24, "AR PL UMing TW", FW_NORMAL, 0, CHINESEBIG5_CHARSET)};
  // The trail bytes 43, 7D and 6C are also ASCII letters or signs, so the text only decodes
  // properly if double-byte pairs are kept together.
  const std::string big5 = "\xB9\x43\xC0\xB8 ABC \xB6\x7D\xA9\x6C";  // mixed double- and single-byte
  std::uniform_int_distribution<int> letter(0x20, 0x7E), length(0, 30), coordinate(-30, 130);
  for (int round = 0; round < 120; ++round) {
    // Four formats and three fonts share no factor, so the 120 rounds cover all 12 pairings ten
    // times each.
    const gdi_test::SurfaceFormat& format = formats[round % 4];
    const LOGFONTA& lf = fonts[round % 3];
    auto face = zp::gdi::face_of(lf);
    ASSERT_NE(face, nullptr);
    std::string text;
    if (lf.lfCharSet == CHINESEBIG5_CHARSET) {
      text = big5;
    } else {
      // The length is drawn once, in the loop's initialiser. It can be 0, so an empty layout must
      // also give a line whose advance equals its width.
      for (int n = length(random); n > 0; --n) text.push_back(static_cast<char>(letter(random)));
    }
    zp::gdi::TextLayout layout;
    zp::gdi::lay_out(*face, text.data(), text.size(), nullptr, layout);
    auto line = zp::gdi::compose_line(layout);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->advance, layout.width);
    // Pens run from -30 to 130 and baselines from -15 to 65 on a 100 by 50 surface, so text also
    // starts beyond each edge.
    const int64_t pen = coordinate(random), baseline = coordinate(random) / 2;
    int64_t l = coordinate(random), r = coordinate(random), t = coordinate(random) / 2, b = coordinate(random) / 2;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    TestSurface reference(format, 100, 50), portable(format, 100, 50), chosen(format, 100, 50);
    const zp::gdi::ClipBox clip =
        zp::gdi::ClipBox{l, t, r, b}.intersect(zp::gdi::ClipBox{0, 0, reference.width(), reference.height()});
    // An ink is a raw pixel value and must fit the format: 565 masks combine to 0xFFFF, which cuts
    // 0xC0FFEE down to 0xFFEE, while pal8 takes the index 0x37.
    const uint32_t ink = format.bits_per_pixel == 8 ? 0x37 : 0x00C0FFEE & (format.red_mask | format.green_mask | format.blue_mask);
    const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round) + " " + format.name;
    // Skipping comes after all random draws of the round, so it never shifts the cases of later
    // rounds.
    if (clip.empty()) continue;
    zp::gdi::draw_glyphs(*zp::gdi::find_dc(reference.dc()), layout, pen, baseline, clip, ink);
    // The setting outlasts the call, so it must be switched off again before the third surface is
    // drawn.
    zp::gdi::set_ink_rows_portable_only(true);
    zp::gdi::draw_line(*zp::gdi::find_dc(portable.dc()), *line, pen, baseline, clip, ink);
    zp::gdi::set_ink_rows_portable_only(false);
    zp::gdi::draw_line(*zp::gdi::find_dc(chosen.dc()), *line, pen, baseline, clip, ink);
    EXPECT_EQ(pixels_of(portable), pixels_of(reference)) << where;
    EXPECT_EQ(pixels_of(chosen), pixels_of(reference)) << where;
    EXPECT_TRUE(portable.guards_intact() && chosen.guards_intact()) << where;
  }
}

// What ExtTextOutA draws on a fresh surface.
std::vector<uint32_t> drawn(HFONT font, const char* text, const INT* spacing) {
  TestSurface s(gdi_test::kXrgb32, 160, 40, 0xFF);
  HGDIOBJ old = SelectObject(s.dc(), font);
  SetBkMode(s.dc(), TRANSPARENT);
  SetTextColor(s.dc(), RGB(0, 0, 0));
  ExtTextOutA(s.dc(), 4, 4, 0, nullptr, text, static_cast<UINT>(std::strlen(text)), spacing);
  // The old font goes back first, so that the caller may delete its own once this returns.
  SelectObject(s.dc(), old);
  return pixels_of(s);
}

TEST(TextLines, KeptLinesAreToldApartByBytesAndSpacing) {
  LOGFONTA lf = logfont(-18, "DejaVu Sans", FW_NORMAL, 0, ANSI_CHARSET);
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  const INT wide[] = {20, 20, 20}, narrow[] = {5, 5, 5};
  // Each draw through a font of its own.
  struct Draw {
    const char* text;
    const INT* spacing;
  };
  const Draw draws[] = {{"ABC", nullptr}, {"ABC", wide}, {"ABC", narrow}, {"ABD", nullptr}, {"AB", nullptr}};
  std::vector<std::vector<uint32_t>> alone;
  for (const Draw& d : draws) {
    HFONT fresh = CreateFontIndirectA(&lf);
    alone.push_back(drawn(fresh, d.text, d.spacing));
    DeleteObject(fresh);
  }
  // Then all in a row through one face, twice, so that each finds the others kept.
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < std::size(draws); ++i)
      EXPECT_EQ(drawn(font, draws[i].text, draws[i].spacing), alone[i]) << "pass " << pass << " draw " << i;
  // The pass comparison proves something only if the images differ: were "ABC" drawn alike with
  // and without spacing, a mixed-up line would go unnoticed.
  for (size_t i = 1; i < alone.size(); ++i) EXPECT_NE(alone[i], alone[0]) << i;
  DeleteObject(font);
}

}  // namespace
