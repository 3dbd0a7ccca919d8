// Fonts from the parameter block and the four outlined text functions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/surface_fixture.h"
#include "zoruvu/text.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kPaper = 0x000000;    // the surface before drawing
constexpr uint32_t kOutline = 0xFF0000;  // red
constexpr uint32_t kInk = 0xFFFFFF;      // white
constexpr uint32_t kBox = 0x0000FF;      // the opaque background: blue

// The COLORREF (0x00BBGGRR) of a pixel of the 8-8-8-8 surface (0x00RRGGBB).
constexpr COLORREF colour_of(uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// The four functions, with what each does to DY and how many outline copies it draws.
struct Variant {
  const char* name;
  BOOL(VEKAPI* draw)();
  bool thick;
  bool clipped;
};
const Variant kVariants[] = {
    {"vek_TextOut_F", vek_TextOut_F, true, false},
    {"vek_TextOutThin_F", vek_TextOutThin_F, false, false},
    {"vek_ClipTextOut_F", vek_ClipTextOut_F, true, true},
    {"vek_ClipTextOutThin_F", vek_ClipTextOutThin_F, false, true},
};

// The offsets an outline covers: the 5 x 5 square without corners and centre, or the 8
// neighbours.
bool in_outline(bool thick, int dx, int dy) {
  if (dx == 0 && dy == 0) return false;
  if (!thick) return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
  return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 && !(std::abs(dx) == 2 && std::abs(dy) == 2);
}

struct FontCase {
  const char* name;
  const char* face;
  BYTE charset;
  std::string text;
};
const FontCase kFonts[] = {
    {"Latin", "DejaVu Sans", ANSI_CHARSET, "Ag#"},
    {"Big5", "AR PL UMing TW", CHINESEBIG5_CHARSET, "\xA4\xA4\xA4\xE5"},  // two characters
};

class OutlinedText : public SurfaceTest {
 protected:
  static constexpr int kWidth = 72, kHeight = 40;

  void SetUp() override {
    SurfaceTest::SetUp();
    surface_ = make_surface(kWidth, kHeight, kXrgb8888);
  }

  void TearDown() override {
    if (font_) DeleteObject(font_);
    SurfaceTest::TearDown();
  }

  void use_font(const FontCase& f, int height = 16) {
    if (font_) DeleteObject(font_);
    Param1 = reinterpret_cast<INT_PTR>(f.face);
    Param2 = height;
    Param3 = 0;
    Param4 = 0;
    Param5 = f.charset;
    font_ = vek_CreateFont_F();
    ASSERT_NE(font_, nullptr);
  }

  // Draws with `draw` on a fresh DC of the paper-filled surface and returns its pixels.
  template <class Draw>
  std::vector<uint32_t> render(int background_mode, Draw draw) {
    fill(surface_, [](int, int) { return kPaper; });
    HDC dc = nullptr;
    EXPECT_EQ(surface_->GetDC(&dc), DD_OK);
    SelectObject(dc, font_);
    SetBkMode(dc, background_mode);
    SetBkColor(dc, colour_of(kBox));
    draw(dc);
    surface_->ReleaseDC(dc);
    std::vector<uint32_t> out(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out[y * kWidth + x] = pixel(surface_, x, y);
    return out;
  }

  // The text's own ink at (x, y) drawn once with TextOutA: true where a pixel is inked.
  std::vector<bool> ink_of(const std::string& text, int x, int y) {
    std::vector<uint32_t> p = render(TRANSPARENT, [&](HDC dc) {
      SetTextColor(dc, colour_of(kInk));
      TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
    });
    std::vector<bool> ink(p.size());
    for (size_t i = 0; i < p.size(); ++i) ink[i] = p[i] == kInk;
    return ink;
  }

  // Draws with a variant: the parameter block as the function reads it.
  std::vector<uint32_t> render_variant(const Variant& v, const std::string& text, int x, int y,
                                       int mode, const RECT* clip, BOOL* result = nullptr) {
    return render(mode, [&](HDC dc) {
      Param1 = reinterpret_cast<INT_PTR>(dc);
      Param2 = reinterpret_cast<INT_PTR>(text.data());
      Param3 = static_cast<INT_PTR>(text.size());
      Param4 = colour_of(kOutline);
      Param5 = colour_of(kInk);
      Param6 = reinterpret_cast<INT_PTR>(clip);
      DX = x;
      DY = y;
      const BOOL r = v.draw();
      if (result) *result = r;
      EXPECT_EQ(GetTextColor(dc), colour_of(kInk)) << v.name << ": the text colour stays set";
    });
  }

  IDirectDrawSurface* surface_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(OutlinedText, ThickVariantsLeaveDyTwoGreaterAndThinOnesUnchanged) {
  use_font(kFonts[0]);
  RECT clip{0, 0, kWidth, kHeight};
  for (const Variant& v : kVariants) {
    for (int y : {10, -7}) {
      BOOL result = FALSE;
      render_variant(v, "x", 5, y, TRANSPARENT, &clip, &result);
      EXPECT_EQ(result, TRUE) << v.name;
      EXPECT_EQ(DX, 5) << v.name;
      EXPECT_EQ(DY, v.thick ? y + 2 : y) << v.name;
    }
  }
}

// The text colour where the text's own ink is, the outline colour where an outline offset
// of the ink reaches and the ink is not, and nothing else.
TEST_F(OutlinedText, OutlineSurroundsTheTextInBothScripts) {
  const int x = 8, y = 10;
  for (const FontCase& f : kFonts) {
    use_font(f);
    const std::vector<bool> ink = ink_of(f.text, x, y);
    ASSERT_GT(std::count(ink.begin(), ink.end(), true), 20) << f.name << ": the font draws";
    RECT clip{0, 0, kWidth, kHeight};
    for (const Variant& v : kVariants) {
      const std::vector<uint32_t> got = render_variant(v, f.text, x, y, TRANSPARENT, &clip);
      for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
          bool outline = false;
          for (int dy = -2; dy <= 2 && !outline; ++dy)
            for (int dx = -2; dx <= 2 && !outline; ++dx) {
              const int sx = px - dx, sy = py - dy;
              outline = in_outline(v.thick, dx, dy) && sx >= 0 && sy >= 0 && sx < kWidth &&
                        sy < kHeight && ink[sy * kWidth + sx];
            }
          const uint32_t expected = ink[py * kWidth + px] ? kInk : (outline ? kOutline : kPaper);
          ASSERT_EQ(got[py * kWidth + px], expected)
              << f.name << " " << v.name << " at " << px << "," << py;
        }
    }
  }
}

// The clipped forms draw exactly what the plain ones draw inside the rectangle, and
// nothing outside it.
TEST_F(OutlinedText, ClippedFormsDrawNothingOutsideTheRectangle) {
  for (const FontCase& f : kFonts) {
    use_font(f, 20);
    const RECT clip{12, 14, 30, 24};
    for (int thick = 0; thick < 2; ++thick) {
      const Variant& plain = kVariants[thick ? 0 : 1];
      const Variant& clipped = kVariants[thick ? 2 : 3];
      const std::vector<uint32_t> whole = render_variant(plain, f.text, 6, 8, TRANSPARENT, nullptr);
      const std::vector<uint32_t> cut = render_variant(clipped, f.text, 6, 8, TRANSPARENT, &clip);
      int inked_inside = 0;
      for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
          const bool inside = px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom;
          const uint32_t expected = inside ? whole[py * kWidth + px] : kPaper;
          ASSERT_EQ(cut[py * kWidth + px], expected) << f.name << " " << clipped.name << " at " << px << "," << py;
          inked_inside += inside && expected != kPaper;
        }
      EXPECT_GT(inked_inside, 0) << f.name << ": the rectangle cuts through the text";
    }
  }
}

// In opaque mode every copy paints its background box: the boxes of the outline show
// around the text's own box, which the last draw paints over in the text's colours.
TEST_F(OutlinedText, AnOpaqueBackgroundShowsEveryBox) {
  use_font(kFonts[0]);
  const std::string text = "Hi";
  const int x = 10, y = 9;
  SIZE box{};
  render(TRANSPARENT, [&](HDC dc) { GetTextExtentPoint32A(dc, text.data(), 2, &box); });
  ASSERT_GT(box.cx, 4);
  ASSERT_GT(box.cy, 4);
  for (const Variant& v : {kVariants[0], kVariants[1]}) {
    const std::vector<uint32_t> got = render_variant(v, text, x, y, OPAQUE, nullptr);
    const int m = v.thick ? 2 : 1;
    for (int py = 0; py < kHeight; ++py)
      for (int px = 0; px < kWidth; ++px) {
        const uint32_t p = got[py * kWidth + px];
        const bool own_box = px >= x && px < x + box.cx && py >= y && py < y + box.cy;
        // How far the pixel lies outside the own box, each way.
        const int out_x = px < x ? x - px : (px >= x + box.cx ? px - (x + box.cx - 1) : 0);
        const int out_y = py < y ? y - py : (py >= y + box.cy ? py - (y + box.cy - 1) : 0);
        const bool some_box = out_x <= m && out_y <= m && in_outline(v.thick, out_x, out_y);
        if (own_box)
          ASSERT_TRUE(p == kInk || p == kBox) << v.name << " at " << px << "," << py;
        else if (some_box)
          ASSERT_TRUE(p == kOutline || p == kBox) << v.name << " at " << px << "," << py;
        else
          ASSERT_EQ(p, kPaper) << v.name << " at " << px << "," << py;
      }
  }
}

// A negative count draws nothing; the clipped forms, whose text call takes the count
// unsigned, refuse it instead of reading past the text.
TEST_F(OutlinedText, ANegativeCountDrawsNothing) {
  use_font(kFonts[0]);
  RECT clip{0, 0, kWidth, kHeight};
  for (const Variant& v : kVariants) {
    BOOL result = TRUE;
    const std::vector<uint32_t> got = render(TRANSPARENT, [&](HDC dc) {
      Param1 = reinterpret_cast<INT_PTR>(dc);
      Param2 = reinterpret_cast<INT_PTR>("x");
      Param3 = -1;
      Param6 = reinterpret_cast<INT_PTR>(&clip);
      DX = 4;
      DY = 4;
      result = v.draw();
    });
    EXPECT_EQ(result, FALSE) << v.name;
    EXPECT_EQ(std::count(got.begin(), got.end(), kPaper), kWidth * kHeight) << v.name;
  }
}

class Fonts : public SurfaceTest {
 protected:
  LOGFONTA made(const char* face, INT_PTR height, INT_PTR width, INT_PTR style, INT_PTR charset) {
    Param1 = reinterpret_cast<INT_PTR>(face);
    Param2 = height;
    Param3 = width;
    Param4 = style;
    Param5 = charset;
    HFONT font = vek_CreateFont_F();
    LOGFONTA lf;
    std::memset(&lf, 0xCC, sizeof lf);
    EXPECT_NE(font, nullptr);
    if (!font) return lf;
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    DeleteObject(font);
    return lf;
  }
};

TEST_F(Fonts, LogfontFromTheParameterBlock) {
  struct StyleCase {
    INT_PTR style;
    LONG weight;
    BYTE italic, underline, strike_out;
  };
  const StyleCase cases[] = {
      {0x0, FW_DONTCARE, 0, 0, 0}, {0x1, FW_BOLD, 0, 0, 0},  {0x2, FW_DONTCARE, 1, 0, 0},
      {0x4, FW_DONTCARE, 0, 1, 0}, {0x8, FW_DONTCARE, 0, 0, 1}, {0xF, FW_BOLD, 1, 1, 1},
      {0xF0, FW_DONTCARE, 0, 0, 0},  // bits above bit 3 have no effect
  };
  for (const auto& c : cases) {
    const LOGFONTA lf = made("DejaVu Sans", 18, 7, c.style, 0x188);
    EXPECT_EQ(lf.lfHeight, -18);
    EXPECT_EQ(lf.lfWidth, 7);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, c.weight) << c.style;
    EXPECT_EQ(lf.lfItalic, c.italic) << c.style;
    EXPECT_EQ(lf.lfUnderline, c.underline) << c.style;
    EXPECT_EQ(lf.lfStrikeOut, c.strike_out) << c.style;
    EXPECT_EQ(lf.lfCharSet, 0x88);  // the low byte
    EXPECT_EQ(lf.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, 0);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");
  }
}

// 31 characters fill the face field with its terminator; a longer name is cut there and
// nothing is written past the field. A missing name asks for the default face.
TEST_F(Fonts, FaceNamesAreCutToTheField) {
  const std::string exact(31, 'a');
  EXPECT_EQ(std::string(made(exact.c_str(), 12, 0, 0, 0).lfFaceName), exact);
  const std::string longer = std::string(31, 'b') + "cdefghij";
  EXPECT_EQ(std::string(made(longer.c_str(), 12, 0, 0, 0).lfFaceName), std::string(31, 'b'));
  EXPECT_STREQ(made(nullptr, 12, 0, 0, 0).lfFaceName, "");
}

TEST_F(Fonts, NegativeAndExtremeHeightsAreNegatedWithoutOverflow) {
  EXPECT_EQ(made("DejaVu Sans", -14, 0, 0, 0).lfHeight, 14);
  EXPECT_EQ(made("DejaVu Sans", INT32_MIN, 0, 0, 0).lfHeight, INT32_MIN);
}

TEST_F(Fonts, AFailedFontGivesNull) {
  Param1 = reinterpret_cast<INT_PTR>("DejaVu Sans");
  Param2 = 12;
  zp_fail_next(ZP_OP_CREATE_FONT, 0, 1);
  EXPECT_EQ(vek_CreateFont_F(), nullptr);
}

}  // namespace
}  // namespace zoruvu_test
