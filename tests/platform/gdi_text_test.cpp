// Fonts and text: placement by alignment, background modes, clipping, font attributes,
// height semantics, character sets and monochrome rendering.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gdi/font_match.h"
#include "gdi/text_codec.h"
#include "gdi_test_support.h"
#include "zoruvu_platform/control.h"

namespace {

using gdi_test::TestSurface;

// Draws text through the GDI calls and judges the result from raw pixels, text metrics and
// extents. TextTest gives each of its tests a 32-bit surface with a 20-pixel font selected; tests
// that need a clean sheet or another format make their own TestSurface. Pixels still equal to the
// fill count as undrawn, and touched turns the rest into a bounding box and a count. The remaining
// tests call font matching and text decoding directly, or follow a font object from creation to
// deletion. Wherever a font is selected, the earlier object is put back before the font is
// deleted.
constexpr uint32_t kUntouched = 0xFFFFFFFF;  // surfaces below are filled with 0xFF bytes

// Returns a font the caller must delete. The width stays 0, which leaves it to the font mapper,
// and the zeroed structure keeps the face name terminated when strncpy stops at its limit.
HFONT make_font(LONG height, const char* face = "Arial", LONG weight = FW_NORMAL, BYTE italic = 0,
                BYTE underline = 0, BYTE strike = 0, BYTE charset = ANSI_CHARSET) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strike;
  lf.lfCharSet = charset;
  lf.lfQuality = DEFAULT_QUALITY;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

// Right and bottom are exclusive. The box starts inside out, so the first pixel found sets all
// four sides; with no pixel it stays that way and count is 0.
struct Bounds {
  LONG left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  int count = 0;
};

// Scans the whole surface. `only` matters just when match_only is set, and then only pixels of
// that raw value are counted. It suits 32-bit surfaces alone, because a 16-bit pixel never equals
// kUntouched.
Bounds touched(const TestSurface& s, uint32_t only = 0, bool match_only = false) {
  Bounds b;
  for (LONG y = 0; y < s.height(); ++y)
    for (LONG x = 0; x < s.width(); ++x) {
      uint32_t p = s.pixel(x, y);
      // White that was drawn still counts as touched, because drawn pixels have a zero top byte:
      // 0x00FFFFFF is not 0xFFFFFFFF.
      if (p == kUntouched || (match_only && p != only)) continue;
      b.left = std::min(b.left, x), b.top = std::min(b.top, y);
      b.right = std::max(b.right, x + 1), b.bottom = std::max(b.bottom, y + 1);
      ++b.count;
    }
  return b;
}

// A 32-bit surface with a font selected, black text, transparent background.
class TextTest : public ::testing::Test {
 protected:
  TextTest() : surface_(gdi_test::kXrgb32, 240, 80, 0xFF) {}
  void SetUp() override {
    font_ = make_font(-20);
    ASSERT_NE(font_, nullptr);
    previous_ = SelectObject(dc(), font_);
    ASSERT_NE(previous_, nullptr);
    SetTextColor(dc(), RGB(0, 0, 0));
    SetBkMode(dc(), TRANSPARENT);
  }
  void TearDown() override {
    // A font should not be deleted while a DC holds it, so the earlier one is selected first. The
    // surface is a member and outlives this call, so its DC is still there.
    SelectObject(dc(), previous_);
    DeleteObject(font_);
  }
  HDC dc() const { return surface_.dc(); }
  // Measures with whatever font the fixture's DC holds at that moment, so a test must select its
  // font before calling.
  SIZE extent(const char* text) {
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc(), text, static_cast<int>(std::strlen(text)), &size));
    return size;
  }
  // The pixels a draw produces on a fresh surface.
  std::vector<uint32_t> render(HFONT font, const char* text) {
    // The separate surface leaves the fixture's pixels and selection alone, and the fixed origin
    // lets two results be compared element by element.
    TestSurface s(gdi_test::kXrgb32, 240, 80, 0xFF);
    HGDIOBJ old = SelectObject(s.dc(), font);
    SetBkMode(s.dc(), TRANSPARENT);
    SetTextColor(s.dc(), RGB(0, 0, 0));
    TextOutA(s.dc(), 10, 10, text, static_cast<int>(std::strlen(text)));
    SelectObject(s.dc(), old);
    std::vector<uint32_t> pixels;
    for (LONG y = 0; y < s.height(); ++y)
      for (LONG x = 0; x < s.width(); ++x) pixels.push_back(s.pixel(x, y));
    return pixels;
  }

  TestSurface surface_;
  HFONT font_ = nullptr;
  HGDIOBJ previous_ = nullptr;
};

TEST_F(TextTest, EveryPixelIsTextColourOrUntouched) {
  SetTextColor(dc(), RGB(200, 10, 30));
  ASSERT_TRUE(TextOutA(dc(), 5, 5, "Quality @ 20px, gjpqy WM", 24));
  int ink = 0;
  for (LONG y = 0; y < surface_.height(); ++y)
    for (LONG x = 0; x < surface_.width(); ++x) {
      uint32_t p = surface_.pixel(x, y);
      // A COLORREF keeps red in its low byte and the pixel keeps it in the third: 200, 10, 30
      // becomes C8, 0A, 1E. Allowing just two values also rules out blended edges.
      ASSERT_TRUE(p == kUntouched || p == 0x00C80A1Eu) << std::hex << p << " at " << x << "," << y;
      ink += p != kUntouched;
    }
  EXPECT_GT(ink, 200);
  EXPECT_TRUE(surface_.guards_intact());
}

TEST_F(TextTest, OpaqueBackgroundFillsExactlyTheTextCell) {
  SetBkMode(dc(), OPAQUE);
  SetBkColor(dc(), RGB(0, 0, 255));
  SIZE size = extent("Cell");
  TextOutA(dc(), 20, 10, "Cell", 4);
  Bounds b = touched(surface_);
  EXPECT_EQ(b.left, 20);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.right, 20 + size.cx);
  EXPECT_EQ(b.bottom, 10 + size.cy);
  // The box alone could hide holes; a count equal to its area shows that every pixel of the cell
  // was written.
  EXPECT_EQ(b.count, size.cx * size.cy);
  // Finding both blue and black shows that the background did not cover the glyphs.
  EXPECT_GT(touched(surface_, 0x0000FF, true).count, 0);
  EXPECT_GT(touched(surface_, 0x000000, true).count, 0);
}

TEST_F(TextTest, AlignmentPlacesTheCellAroundTheReferencePoint) {
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc(), &tm));
  SIZE size = extent("Align");
  struct Case {
    UINT align;
    LONG left, top;  // expected cell corner for reference point (120, 40)
  };
  // Centring halves the width in integers, so an odd width leans right: 45 would start at 120 - 22
  // = 98. Baseline cases lift the cell by the ascent, bottom cases by the full height.
  const Case cases[] = {
      {TA_LEFT | TA_TOP, 120, 40},
      {TA_CENTER | TA_TOP, 120 - size.cx / 2, 40},
      {TA_RIGHT | TA_TOP, 120 - size.cx, 40},
      {TA_LEFT | TA_BASELINE, 120, 40 - tm.tmAscent},
      {TA_RIGHT | TA_BOTTOM, 120 - size.cx, 40 - tm.tmHeight},
      {TA_CENTER | TA_BASELINE, 120 - size.cx / 2, 40 - tm.tmAscent},
  };
  for (const Case& c : cases) {
    TestSurface s(gdi_test::kXrgb32, 240, 80, 0xFF);
    HGDIOBJ old = SelectObject(s.dc(), font_);
    // With an opaque background the touched box is the whole cell, not just the ink, so its corner
    // and width can be compared exactly. The default white background still differs from the fill.
    SetBkMode(s.dc(), OPAQUE);
    SetTextAlign(s.dc(), c.align);
    TextOutA(s.dc(), 120, 40, "Align", 5);
    Bounds b = touched(s);
    EXPECT_EQ(b.left, c.left) << c.align;
    EXPECT_EQ(b.top, c.top) << c.align;
    EXPECT_EQ(b.right - b.left, size.cx) << c.align;
    SelectObject(s.dc(), old);
  }
}

TEST_F(TextTest, UpdateCurrentPositionAdvancesThePen) {
  // TA_LEFT and TA_TOP are zero bits, so the pen position is the cell's top left corner here.
  SetTextAlign(dc(), TA_UPDATECP);
  MoveToEx(dc(), 10, 5, nullptr);
  // Measuring does not move the pen: the first draw still has to start at x = 10.
  SIZE size = extent("ab");
  TextOutA(dc(), 200, 70, "ab", 2);  // the coordinates are ignored
  POINT p{};
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 10 + size.cx);
  EXPECT_EQ(p.y, 5);
  // The second draw starts where the first left the pen, so the total is two widths.
  TextOutA(dc(), 0, 0, "ab", 2);
  GetCurrentPositionEx(dc(), &p);
  EXPECT_EQ(p.x, 10 + 2 * size.cx);
  Bounds b = touched(surface_);
  // The small allowance is for ink that overhangs the last advance; with a transparent background
  // only ink is touched.
  EXPECT_LT(b.right, 10 + 2 * size.cx + 3);
  EXPECT_LT(b.bottom, 5 + size.cy + 1);
}

TEST_F(TextTest, ExtTextOutClipsAndPaintsTheRectangle) {
  // The text starts at x = 20, left of the rectangle, so without clipping its first letter would
  // show before 30.
  RECT clip{30, 10, 60, 30};
  ASSERT_TRUE(ExtTextOutA(dc(), 20, 8, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr));
  Bounds b = touched(surface_);
  EXPECT_GT(b.count, 0);
  EXPECT_GE(b.left, 30);
  EXPECT_GE(b.top, 10);
  EXPECT_LE(b.right, 60);
  EXPECT_LE(b.bottom, 30);

  TestSurface unclipped(gdi_test::kXrgb32, 240, 80, 0xFF);
  HGDIOBJ old = SelectObject(unclipped.dc(), font_);
  SetBkMode(unclipped.dc(), TRANSPARENT);
  // The rectangle is passed but no flag asks for it, so it must not limit the text.
  ExtTextOutA(unclipped.dc(), 20, 8, 0, &clip, "WWWWWW", 6, nullptr);
  EXPECT_LT(touched(unclipped).left, 30);
  SelectObject(unclipped.dc(), old);

  TestSurface painted(gdi_test::kXrgb32, 240, 80, 0xFF);
  old = SelectObject(painted.dc(), font_);
  SetBkMode(painted.dc(), TRANSPARENT);
  SetBkColor(painted.dc(), RGB(0, 255, 0));
  // ETO_OPAQUE fills the rectangle with the background colour even though the mode is TRANSPARENT,
  // which governs only the cells behind the glyphs.
  ExtTextOutA(painted.dc(), 20, 8, ETO_OPAQUE | ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
  Bounds green = touched(painted);
  EXPECT_EQ(green.left, 30);
  EXPECT_EQ(green.right, 60);
  // Right and bottom are exclusive, so the area is (60 - 30) * (30 - 10) = 600, counting letters
  // and fill together.
  EXPECT_EQ(green.count, 30 * 20);
  SelectObject(painted.dc(), old);
}

TEST_F(TextTest, SpacingArrayGivesTheAdvances) {
  const INT spacing[3] = {30, 30, 30};
  // The opaque cell makes the advances visible: three of 30 end at 90, while the ink of a narrow
  // "i" would stop earlier.
  SetBkMode(dc(), OPAQUE);
  ExtTextOutA(dc(), 0, 0, 0, nullptr, "iii", 3, spacing);
  EXPECT_EQ(touched(surface_).right, 90);
}

TEST_F(TextTest, AttributesVisiblyChangeThePixels) {
  HFONT plain = make_font(-20);
  HFONT bold = make_font(-20, "Arial", FW_BOLD);
  HFONT italic = make_font(-20, "Arial", FW_NORMAL, 1);
  HFONT underline = make_font(-20, "Arial", FW_NORMAL, 0, 1);
  HFONT strike = make_font(-20, "Arial", FW_NORMAL, 0, 0, 1);
  auto base = render(plain, "Hello");
  auto ink = [](const std::vector<uint32_t>& p) {
    return std::count_if(p.begin(), p.end(), [](uint32_t v) { return v != kUntouched; });
  };
  for (HFONT f : {bold, italic, underline, strike}) EXPECT_NE(render(f, "Hello"), base);
  // Bold must add more than a tenth of the ink, computed in integers, so a stray pixel or two does
  // not pass for a heavier face.
  EXPECT_GT(ink(render(bold, "Hello")), ink(base) * 11 / 10);
  EXPECT_GT(ink(render(underline, "Hello")), ink(base));
  EXPECT_GT(ink(render(strike, "Hello")), ink(base));
  TEXTMETRICA tm{};
  HGDIOBJ old = SelectObject(dc(), bold);
  GetTextMetricsA(dc(), &tm);
  EXPECT_GE(tm.tmWeight, FW_BOLD);
  // Bold is still selected in the fixture's DC, and has to leave it before the loop below deletes
  // it.
  SelectObject(dc(), old);
  for (HFONT f : {plain, bold, italic, underline, strike}) DeleteObject(f);
}

TEST_F(TextTest, NegativeHeightIsTheCharacterHeightPositiveTheCell) {
  for (const char* face : {"Arial", "Times New Roman", "Courier New"}) {
    HFONT em = make_font(-24, face), cell = make_font(24, face);
    TEXTMETRICA tm{};
    HGDIOBJ old = SelectObject(dc(), em);
    GetTextMetricsA(dc(), &tm);
    // Internal leading is the part of the cell above the character height, so taking it off leaves
    // the 24 asked for with -24.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 24) << face;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << face;
    // Selecting the second font releases the first, so `old` still names the fixture's font and
    // both can be deleted at the end.
    SelectObject(dc(), cell);
    GetTextMetricsA(dc(), &tm);
    EXPECT_EQ(tm.tmHeight, 24) << face;
    SelectObject(dc(), old);
    DeleteObject(em);
    DeleteObject(cell);
  }
}

TEST_F(TextTest, WidthNarrowsTheFont) {
  LOGFONTA lf{};
  lf.lfHeight = -20;
  // A nonzero lfWidth asks for an average character width and so stretches or squeezes the face;
  // the height must stay as it was.
  lf.lfWidth = 4;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT narrow = CreateFontIndirectA(&lf);
  // Measured before the narrow font is selected, so this is the fixture's Arial at the same height
  // of -20.
  SIZE wide = extent("MMMM");
  HGDIOBJ old = SelectObject(dc(), narrow);
  SIZE thin = extent("MMMM");
  EXPECT_LT(thin.cx, wide.cx * 3 / 4);
  EXPECT_EQ(thin.cy, wide.cy);
  SelectObject(dc(), old);
  DeleteObject(narrow);
}

TEST_F(TextTest, ExtremeSizesAreClampedNotTrusted) {
  // INT32_MIN has no positive counterpart in 32 bits, so a plain negation would overflow. The
  // other pairs join a huge height or width with a tiny or default partner.
  const LONG sizes[][2] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {-100000, 3}, {1, INT32_MAX}};
  for (const auto& size : sizes) {
    LOGFONTA lf{};
    lf.lfHeight = size[0];
    lf.lfWidth = size[1];
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(dc(), font);
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc(), &tm));
    EXPECT_GT(tm.tmHeight, 0);
    // A height of -100000 must therefore come out as a cell of at most 4096 pixels, and drawing
    // with it must still succeed.
    EXPECT_LE(tm.tmHeight, 4096);
    EXPECT_TRUE(TextOutA(dc(), 0, 0, "Wg", 2));
    SelectObject(dc(), old);
    DeleteObject(font);
  }
  EXPECT_TRUE(surface_.guards_intact());
}

TEST_F(TextTest, Big5TextDrawsChineseGlyphsNotBoxes) {
  // Face 細明體 and text 中文字 in Big5 bytes.
  const char face[] = "\xB2\xD3\xA9\xFA\xC5\xE9";
  HFONT font = make_font(-24, face, FW_NORMAL, 0, 0, 0, CHINESEBIG5_CHARSET);
  ASSERT_NE(font, nullptr);
  const char* chars[] = {"\xA4\xA4", "\xA4\xE5", "\xA6\x72"};
  std::vector<std::vector<uint32_t>> images;
  for (const char* c : chars) images.push_back(render(font, c));
  // Glyphs missing from a font are commonly drawn as the same box, so three images that all differ
  // show that real characters were found.
  EXPECT_NE(images[0], images[1]);
  EXPECT_NE(images[1], images[2]);
  EXPECT_NE(images[0], images[2]);
  HGDIOBJ old = SelectObject(dc(), font);
  SIZE size = extent("\xA4\xA4\xA4\xE5");
  // Each character is about as wide as its 24-pixel height; 22 allows two pixels of difference per
  // character.
  EXPECT_GE(size.cx, 2 * 22);  // two full-width characters
  TEXTMETRICA tm{};
  GetTextMetricsA(dc(), &tm);
  EXPECT_EQ(tm.tmCharSet, CHINESEBIG5_CHARSET);
  SelectObject(dc(), old);
  DeleteObject(font);
}

TEST(FontMapping, WindowsFacesResolveToInstalledLookAlikes) {
  struct Case {
    const char* face;
    BYTE charset;
    const char* file_part;
  };
  // The expected value is a part of the file's path, so the folder and the style suffix may vary.
  // A case-sensitive search is used.
  const Case cases[] = {
      {"Arial", ANSI_CHARSET, "LiberationSans"},
      {"Times New Roman", ANSI_CHARSET, "LiberationSerif"},
      {"Courier New", ANSI_CHARSET, "LiberationMono"},
      {"MingLiU", CHINESEBIG5_CHARSET, "uming"},
      {"\xB2\xD3\xA9\xFA\xC5\xE9", CHINESEBIG5_CHARSET, "uming"},  // 細明體 in Big5
      {"SimSun", GB2312_CHARSET, "uming"},
      {"\xBC\xD0\xB7\xA2\xC5\xE9", CHINESEBIG5_CHARSET, "uming"},  // 標楷體: no Kai here
      {"No Such Face", CHINESEBIG5_CHARSET, "uming"},              // the script decides
  };
  for (const Case& c : cases) {
    LOGFONTA lf{};
    lf.lfCharSet = c.charset;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    zp::gdi::FontFile file;
    // The code page comes from the character set, because the same face name bytes mean different
    // names in different code pages.
    ASSERT_TRUE(zp::gdi::match_font(lf, zp::gdi::code_page_of_charset(c.charset), file)) << c.face;
    EXPECT_NE(file.path.find(c.file_part), std::string::npos) << c.face << " -> " << file.path;
  }
  // The zeroed character set is ANSI_CHARSET, which gives no script to choose by, so only the last
  // resort is left to answer.
  LOGFONTA unknown{};
  std::strcpy(unknown.lfFaceName, "No Such Face");
  zp::gdi::FontFile file;
  EXPECT_TRUE(zp::gdi::match_font(unknown, 1252, file));  // something always answers
  EXPECT_FALSE(file.path.empty());
}

TEST(FontMapping, CharactersMissingFromTheFaceComeFromAFallback) {
  // Latin text font, Chinese character: still a real glyph, as wide as a CJK character.
  TestSurface s(gdi_test::kXrgb32, 64, 40, 0xFF);
  // The Big5 character set is what makes the two bytes one character; the face itself stays a
  // Latin one.
  HFONT font = make_font(-24, "Arial", FW_NORMAL, 0, 0, 0, CHINESEBIG5_CHARSET);
  HGDIOBJ old = SelectObject(s.dc(), font);
  SIZE size{};
  GetTextExtentPoint32A(s.dc(), "\xA4\xA4", 2, &size);
  EXPECT_GE(size.cx, 22);
  SetBkMode(s.dc(), TRANSPARENT);
  TextOutA(s.dc(), 0, 0, "\xA4\xA4", 2);
  EXPECT_GT(touched(s).count, 20);
  SelectObject(s.dc(), old);
  DeleteObject(font);
}

TEST(TextDecoding, AnsiTextIsDecodedByTheCharacterSet) {
  struct Case {
    BYTE charset;
    const char* bytes;
    std::vector<char32_t> codes;
  };
  // Some literals are split because a and b are hex digits: "\xA4a" would read as one escape. A
  // byte that cannot be decoded gives one question mark, and decoding goes on with the next byte.
  const Case cases[] = {
      {ANSI_CHARSET, "A\x80\xE9", {U'A', 0x20AC, 0xE9}},
      {CHINESEBIG5_CHARSET, "\xA4\xA4" "a", {0x4E2D, U'a'}},
      {GB2312_CHARSET, "\xD6\xD0", {0x4E2D}},
      {SHIFTJIS_CHARSET, "\x82\xA0", {0x3042}},
      {HANGUL_CHARSET, "\xB0\xA1", {0xAC00}},
      {CHINESEBIG5_CHARSET, "a\xA4", {U'a', U'?'}},  // a lead byte without its trail
      {CHINESEBIG5_CHARSET, "\xFF" "b", {U'?', U'b'}},
  };
  for (const Case& c : cases) {
    std::vector<zp::gdi::DecodedChar> out;
    zp::gdi::decode_ansi(c.bytes, std::strlen(c.bytes), zp::gdi::code_page_of_charset(c.charset), out);
    // The sizes must agree before the loop, which indexes the expected codes by the length of the
    // output.
    ASSERT_EQ(out.size(), c.codes.size()) << int(c.charset);
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].code, c.codes[i]) << int(c.charset) << " " << i;
  }
}

TEST(TextDecoding, DefaultCharsetFollowsTheMachineCodePage) {
  EXPECT_EQ(zp::gdi::code_page_of_charset(DEFAULT_CHARSET), 1252u);
  ZpDisplayConfig config;
  // The configuration is read first and then changed in one field, so the other settings go back
  // as they were.
  zp_get_display_config(&config);
  config.ansi_code_page = 950;
  zp_set_display_config(&config);
  EXPECT_EQ(zp::gdi::code_page_of_charset(DEFAULT_CHARSET), 950u);
  // The code page is shared state, so without the reset it would carry over into later tests.
  zp_reset();
  EXPECT_EQ(zp::gdi::code_page_of_charset(DEFAULT_CHARSET), 1252u);
}

TEST(FontObjects, CreationFaultSelectionAndGetObject) {
  LOGFONTA lf{};
  lf.lfHeight = -13;
  lf.lfItalic = 1;
  std::strcpy(lf.lfFaceName, "Courier New");
  // The fault is used up by one creation: the next call returns null and the same call after it
  // succeeds.
  zp_fail_next(ZP_OP_CREATE_FONT, 0, 1);
  EXPECT_EQ(CreateFontIndirectA(&lf), nullptr);
  HFONT font = CreateFontIndirectA(&lf);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  LOGFONTA back{};
  EXPECT_EQ(GetObjectA(font, sizeof back, &back), static_cast<int>(sizeof back));
  // The whole structure is compared, bytes after the face name included, which works because lf
  // was zeroed first.
  EXPECT_EQ(std::memcmp(&back, &lf, sizeof lf), 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ stock = SelectObject(memory, font);
  EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_FONT));
  // Selecting returns the object it replaces, so putting the stock font back hands over the
  // created one and frees it for deletion.
  EXPECT_EQ(SelectObject(memory, stock), font);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_EQ(CreateFontA(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial") == nullptr, false);
  zp_reset();
}

TEST(TextOnSurfaces, TextColourIsExactInSixteenBits) {
  TestSurface s(gdi_test::kRgb565, 80, 30, 0xFF);
  HFONT font = make_font(-16);
  HGDIOBJ old = SelectObject(s.dc(), font);
  SetBkMode(s.dc(), TRANSPARENT);
  SetTextColor(s.dc(), RGB(255, 0, 0));
  TextOutA(s.dc(), 2, 2, "Red", 3);
  int ink = 0;
  for (LONG y = 0; y < s.height(); ++y)
    for (LONG x = 0; x < s.width(); ++x) {
      uint32_t p = s.pixel(x, y);
      // In 5-6-5 the fill reads as 0xFFFF, and full red is 31 << 11 = 0xF800. With only these two
      // values allowed, no other shade may appear.
      ASSERT_TRUE(p == 0xFFFF || p == 0xF800) << std::hex << p;
      ink += p == 0xF800;
    }
  EXPECT_GT(ink, 20);
  EXPECT_TRUE(s.guards_intact());
  SelectObject(s.dc(), old);
  DeleteObject(font);
}

}  // namespace
