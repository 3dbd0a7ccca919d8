// Raster operations of BitBlt, StretchBlt and PatBlt as GDI documents them: each code's
// truth table over pattern, source and destination bits; the source brought into the
// destination's format first (monochrome bitmaps by the text and background colours, colour
// to monochrome by the source's background colour); and the sprite technique of the era,
// a mask with SRCAND and the sprite with SRCPAINT, on surfaces of every format.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "colour_letters.h"
#include "ddraw_test_support.h"

namespace {

// A 32-bit top-down DIB section in a memory DC: pixel values as they are.
class Dib32 {
 public:
  Dib32(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Dib32() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  uint32_t& at(int x, int y) { return pixels_[y * width_ + x]; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_, height_;
  HBITMAP bitmap_ = nullptr;
  uint32_t* pixels_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

using Op = uint32_t (*)(uint32_t p, uint32_t s, uint32_t d);

struct RopCase {
  const char* name;
  DWORD rop;
  Op expected;
};

const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
    {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
    {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
    {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
    {"SRCERASE", SRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
    {"MERGEPAINT", MERGEPAINT, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }},
    {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }},
    {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
    {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
    {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
    {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; }},
    // Codes without names: DSPDxax (the pattern where the source is 1), and one with a
    // flag bit above the table.
    {"DSPDxax", 0x00E20746u, [](uint32_t p, uint32_t s, uint32_t d) { return d ^ (s & (p ^ d)); }},
    {"SRCAND | NOMIRRORBITMAP", SRCAND | NOMIRRORBITMAP, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
};

bool reads_source(DWORD rop) {
  const unsigned table = (rop >> 16) & 0xFF;
  return ((table >> 2) & 0x33) != (table & 0x33);
}

// Every operation, through each call that takes it, on random pixels: the result is the
// code's truth table applied to the 32 bits of pattern, source and destination.
TEST(RasterOps, EachCodeCombinesAsItsTruthTableSays) {
  constexpr int kSize = 37;  // not a multiple of a vector's width
  std::mt19937 random(20240531);
  const COLORREF brush_colour = RGB(0x33, 0xCC, 0xF0);
  const uint32_t pattern = 0x0033CCF0;  // the brush as a 32-bit pixel
  HBRUSH brush = CreateSolidBrush(brush_colour);
  for (const RopCase& c : kRops) {
    for (const char* call : {"BitBlt", "StretchBlt", "PatBlt"}) {
      const bool pat_blt = std::string(call) == "PatBlt";
      if (pat_blt && reads_source(c.rop)) continue;
      Dib32 source(kSize, 3), destination(kSize, 3);
      std::vector<uint32_t> before(kSize * 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kSize; ++x) {
          source.at(x, y) = random();
          before[y * kSize + x] = destination.at(x, y) = random();
        }
      HGDIOBJ old = SelectObject(destination.dc(), brush);
      BOOL done = FALSE;
      if (pat_blt) done = PatBlt(destination.dc(), 0, 0, kSize, 3, c.rop);
      else if (std::string(call) == "BitBlt")
        done = BitBlt(destination.dc(), 0, 0, kSize, 3, source.dc(), 0, 0, c.rop);
      else
        done = StretchBlt(destination.dc(), 0, 0, kSize, 3, source.dc(), 0, 0, kSize, 3, c.rop);
      EXPECT_TRUE(done) << c.name << " " << call;
      int wrong = 0;
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < kSize; ++x)
          wrong += destination.at(x, y) != c.expected(pattern, source.at(x, y), before[y * kSize + x]);
      EXPECT_EQ(wrong, 0) << c.name << " " << call;
      SelectObject(destination.dc(), old);
    }
  }
  DeleteObject(brush);
}

TEST(RasterOps, PatBltTakesNoSourceAndGoesBothWays) {
  Dib32 d(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) d.at(x, y) = 0x00102030;
  EXPECT_FALSE(PatBlt(d.dc(), 0, 0, 8, 4, SRCCOPY)) << "an operation with a source";
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 8, 4, PATCOPY));
  HBRUSH brush = CreateSolidBrush(RGB(0xFF, 0, 0));
  HGDIOBJ old = SelectObject(d.dc(), brush);
  EXPECT_TRUE(PatBlt(d.dc(), 6, 3, -4, -2, PATCOPY)) << "negative sizes go left and up";
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(d.at(x, y), (x >= 2 && x < 6 && y >= 1 && y < 3) ? 0x00FF0000u : 0x00102030u)
          << x << "," << y;
  EXPECT_TRUE(PatBlt(d.dc(), 0, 0, 8, 4, PATINVERT));
  EXPECT_TRUE(PatBlt(d.dc(), 0, 0, 8, 4, PATINVERT));
  EXPECT_EQ(d.at(0, 0), 0x00102030u) << "inverting twice gives the pixels back";
  SelectObject(d.dc(), GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(PatBlt(d.dc(), 0, 0, 8, 4, PATCOPY));
  EXPECT_EQ(d.at(0, 0), 0x00102030u) << "a hollow brush paints nothing";
  EXPECT_TRUE(PatBlt(d.dc(), 0, 0, 8, 4, DSTINVERT));
  EXPECT_EQ(d.at(0, 0), ~0x00102030u) << "but an operation without the pattern still runs";
  SelectObject(d.dc(), old);
  DeleteObject(brush);
}

// Colour to monochrome: the source's background colour becomes 1 (white), every other
// colour 0; monochrome to colour: 0 takes the destination's text colour, 1 its background.
TEST(RasterOps, MonochromeConversionsFollowTheDcColours) {
  Dib32 colour(4, 1);
  colour.at(0, 0) = 0x00FF00FF;  // the key
  colour.at(1, 0) = 0x00FF00FE;  // one step from it
  colour.at(2, 0) = 0x00000000;
  colour.at(3, 0) = 0x00FF00FF;
  HDC mono = CreateCompatibleDC(nullptr);
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(mono, mask);
  SetBkColor(colour.dc(), RGB(0xFF, 0x00, 0xFF));
  ASSERT_TRUE(BitBlt(mono, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
  const COLORREF expected[4] = {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(mono, x, 0), expected[x]) << x;

  Dib32 back(4, 1);
  SetTextColor(back.dc(), RGB(0x12, 0x34, 0x56));
  SetBkColor(back.dc(), RGB(0xAB, 0xCD, 0xEF));
  ASSERT_TRUE(BitBlt(back.dc(), 0, 0, 4, 1, mono, 0, 0, SRCCOPY));
  EXPECT_EQ(back.at(0, 0), 0x00ABCDEFu) << "1 bits: the background colour";
  EXPECT_EQ(back.at(1, 0), 0x00123456u) << "0 bits: the text colour";

  // Stretched: each destination pixel by the source pixel it samples.
  HBITMAP wide = CreateBitmap(8, 1, 1, 1, nullptr);
  SelectObject(mono, wide);
  ASSERT_TRUE(StretchBlt(mono, 0, 0, 8, 1, colour.dc(), 0, 0, 4, 1, SRCCOPY));
  for (int x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(mono, x, 0), expected[x / 2]) << x;
  SelectObject(mono, old);
  DeleteObject(wide);
  DeleteObject(mask);
  DeleteDC(mono);
}

// ---- The sprite technique on every surface format -----------------------------------------

constexpr COLORREF kKey = RGB(255, 0, 255);
using namespace colour_letters;

class SpriteMaskTest : public ddraw_test::DdrawTest,
                       public ::testing::WithParamInterface<ddraw_test::Format> {
 protected:
  std::string picture(HDC dc, int width, int height) const {
    std::string out;
    for (int y = 0; y < height; ++y) {
      if (y) out += '|';
      for (int x = 0; x < width; ++x) out += letter_of(GetPixel(dc, x, y));
    }
    return out;
  }
  static void paint(HDC dc, const char* rows) {
    int x = 0, y = 0;
    for (const char* c = rows; *c; ++c) {
      if (*c == '|') {
        ++y, x = 0;
        continue;
      }
      const COLORREF colour = *c == 'R' ? kRed : *c == 'B' ? kBlue : *c == 'k' ? kKey
                            : *c == 'G' ? kGreen : kBlack;
      SetPixel(dc, x++, y, colour);
    }
  }
};

TEST_P(SpriteMaskTest, MaskWithSrcandThenSpriteWithSrcpaint) {
  normal_mode();
  IDirectDrawSurface* scene = offscreen(4, 3, DDSCAPS_SYSTEMMEMORY, &GetParam());
  IDirectDrawSurface* sprite = offscreen(4, 3, DDSCAPS_SYSTEMMEMORY, &GetParam());
  ASSERT_NE(scene, nullptr);
  ASSERT_NE(sprite, nullptr);
  ASSERT_TRUE(ddraw_test::has_format(scene, GetParam()));
  HDC scene_dc = nullptr, sprite_dc = nullptr;
  ASSERT_EQ(scene->GetDC(&scene_dc), DD_OK);
  ASSERT_EQ(sprite->GetDC(&sprite_dc), DD_OK);
  paint(scene_dc, "GGGG|GBBG|GGGG");
  paint(sprite_dc, "kRRk|kRkk|kkkR");  // 'k' the key colour around the sprite

  // The mask from the sprite: its key colour white, the sprite black.
  HDC mask_dc = CreateCompatibleDC(sprite_dc);
  HBITMAP mask = CreateBitmap(4, 3, 1, 1, nullptr);
  HGDIOBJ old_mask = SelectObject(mask_dc, mask);
  SetBkColor(sprite_dc, kKey);
  ASSERT_TRUE(BitBlt(mask_dc, 0, 0, 4, 3, sprite_dc, 0, 0, SRCCOPY));
  EXPECT_EQ(picture(mask_dc, 4, 3), "W..W|W.WW|WWW.");
  // The sprite's key colour made black through the mask.
  SetBkColor(sprite_dc, kBlack);
  SetTextColor(sprite_dc, kWhite);
  ASSERT_TRUE(BitBlt(sprite_dc, 0, 0, 4, 3, mask_dc, 0, 0, SRCAND));
  EXPECT_EQ(picture(sprite_dc, 4, 3), ".RR.|.R..|...R");
  // Onto the scene: a hole where the sprite goes, then the sprite into it.
  SetBkColor(scene_dc, kWhite);
  SetTextColor(scene_dc, kBlack);
  ASSERT_TRUE(BitBlt(scene_dc, 0, 0, 4, 3, mask_dc, 0, 0, SRCAND));
  EXPECT_EQ(picture(scene_dc, 4, 3), "G..G|G.BG|GGG.");
  ASSERT_TRUE(BitBlt(scene_dc, 0, 0, 4, 3, sprite_dc, 0, 0, SRCPAINT));
  EXPECT_EQ(picture(scene_dc, 4, 3), "GRRG|GRBG|GGGR");

  // SRCINVERT twice gives the scene back: the era's XOR sprites.
  ASSERT_TRUE(BitBlt(scene_dc, 0, 0, 4, 3, sprite_dc, 0, 0, SRCINVERT));
  ASSERT_TRUE(BitBlt(scene_dc, 0, 0, 4, 3, sprite_dc, 0, 0, SRCINVERT));
  EXPECT_EQ(picture(scene_dc, 4, 3), "GRRG|GRBG|GGGR");
  // A stretched SRCAND: the mask doubled across.
  paint(scene_dc, "GGGG|GGGG|GGGG");
  ASSERT_TRUE(StretchBlt(scene_dc, 0, 0, 4, 1, mask_dc, 0, 0, 2, 1, SRCAND));
  EXPECT_EQ(picture(scene_dc, 4, 1), "GG..");

  SelectObject(mask_dc, old_mask);
  DeleteObject(mask);
  DeleteDC(mask_dc);
  sprite->ReleaseDC(sprite_dc);
  scene->ReleaseDC(scene_dc);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, SpriteMaskTest, ::testing::ValuesIn(ddraw_test::kAllFormats),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
