// DrawTextA against what Win32 documents for it: each line drawn as text output draws it,
// placed in the rectangle by the alignment flags, lines tmHeight apart, broken at blanks
// with DT_WORDBREAK, '&' prefixes underlining, DT_CALCRECT measuring without drawing, and
// the rectangle clipping unless DT_NOCLIP. The expected pictures are drawn with
// ExtTextOutA at the places the documentation gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

using gdi_test::TestSurface;

constexpr LONG kWidth = 200, kHeight = 120;
constexpr uint32_t kBlank = 0xFFFFFFFF;  // the surfaces are filled with 0xFF bytes
// The box leaves a 10-pixel margin on each side of the surface, so ink that strays past it still
// lands on pixels the comparison reads.
const RECT kBox{10, 10, 190, 110};

// Two 32-bit surfaces with the same font and colours: one DrawTextA draws on, one the
// expected picture is drawn on.
class DrawTextTest : public ::testing::Test {
 protected:
  // Both surfaces share one format, size and fill, which lets raw pixel values be compared
  // directly.
  DrawTextTest()
      : drawn_(gdi_test::kXrgb32, kWidth, kHeight, 0xFF),
        expected_(gdi_test::kXrgb32, kWidth, kHeight, 0xFF) {}

  void SetUp() override {
    // The reset comes before the font is created and its counterpart in TearDown after the font is
    // deleted, so the font lives wholly between the two.
    zp_reset();
    LOGFONTA lf{};
    // A negative height asks for the character height, not the cell height, so tests take the line
    // height from tm_ and never assume 16.
    lf.lfHeight = -16;
    lf.lfCharSet = ANSI_CHARSET;
    // The struct is zeroed and the copy stops one short of the field, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    font_ = CreateFontIndirectA(&lf);
    ASSERT_NE(font_, nullptr);
    // Both device contexts get identical state, so a differing pixel comes from how DrawTextA
    // placed or drew the text.
    for (HDC dc : {drawn(), expected()}) {
      SelectObject(dc, font_);
      SetTextColor(dc, RGB(0, 0, 0x80));
      SetBkMode(dc, TRANSPARENT);
    }
    // Metrics depend on the selected font, so they are read only after the loop above; one reading
    // serves both contexts.
    ASSERT_TRUE(GetTextMetricsA(drawn(), &tm_));
  }
  void TearDown() override {
    // GDI does not delete a font properly while a context still has it selected, so the stock font
    // goes back in first.
    for (HDC dc : {drawn(), expected()}) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
    zp_reset();
  }

  HDC drawn() const { return drawn_.dc(); }
  HDC expected() const { return expected_.dc(); }

  // Tests that loop over cases reuse the same two surfaces, so ink left from one case would spoil
  // the next comparison without this.
  void clear() {
    for (TestSurface* s : {&drawn_, &expected_})
      for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x) s->set_pixel(x, y, kBlank);
  }
  // The measuring call knows nothing of prefixes: an '&' in the text counts as an ordinary
  // character, so extent("&Play") exceeds extent("Play").
  LONG extent(const std::string& text) const {
    SIZE size{};
    GetTextExtentPoint32A(expected(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
  }
  // The expected line: text output at (x, y), clipped to `clip` (or not, for NULL).
  void expect_line(const std::string& text, LONG x, LONG y, const RECT* clip = &kBox) const {
    ExtTextOutA(expected(), x, y, clip ? ETO_CLIPPED : 0, clip, text.data(),
                static_cast<UINT>(text.size()), nullptr);
  }
  // Covers the whole surface, not just the box, so ink in the wrong place counts as well as ink
  // that is missing.
  int differing_pixels() const {
    int differ = 0;
    for (LONG y = 0; y < kHeight; ++y)
      for (LONG x = 0; x < kWidth; ++x) differ += drawn_.pixel(x, y) != expected_.pixel(x, y);
    return differ;
  }
  // Looks at the DrawTextA surface alone. Two blank surfaces also compare equal, so this count is
  // what shows that something was, or was not, drawn.
  int inked_pixels() const {
    int inked = 0;
    for (LONG y = 0; y < kHeight; ++y)
      for (LONG x = 0; x < kWidth; ++x) inked += drawn_.pixel(x, y) != kBlank;
    return inked;
  }

  TestSurface drawn_, expected_;
  HFONT font_ = nullptr;
  TEXTMETRICA tm_{};
};

TEST_F(DrawTextTest, EachAlignmentPlacesTheLineAsDocumented) {
  // The free width is what alignment shares out, and centring halves it rounding down: a 41-pixel
  // text leaves 139 of 180, so it starts 69 pixels in.
  const LONG w = extent("Score"), room_x = kBox.right - kBox.left - w;
  const LONG room_y = kBox.bottom - kBox.top - tm_.tmHeight;
  struct Case {
    const char* what;
    UINT format;
    LONG x, y;
    int result;  // the height, or from the top to the text's bottom
  };
  // With a tmHeight of 18 the free height is 82, so vertical centring starts 41 down and returns
  // 41 + 18 = 59, while bottom alignment returns the full 100. Without DT_SINGLELINE the vertical
  // flag is expected to have no effect.
  const Case cases[] = {
      {"left top", DT_LEFT | DT_TOP, kBox.left, kBox.top, tm_.tmHeight},
      {"centred", DT_CENTER, kBox.left + room_x / 2, kBox.top, tm_.tmHeight},
      {"right", DT_RIGHT, kBox.right - w, kBox.top, tm_.tmHeight},
      {"one line, centred both ways", DT_SINGLELINE | DT_VCENTER | DT_CENTER,
       kBox.left + room_x / 2, kBox.top + room_y / 2, room_y / 2 + tm_.tmHeight},
      {"one line at the bottom right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, kBox.right - w,
       kBox.bottom - tm_.tmHeight, kBox.bottom - kBox.top},
      {"DT_VCENTER without DT_SINGLELINE", DT_VCENTER, kBox.left, kBox.top, tm_.tmHeight},
  };
  for (const Case& c : cases) {
    clear();
    RECT r = kBox;
    EXPECT_EQ(DrawTextA(drawn(), "Score", -1, &r, c.format), c.result) << c.what;
    expect_line("Score", c.x, c.y);
    EXPECT_EQ(differing_pixels(), 0) << c.what;
    EXPECT_GT(inked_pixels(), 0) << c.what;
    EXPECT_TRUE(gdi_test::same_rects({r}, {kBox})) << c.what << ": the rectangle stays";
  }
}

TEST_F(DrawTextTest, LinesBreakAtLineEndsAndWithDtWordbreakAtBlanks) {
  const LONG h = tm_.tmHeight;
  // A width that takes "one two" but not "one two three".
  const LONG narrow = (extent("one two") + extent("one two three")) / 2;
  // Only the right edge moves in; the full height stays, so wrapped lines are not cut off at the
  // bottom.
  const RECT thin{kBox.left, kBox.top, kBox.left + narrow, kBox.bottom};
  struct Case {
    const char* what;
    const char* text;
    UINT format;
    const RECT* box;
    std::vector<std::string> lines;  // each at the left, h apart
  };
  // A "\r\n" pair must count as one break: the first text gives four lines, and five would change
  // both the height and where "cc" lands. An empty line draws nothing but still takes one line
  // height.
  const Case cases[] = {
      {"\\n, \\r\\n and \\r", "a\nbb\r\ncc\rd", DT_LEFT, &kBox, {"a", "bb", "cc", "d"}},
      {"an empty line", "a\n\nb", DT_LEFT, &kBox, {"a", "", "b"}},
      {"no breaking without DT_WORDBREAK", "one two three", DT_LEFT, &thin, {"one two three"}},
      {"DT_WORDBREAK at the last blank that fits", "one two three", DT_WORDBREAK, &thin,
       {"one two", "three"}},
      {"the blanks at a break are dropped", "one two   three", DT_WORDBREAK, &thin,
       {"one two", "three"}},
      {"a word wider than the box keeps its own line", "a extraordinarily b", DT_WORDBREAK,
       &thin, {"a", "extraordinarily", "b"}},
  };
  for (const Case& c : cases) {
    clear();
    RECT r = *c.box;
    EXPECT_EQ(DrawTextA(drawn(), c.text, -1, &r, c.format),
              static_cast<int>(c.lines.size()) * h) << c.what;
    // The overlong word is clipped at the same narrow box in both pictures, so only its line
    // position is at stake.
    for (size_t i = 0; i < c.lines.size(); ++i)
      expect_line(c.lines[i], c.box->left, c.box->top + static_cast<LONG>(i) * h, c.box);
    EXPECT_EQ(differing_pixels(), 0) << c.what;
  }

  // DT_SINGLELINE: line ends do not break (whatever the font draws for them).
  RECT r = kBox;
  EXPECT_EQ(DrawTextA(drawn(), "a\nb", 3, &r, DT_SINGLELINE), h);
}

TEST_F(DrawTextTest, CalcRectMeasuresWithoutDrawing) {
  const LONG h = tm_.tmHeight;
  const LONG narrow = (extent("one two") + extent("one two three")) / 2;
  struct Case {
    const char* text;
    UINT format;
    LONG width;  // of the rectangle given
    LONG right, bottom;  // from its top-left corner
  };
  // Widths shrink or grow to the widest line: the 5-pixel box widens to fit "wide line", and the
  // wrapped text narrows to "one two". Empty text still measures one line high.
  const Case cases[] = {
      {"Score", DT_CALCRECT, 500, extent("Score"), h},
      {"Score", DT_CALCRECT | DT_SINGLELINE | DT_VCENTER, 500, extent("Score"), h},
      {"wide line\nx", DT_CALCRECT, 5, extent("wide line"), 2 * h},
      {"one two three", DT_CALCRECT | DT_WORDBREAK, narrow, extent("one two"), 2 * h},
      {"&Play", DT_CALCRECT, 500, extent("Play"), h},
      {"&Play", DT_CALCRECT | DT_NOPREFIX, 500, extent("&Play"), h},
      {"", DT_CALCRECT, 500, 0, h},
  };
  for (const Case& c : cases) {
    clear();
    // The origin is off zero and the height is 1, so an answer that ignores the corner or keeps
    // the old bottom fails.
    RECT r{20, 30, 20 + c.width, 31};
    EXPECT_EQ(DrawTextA(drawn(), c.text, -1, &r, c.format), c.bottom) << c.text;
    EXPECT_TRUE(gdi_test::same_rects({r}, {RECT{20, 30, 20 + c.right, 30 + c.bottom}}))
        << c.text << ": " << gdi_test::describe_rects({r});
    EXPECT_EQ(inked_pixels(), 0) << c.text << ": nothing drawn";
  }
}

// Text without blanks in a double-byte code page breaks between its characters.
TEST_F(DrawTextTest, DoubleByteTextBreaksBetweenCharacters) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  lf.lfCharSet = CHINESEBIG5_CHARSET;
  std::strncpy(lf.lfFaceName, "MingLiU", LF_FACESIZE - 1);
  HFONT big5 = CreateFontIndirectA(&lf);
  ASSERT_NE(big5, nullptr);
  HGDIOBJ was = SelectObject(drawn(), big5);
  const char text[] = "\xB9\x43\xC0\xB8\xB6\x7D\xA9\x6C";  // four characters
  // Lengths are in bytes and each character takes two, so 4 and 6 measure two and three
  // characters. At 16 pixels each that is 32 and 48; the box is 40 wide, two characters fit, and
  // the right edge must come back as 32.
  SIZE two{}, three{};
  GetTextExtentPoint32A(drawn(), text, 4, &two);
  GetTextExtentPoint32A(drawn(), text, 6, &three);
  TEXTMETRICA tm{};
  GetTextMetricsA(drawn(), &tm);
  RECT r{0, 0, (two.cx + three.cx) / 2, 1};
  EXPECT_EQ(DrawTextA(drawn(), text, -1, &r, DT_CALCRECT | DT_WORDBREAK), 2 * tm.tmHeight);
  EXPECT_EQ(r.right, two.cx) << "two characters a line";
  // Puts the fixture's font back so that big5 is no longer selected when it is deleted.
  SelectObject(drawn(), was);
  DeleteObject(big5);
}

TEST_F(DrawTextTest, TheRectangleClipsUnlessDtNoclip) {
  const RECT small{10, 10, 40, 20};  // narrower and lower than the text
  RECT r = small;
  DrawTextA(drawn(), "Clipped text", -1, &r, DT_LEFT);
  expect_line("Clipped text", small.left, small.top, &small);
  EXPECT_EQ(differing_pixels(), 0);

  clear();
  r = small;
  DrawTextA(drawn(), "Clipped text", -1, &r, DT_LEFT | DT_NOCLIP);
  expect_line("Clipped text", small.left, small.top, nullptr);
  EXPECT_EQ(differing_pixels(), 0);
  // Text starts at the top-left corner of the box, so overflow is looked for only to the right and
  // below.
  bool outside = false;
  for (LONG y = 0; y < kHeight; ++y)
    for (LONG x = 0; x < kWidth; ++x)
      if (drawn_.pixel(x, y) != kBlank && (x >= small.right || y >= small.bottom)) outside = true;
  EXPECT_TRUE(outside) << "DT_NOCLIP draws past the rectangle";
}

TEST_F(DrawTextTest, TheDcsColoursAndBackgroundMode) {
  for (HDC dc : {drawn(), expected()}) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0xFF, 0xFF, 0x00));
    SetTextColor(dc, RGB(0xC0, 0, 0));
  }
  RECT r = kBox;
  DrawTextA(drawn(), "Lives: 3", -1, &r, DT_CENTER);
  expect_line("Lives: 3", kBox.left + (kBox.right - kBox.left - extent("Lives: 3")) / 2, kBox.top);
  EXPECT_EQ(differing_pixels(), 0);
  int background = 0, ink = 0;
  for (LONG y = kBox.top; y < kBox.top + tm_.tmHeight; ++y)
    for (LONG x = 0; x < kWidth; ++x) {
      // A COLORREF keeps red in its low byte, whereas these surface values have it in the high
      // one, hence 0xFFFF00 for yellow. The counts matter because equal pictures alone would not
      // show that the colours were applied.
      background += drawn_.rgb(x, y) == 0xFFFF00u;
      ink += drawn_.rgb(x, y) == 0xC00000u;
    }
  EXPECT_GT(background, 0) << "an opaque background fills the line's cell";
  EXPECT_GT(ink, 0) << "in the text colour";
}

TEST_F(DrawTextTest, PrefixesUnderlineTheNextCharacter) {
  RECT r = kBox;
  DrawTextA(drawn(), "&Play", -1, &r, DT_LEFT);
  expect_line("Play", kBox.left, kBox.top);
  // What differs is the underline: below the baseline, under the "P" alone.
  const LONG p_right = kBox.left + extent("P");
  int under_p = 0;
  for (LONG y = 0; y < kHeight; ++y)
    for (LONG x = 0; x < kWidth; ++x) {
      if (drawn_.pixel(x, y) == expected_.pixel(x, y)) continue;
      // With an ascent of 15 and a height of 18, the underline may only touch rows 25 to 27.
      EXPECT_GE(y, kBox.top + tm_.tmAscent) << "below the baseline";
      EXPECT_LT(y, kBox.top + tm_.tmHeight);
      EXPECT_GE(x, kBox.left);
      EXPECT_LT(x, p_right) << "under the P only";
      ++under_p;
    }
  // The loop checks only pixels that differ, so it would pass with no underline at all.
  EXPECT_GT(under_p, 0);

  struct Case {
    const char* text;
    UINT format;
    const char* shown;
  };
  // A doubled '&' shows one and underlines nothing; a zero difference from plain output proves
  // both.
  const Case cases[] = {
      {"Tom && Jerry", DT_LEFT, "Tom & Jerry"},
      {"Tom & Jerry", DT_NOPREFIX, "Tom & Jerry"},
      {"&&", DT_LEFT, "&"},
  };
  for (const Case& c : cases) {
    clear();
    r = kBox;
    DrawTextA(drawn(), c.text, -1, &r, c.format);
    expect_line(c.shown, kBox.left, kBox.top);
    EXPECT_EQ(differing_pixels(), 0) << c.text;
  }
}

TEST_F(DrawTextTest, BadArgumentsDrawNothing) {
  RECT r = kBox;
  EXPECT_EQ(DrawTextA(nullptr, "x", -1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(drawn(), "x", -1, nullptr, 0), 0);
  EXPECT_EQ(DrawTextA(drawn(), nullptr, 3, &r, 0), 0);
  // A length of -1 means the text is null-terminated; other negative lengths are expected to be
  // refused.
  EXPECT_EQ(DrawTextA(drawn(), "x", -2, &r, 0), 0);
  // Only the first of three characters is measured, so the rectangle shrinks to the width of "a";
  // DT_CALCRECT keeps the surface blank for the last check.
  EXPECT_EQ(DrawText(drawn(), "abc", 1, &r, DT_CALCRECT), tm_.tmHeight) << "the plain name";
  EXPECT_EQ(r.right - r.left, extent("a")) << "the length counts";
  EXPECT_EQ(inked_pixels(), 0);
}

}  // namespace
