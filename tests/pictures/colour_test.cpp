// Colour conversions (vek_GetColor, GetRGB) and the two ways of setting a colour key.
#include <gtest/gtest.h>

#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

class Colours : public SurfaceTest {};

// `colour` is a COLORREF, red in the low byte, while `pixel` is the value expected in the
// surface's own layout. So 0x0000FF is pure red and becomes 0xF800 at 5-6-5.
struct GetColorCase {
  const char* name;
  const Format* format;
  DWORD colour;
  uint32_t pixel;
};

// (k * mask) / 255 AND mask per channel; e.g. 0x80 red at 5-6-5: 0x80 * 0xF800 / 255 =
// 0x7C7C AND 0xF800 = 0x7800.
const GetColorCase kGetColorCases[] = {
    {"grey 565", &kRgb565, 0x808080, 0x7BEF},
    {"red 565", &kRgb565, 0x0000FF, 0xF800},
    {"mixed 565", &kRgb565, 0x123456, 0x5182},
    {"near black 565 truncates to 0", &kRgb565, 0x010101, 0x0000},
    {"white 565", &kRgb565, 0xFFFFFF, 0xFFFF},
    {"grey 555", &kRgb555, 0x808080, 0x3DEF},
    {"white 555 leaves the top bit", &kRgb555, 0xFFFFFF, 0x7FFF},
    {"mixed 32", &kXrgb8888, 0x123456, 0x563412},
    {"top byte of the COLORREF ignored", &kXrgb8888, 0xFF123456, 0x563412},
    {"mixed 24", &kRgb888, 0x123456, 0x563412},
};

// Each channel is cut down on its own. For 0x123456 at 5-6-5, red 0x56 gives 0x53A3 AND 0xF800 =
// 0x5000, green 0x34 gives 0x019B AND 0x07E0 = 0x0180, and blue 0x12 gives 2, together 0x5182.
TEST_F(Colours, GetColorScalesEachComponentToItsMask) {
  for (const auto& c : kGetColorCases) {
    IDirectDrawSurface* s = make_surface(2, 2, *c.format);
    EXPECT_EQ(vek_GetColor(s, c.colour), c.pixel) << c.name;
  }
}

// Below 16 bits per pixel GDI picks the palette entry through pixel (0, 0), which is
// painted back afterwards.
TEST_F(Colours, GetColorAt8BitsAsksGdiAndRestoresThePixel) {
  IDirectDrawSurface* s = make_surface(2, 2, kIndexed8);
  set_pixel(s, 0, 0, 7);
  HDC dc = nullptr;
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  const COLORREF colour_of_7 = GetPixel(dc, 0, 0);
  // Painting white at (1, 1) shows which index GDI picks for it, so the test assumes nothing about
  // the palette and leaves (0, 0) alone.
  SetPixel(dc, 1, 1, 0x00FFFFFF);
  // DirectDraw keeps a surface locked while its DC is out, so the DC goes back before the pixel is
  // read.
  s->ReleaseDC(dc);
  const uint32_t white_index = pixel(s, 1, 1);

  EXPECT_EQ(vek_GetColor(s, 0x00FFFFFF), white_index);
  ASSERT_EQ(s->GetDC(&dc), DD_OK);
  // Compared as a colour, not as index 7: a palette may hold the same colour twice, and GDI may
  // then paint back the other entry.
  EXPECT_EQ(GetPixel(dc, 0, 0), colour_of_7);
  s->ReleaseDC(dc);
}

// Without a device context nothing is painted: the result is whatever (0, 0) held, and
// nothing is painted back.
TEST_F(Colours, GetColorAt8BitsWithoutADeviceContextReadsThePixelAsItIs) {
  IDirectDrawSurface* s = make_surface(2, 2, kIndexed8);
  set_pixel(s, 0, 0, 7);
  zp_fail_next(ZP_OP_GET_DC, 0, 1);
  EXPECT_EQ(vek_GetColor(s, 0x00FFFFFF), 7u);
  EXPECT_EQ(pixel(s, 0, 0), 7u);
}

TEST_F(Colours, GetColorAt8BitsWithAFailedLockGivesAllOnes) {
  IDirectDrawSurface* s = make_surface(2, 2, kIndexed8);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  // All ones lies outside the range of an 8-bit index, 0 to 0xFF, so it cannot be mistaken for a
  // palette entry.
  EXPECT_EQ(vek_GetColor(s, 0x123456), 0xFFFFFFFFu);

  // SetColorkey with a COLORREF then installs that value as the key.
  tag_vek_Picture* p = make_picture(2, 2, kIndexed8, [](int, int) { return 0u; });
  // Armed again because the call above used up the single failure, and only after the picture is
  // made, so that making it cannot use up this one.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  p->SetColorkey(DWORD{0x123456});
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0xFFFFFFFFu);
}

struct GetRgbCase {
  const char* name;
  const Format* format;
  uint32_t pixel;
  DWORD colour;
};

// ((pixel AND mask) * 255) / mask per channel; e.g. green 0x03E0 of 0x7BEF at 5-6-5:
// 0x03E0 * 255 / 0x07E0 = 125 = 0x7D.
const GetRgbCase kGetRgbCases[] = {
    {"grey 565", &kRgb565, 0x7BEF, 0x7B7D7B},
    {"grey 555", &kRgb555, 0x3DEF, 0x7B7B7B},
    {"555 top bit ignored", &kRgb555, 0xBDEF, 0x7B7B7B},
    {"mixed 32", &kXrgb8888, 0x563412, 0x123456},
    {"32 alpha byte ignored", &kXrgb8888, 0xFF563412, 0x123456},
    {"mixed 24", &kRgb888, 0x563412, 0x123456},
    {"white 565", &kRgb565, 0xFFFF, 0xFFFFFF},
};

TEST_F(Colours, GetRgbWidensEachChannel) {
  for (const auto& c : kGetRgbCases) {
    // Only the last pixel is set. A read from a wrong row or column would find 0 and fail the
    // comparison.
    tag_vek_Picture* p = make_picture(3, 2, *c.format, [&](int x, int y) {
      return x == 2 && y == 1 ? c.pixel : 0u;
    });
    EXPECT_EQ(p->GetRGB(2, 1), c.colour) << c.name << ": last column, last row";
  }
}

TEST_F(Colours, GetRgbIsZeroOffThePictureAndWithoutALock) {
  zp_count_calls(1);
  // Filled with white, so a result of 0 can only mean a refused read, not a black pixel.
  tag_vek_Picture* p = make_picture(3, 2, kRgb565, [](int, int) { return 0xFFFFu; });
  EXPECT_EQ(p->GetRGB(3, 0), 0u);
  EXPECT_EQ(p->GetRGB(0, 2), 0u);
  // Counted after the reads past the right and bottom edges, so the check below covers negative
  // positions alone.
  const long locks = zp_call_count(ZP_OP_LOCK);
  EXPECT_EQ(p->GetRGB(-1, 0), 0u);
  EXPECT_EQ(p->GetRGB(0, -1), 0u);
  EXPECT_EQ(zp_call_count(ZP_OP_LOCK), locks) << "negative positions are refused unlocked";
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(p->GetRGB(0, 0), 0u);
  tag_vek_Picture empty;
  EXPECT_EQ(empty.GetRGB(0, 0), 0u);
}

TEST_F(Colours, GetColorThenGetRgbIsExactAt32BitsAndLosesLowBitsAt16) {
  tag_vek_Picture* p32 = make_picture(1, 1, kXrgb8888, [](int, int) { return 0u; });
  tag_vek_Picture* p16 = make_picture(1, 1, kRgb565, [](int, int) { return 0u; });
  // Three different bytes in each colour make swapped channels show. With 8-bit masks the scaling
  // is exact: k * 0xFF0000 / 255 is k shifted left by 16.
  for (DWORD colour : {0x123456u, 0xFEDCBAu, 0x010203u}) {
    set_pixel(p32->Surface, 0, 0, vek_GetColor(p32->Surface, colour));
    EXPECT_EQ(p32->GetRGB(0, 0), colour);
  }
  // Both directions round down, so a channel comes back equal or lower: red 86 * 31 / 255 = 10,
  // then 10 * 255 / 31 = 82.
  set_pixel(p16->Surface, 0, 0, vek_GetColor(p16->Surface, 0x123456));
  EXPECT_EQ(p16->GetRGB(0, 0), 0x103052u);  // 86, 52, 18 -> 10, 12, 2 -> 82, 48, 16
}

struct KeyCase {
  const char* name;
  const Format* format;
  uint32_t pixel;
  DWORD key;
};

// In the 5-5-5 row the stored pixel is 0x9234; the three masks together cover 0x7FFF, which leaves
// 0x1234.
const KeyCase kKeyCases[] = {
    {"565 pixel", &kRgb565, 0x7BEF, 0x7BEF},
    {"555 bit outside the masks dropped", &kRgb555, 0x8000 | 0x1234, 0x1234},
    {"24 three bytes", &kRgb888, 0xABCDEF, 0xABCDEF},
    {"32 fourth byte dropped", &kXrgb8888, 0xAB123456, 0x123456},
    {"8 palette index", &kIndexed8, 0xC5, 0xC5},
};

TEST_F(Colours, SetColorkeyAtAPixelKeysItsChannelBits) {
  for (const auto& c : kKeyCases) {
    tag_vek_Picture* p = make_picture(4, 3, *c.format, [](int, int) { return 0u; });
    // The far corner of a 4 x 3 picture that is otherwise 0, so keying any other pixel would give
    // 0 instead of the expected key.
    set_pixel(p->Surface, 3, 2, c.pixel);
    p->SetColorkey(3, 2);
    const DDCOLORKEY key = source_key(p->Surface);
    EXPECT_EQ(key.dwColorSpaceLowValue, c.key) << c.name;
    EXPECT_EQ(key.dwColorSpaceHighValue, c.key) << c.name;
  }
}

TEST_F(Colours, SetColorkeyKeepsTheKeyWhenItCannotReadThePixel) {
  tag_vek_Picture* p = make_picture(4, 3, kRgb565, [](int, int) { return 0x1234u; });
  // The old key differs from the picture's pixels, 0x1234, so a key wrongly taken from the picture
  // would show.
  set_source_key(p->Surface, 0x0F0F);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  p->SetColorkey(0, 0);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0x0F0Fu) << "failed lock";
  p->SetColorkey(4, 0);
  p->SetColorkey(0, -1);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0x0F0Fu) << "off the surface";
  tag_vek_Picture empty;
  // No result to compare: the test only requires both overloads to return on a picture that was
  // never loaded.
  empty.SetColorkey(0, 0);
  empty.SetColorkey(DWORD{0});
}

TEST_F(Colours, SetColorkeyWithAColourConvertsItForTheSurface) {
  tag_vek_Picture* p = make_picture(2, 2, kRgb565, [](int, int) { return 0u; });
  p->SetColorkey(DWORD{0x808080});
  // The same value vek_GetColor gives for this grey: 0x7800 red, 0x03E0 green and 0x000F blue.
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceLowValue, 0x7BEFu);
  EXPECT_EQ(source_key(p->Surface).dwColorSpaceHighValue, 0x7BEFu);
}

}  // namespace
}  // namespace zoruvu_test
