// Device contexts, bitmaps and objects: memory DCs, selection, BitBlt between formats,
// pixels, DIB sections, information DCs and handle validation.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "gdi_test_support.h"
#include "zoruvu_platform/control.h"

namespace {

using gdi_test::TestSurface;

// The sign of height picks the row order: negative is top-down, positive bottom-up. Compression
// stays zero, BI_RGB, so 16-bit images are read as 5-5-5.
BITMAPINFO dib_info(LONG width, LONG height, WORD bpp) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bpp;
  return info;
}

// SetPixel returns the colour as the surface can hold it, not the one asked for, and GetPixel must
// agree with it.
TEST(GdiPixels, SetPixelStoresTheFormatsColourAndGetPixelReadsIt) {
  struct Case {
    gdi_test::SurfaceFormat format;
    COLORREF asked, stored;
  };
  // In the 5-6-5 case red 0x1C and blue 0x1F both truncate to level 3 of 31, and 3 * 255 / 31
  // rounds to 25, 0x19. Green 0x33 truncates to level 12 of 63, which widens to 49, 0x31.
  const Case cases[] = {
      {gdi_test::kXrgb32, RGB(1, 2, 3), RGB(1, 2, 3)},
      {gdi_test::kRgb24, RGB(200, 100, 50), RGB(200, 100, 50)},
      {gdi_test::kRgb565, RGB(255, 255, 255), RGB(255, 255, 255)},
      {gdi_test::kRgb565, RGB(0x1C, 0x33, 0x1F), RGB(0x19, 0x31, 0x19)},  // 5-6-5 levels
      {gdi_test::kRgb555, RGB(0x84, 0x84, 0x84), RGB(0x84, 0x84, 0x84)},
      {gdi_test::kPal8, RGB(250, 5, 5), RGB(255, 0, 0)},                   // nearest entry
  };
  for (const Case& c : cases) {
    TestSurface s(c.format, 2, 2);
    EXPECT_EQ(SetPixel(s.dc(), 1, 1, c.asked), c.stored) << c.format.name;
    EXPECT_EQ(GetPixel(s.dc(), 1, 1), c.stored) << c.format.name;
    EXPECT_EQ(s.touched_pixels(), 1) << c.format.name;
  }
  TestSurface s(gdi_test::kRgb565, 2, 2);
  // Checks the stored value itself rather than a converted colour: the starting fill first, then
  // pure red as the top five bits.
  EXPECT_EQ(s.pixel(0, 0), 0xA5A5u);
  SetPixel(s.dc(), 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(s.pixel(0, 0), 0xF800u);
}

// Column 2 is the first past a surface 2 wide and -1 the last before it. Both must be refused
// rather than clamped or wrapped, which the untouched count confirms.
TEST(GdiPixels, OutsideTheSurfaceOrOnABadDcIsInvalid) {
  TestSurface s(gdi_test::kXrgb32, 2, 2);
  EXPECT_EQ(GetPixel(s.dc(), 2, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(s.dc(), -1, 0, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
  EXPECT_EQ(s.touched_pixels(), 0);
}

// Copies one 3 x 2 bitmap to (1, 1) of a surface in each format, then follows the bitmap handle
// through selection, refused deletion, release and final deletion.
TEST(GdiBitmaps, MemoryDcSelectionAndBitBltIntoEverySurfaceFormat) {
  HDC memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(memory)), static_cast<DWORD>(OBJ_MEMDC));
  // The negative height puts pixels[0] at the top left. Rows of 32-bit pixels need no padding, so
  // the six values can be copied in one block.
  BITMAPINFO info = dib_info(3, -2, 32);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_NE(bits, nullptr);
  const DWORD pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x333333, 0xFFFFFF, 0x000000};
  std::memcpy(bits, pixels, sizeof pixels);

  // SelectObject hands back the bitmap the DC held before. It has to be selected again at the end,
  // because a bitmap still in a DC cannot be deleted.
  HGDIOBJ previous = SelectObject(memory, bitmap);
  ASSERT_NE(previous, nullptr);
  EXPECT_EQ(GetObjectType(previous), static_cast<DWORD>(OBJ_BITMAP));
  EXPECT_EQ(DeleteObject(bitmap), FALSE);  // still selected
  for (const auto& format : {gdi_test::kXrgb32, gdi_test::kRgb24, gdi_test::kRgb565,
                             gdi_test::kRgb555, gdi_test::kPal8}) {
    TestSurface s(format, 4, 3);
    EXPECT_TRUE(BitBlt(s.dc(), 1, 1, 3, 2, memory, 0, 0, SRCCOPY));
    for (int i = 0; i < 6; ++i) {
      // Every test colour is exact in the 8-bit palette and narrows exactly elsewhere.
      uint32_t actual = s.pixel(1 + i % 3, 1 + i / 3);
      // An 8-bit surface stores an index, so the colour is looked up in its palette; the other
      // formats are compared as stored values.
      if (format.bits_per_pixel == 8)
        EXPECT_EQ(s.palette[actual & 0xFF], pixels[i]) << format.name << " " << i;
      else
        EXPECT_EQ(actual, s.value_of_rgb(pixels[i])) << format.name << " " << i;
    }
    // Six is the whole 3 x 2 block, so nothing around it on the 4 x 3 surface was drawn.
    EXPECT_EQ(s.touched_pixels(), 6) << format.name;
    EXPECT_TRUE(s.guards_intact()) << format.name;
  }
  EXPECT_EQ(SelectObject(memory, previous), bitmap);
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(GetObjectType(bitmap), 0u);  // the handle is gone
  EXPECT_FALSE(DeleteObject(bitmap));
}

// Sends one red pixel from a 16-bit surface through a compatible bitmap to a 32-bit surface, so
// both blit directions and the format conversion are covered.
TEST(GdiBitmaps, BitBltFromASurfaceIntoACompatibleBitmapAndBack) {
  TestSurface source(gdi_test::kRgb565, 4, 4);
  SetPixel(source.dc(), 2, 3, RGB(255, 0, 0));
  HBITMAP bitmap = CreateCompatibleBitmap(source.dc(), 4, 4);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmBitsPixel, 16);
  HDC memory = CreateCompatibleDC(source.dc());
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
  TestSurface dest(gdi_test::kXrgb32, 4, 4);
  // The offset of -1 moves the red pixel from (2, 3) to (1, 2). The 10 x 10 request overruns
  // source and destination alike, leaving a 3 x 3 overlap to draw.
  EXPECT_TRUE(BitBlt(dest.dc(), -1, -1, 10, 10, memory, 0, 0, SRCCOPY));  // clipped
  EXPECT_EQ(GetPixel(dest.dc(), 1, 2), RGB(255, 0, 0));
  EXPECT_TRUE(dest.guards_intact());
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// A blit clipped to nothing still returns TRUE; the touched count is what tells the cases apart.
TEST(GdiBitmaps, BitBltPositionsAtTheEndsOfTheIntRangeClipToNothingOrToTheOverlap) {
  struct Case {
    int x, y, width, height, src_x, src_y;
    int touched;  // pixels of the 4 x 4 destination that change
  };
  constexpr int kMin = INT32_MIN, kMax = INT32_MAX;
  // From (-2, -2), source columns and rows 2 and 3 land on 0 and 1, so 2 x 2 = 4 pixels change.
  // With position and size both kMax, their sum does not fit an int, so clipping must not add them
  // in 32 bits.
  const Case cases[] = {
      {kMin, 0, 4, 4, 0, 0, 0},      {0, kMin, 4, 4, 0, 0, 0},
      {0, 0, 4, 4, kMin, kMin, 0},   {kMax, kMax, kMax, kMax, 0, 0, 0},
      {0, 0, kMax, kMax, 0, 0, 16},  {-2, -2, kMax, kMax, 0, 0, 4},
      {kMin, kMin, kMax, kMax, kMax, kMax, 0}, {0, 0, 4, 4, kMax, 0, 0},
  };
  HDC memory = CreateCompatibleDC(nullptr);
  BITMAPINFO info = dib_info(4, -4, 32);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  // The value has to differ from the surface's starting fill, or copied pixels would not count as
  // touched.
  std::memset(bits, 0x11, 4 * 4 * 4);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  for (const Case& c : cases) {
    TestSurface s(gdi_test::kXrgb32, 4, 4);
    EXPECT_TRUE(BitBlt(s.dc(), c.x, c.y, c.width, c.height, memory, c.src_x, c.src_y, SRCCOPY))
        << c.x << ", " << c.y << " from " << c.src_x << ", " << c.src_y;
    EXPECT_EQ(s.touched_pixels(), c.touched) << c.x << ", " << c.y << " from " << c.src_x << ", " << c.src_y;
    EXPECT_TRUE(s.guards_intact());
  }
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// A 1-bit source has no colours of its own: 0 bits take the text colour and 1 bits the background
// colour of the DC drawn to, which is why they are set on s and not on memory.
TEST(GdiBitmaps, MonochromeBitmapsDrawInTheDestinationsTextAndBackgroundColours) {
  const BYTE bits[2] = {0x40, 0};  // 2 x 1: pixel 0 is 0, pixel 1 is 1 (rows padded to 2 bytes)
  HBITMAP mono = CreateBitmap(2, 1, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, mono);
  TestSurface s(gdi_test::kXrgb32, 2, 1);
  SetTextColor(s.dc(), RGB(255, 0, 0));
  SetBkColor(s.dc(), RGB(0, 0, 255));
  BitBlt(s.dc(), 0, 0, 2, 1, memory, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(s.dc(), 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(s.dc(), 1, 0), RGB(0, 0, 255));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(mono);
}

// Writes two corners of a bottom-up 5-5-5 bitmap and reads them back top-down in 32 bits, which
// checks both the row flip and the widening of 31 to 255.
TEST(GdiBitmaps, GetDIBitsReadsABitmapAsTrueColour) {
  BITMAPINFO info = dib_info(2, 2, 16);  // 5-5-5, bottom-up
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Rows are 2 pixels, 4 bytes, with no padding, so index 0 starts the bottom row and index 3 ends
  // the top one.
  static_cast<WORD*>(bits)[0] = 0x7C00;  // bottom-left: red
  static_cast<WORD*>(bits)[3] = 0x001F;  // top-right: blue
  HDC screen = CreateCompatibleDC(nullptr);
  BITMAPINFO query{};
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With a null buffer and a zero bit count, the call fills in the header and copies no pixels.
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, nullptr, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bmiHeader.biWidth, 2);
  EXPECT_EQ(query.bmiHeader.biBitCount, 16);
  BITMAPINFO want = dib_info(2, -2, 32);  // top-down
  DWORD out[4] = {};
  EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, out, &want, DIB_RGB_COLORS), 2);
  EXPECT_EQ(out[1], 0x0000FFu);  // top-right
  EXPECT_EQ(out[2], 0xFF0000u);  // bottom-left
  DeleteDC(screen);
  DeleteObject(bitmap);
}

TEST(GdiBitmaps, CreateDibSectionFaultAndBadHeaders) {
  BITMAPINFO info = dib_info(8, 8, 24);
  // Starts non-null so the check below proves that a failed call writes null.
  void* bits = reinterpret_cast<void*>(1);
  // The fault is used up by one call: the identical call after it succeeds.
  zp_fail_next(ZP_OP_CREATE_DIB_SECTION, 0, 1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  HBITMAP ok = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  EXPECT_NE(ok, nullptr);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(ok, sizeof ds, &ds), static_cast<int>(sizeof ds));
  // The section reports the same memory that creation handed out, and its height stays positive
  // for a bottom-up image.
  EXPECT_EQ(ds.dsBm.bmBits, bits);
  EXPECT_EQ(ds.dsBmih.biHeight, 8);
  DeleteObject(ok);
  info.bmiHeader.biBitCount = 7;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // These tests have no fixture to reset the machine, so state is cleared here before the next one
  // runs.
  zp_reset();
}

TEST(GdiBitmaps, BottomUpDibSectionRowsAreStoredBottomFirst) {
  BITMAPINFO info = dib_info(1, 2, 32);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, bitmap);
  SetPixel(memory, 0, 0, RGB(1, 2, 3));  // top row: the last in memory
  // Row y is stored at height - 1 - y, so y = 0 of 2 is index 1. The DIB keeps red in the high
  // byte, 0x010203, while the COLORREF RGB(1, 2, 3) is 0x030201.
  EXPECT_EQ(static_cast<DWORD*>(bits)[1], 0x010203u);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// Different values for x and y show that the two axes are not mixed up.
TEST(GdiDeviceContexts, InformationDcReportsLogicalPixels) {
  HDC ic = CreateICA("Display", nullptr, nullptr, nullptr);
  ASSERT_NE(ic, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 96);
  EXPECT_TRUE(DeleteDC(ic));
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.logpixels_x = 120;
  config.logpixels_y = 144;
  zp_set_display_config(&config);
  // A new DC is made after the configuration change, so the test does not depend on whether an
  // open one would follow it.
  ic = CreateICA("Display", nullptr, nullptr, nullptr);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 120);
  EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 144);
  DeleteDC(ic);
  zp_reset();
  EXPECT_EQ(CreateICA("Printer", nullptr, nullptr, nullptr), nullptr);
}

// A handle that was never issued and one already deleted must both fail cleanly, with each
// function's own failure value.
TEST(GdiDeviceContexts, MadeUpAndStaleHandlesAreRefused) {
  HDC made_up = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x12345678));
  EXPECT_EQ(SelectObject(made_up, nullptr), nullptr);
  EXPECT_FALSE(DeleteDC(made_up));
  EXPECT_FALSE(BitBlt(made_up, 0, 0, 1, 1, made_up, 0, 0, SRCCOPY));
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  // Created straight after the deletion, when reuse of the old slot is most likely, so a repeated
  // handle value would show up here.
  HDC reused = CreateCompatibleDC(nullptr);  // may take the same slot, never the same handle
  EXPECT_NE(reused, dc);
  DeleteDC(reused);
}

// DeleteDC must refuse a surface's DC and leave it alive, still reported as OBJ_DC and not as a
// memory DC.
TEST(GdiDeviceContexts, SurfaceDcIsReleasedNotDeleted) {
  TestSurface s(gdi_test::kXrgb32, 1, 1);
  EXPECT_FALSE(DeleteDC(s.dc()));
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(s.dc())), static_cast<DWORD>(OBJ_DC));
  // A zeroed description has no pixels to draw on, so no DC is made for it.
  zp::PixelMemory bad{};
  EXPECT_EQ(zp::create_surface_dc(bad), nullptr);
}

}  // namespace
