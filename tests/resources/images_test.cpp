// LoadBitmapA and LoadImageA from the fixture's resources and from files, and LoadIconA,
// LoadCursorA: the sizes, formats and pixels they give, and their failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "resources/fixtures/resource.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace {

// Loads bitmaps, icons and cursors through the Win32 calls and compares what comes back with known
// sizes, depths, colours and error codes. The tests share one fixture, whose memory DC lets a
// loaded bitmap be read pixel by pixel, and tables of cases drive the size and failure checks.
// Expected colours come from a formula rather than a stored picture, so a stretched or file-loaded
// copy can be checked against the same source. Tests delete the bitmaps they load, after their
// pixels have been read.
const std::string kFixtures = ZORUVU_SOURCE_DIR "/tests/resources/fixtures/";

// The fixture's 8-bit bitmap: colour index i is RGB(40 i, 255 - 40 i, 20 i), and the pixel
// at (x, y) has index x + y.
COLORREF hero_colour(int x, int y) {
  // The 4 by 3 bitmap reaches its largest index at (3, 2): 5, which is RGB(200, 55, 100), so no
  // channel leaves the range of a byte.
  const int i = x + y;
  return RGB(40 * i, 255 - 40 * i, 20 * i);
}

class LoadImages : public ::testing::Test {
 protected:
  // The reset comes before the DC is made, and TearDown undoes the two in the opposite order.
  void SetUp() override {
    zp_reset();
    dc_ = CreateCompatibleDC(nullptr);
  }
  void TearDown() override {
    DeleteDC(dc_);
    zp_reset();
  }
  // GetObjectA returns the number of bytes it filled in. On failure the expectation is recorded
  // and the zeroed struct is returned, so the caller's own checks fail too.
  BITMAP object_of(HANDLE bitmap) {
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    return bm;
  }
  // The old bitmap goes back before returning, because a bitmap can be in one DC at a time and
  // must not be deleted while still selected.
  COLORREF pixel(HANDLE bitmap, int x, int y) {
    HGDIOBJ old = SelectObject(dc_, bitmap);
    const COLORREF colour = GetPixel(dc_, x, y);
    SelectObject(dc_, old);
    return colour;
  }
  HDC dc_ = nullptr;
};

// cx and cy are the size asked for, where 0 keeps that side of the resource; width, height and
// bits are what GetObjectA must then report.
struct BitmapCase {
  const char* what;
  LPCSTR name;
  int cx, cy;
  UINT flags;
  LONG width, height;
  WORD bits;  // 0: the display's
};

TEST_F(LoadImages, BitmapsAtTheirSizeOrStretched) {
  const BitmapCase cases[] = {
      {"display bitmap by number", MAKEINTRESOURCEA(IDB_HERO), 0, 0, 0, 4, 3, 32},
      {"DIB section keeps 8 bits", MAKEINTRESOURCEA(IDB_HERO), 0, 0, LR_CREATEDIBSECTION, 4, 3, 8},
      {"stretched to twice the size", MAKEINTRESOURCEA(IDB_HERO), 8, 6, LR_CREATEDIBSECTION, 8, 6, 8},
      {"one side given", MAKEINTRESOURCEA(IDB_HERO), 2, 0, 0, 2, 3, 32},
      {"default size changes no bitmap", MAKEINTRESOURCEA(IDB_HERO), 0, 0, LR_DEFAULTSIZE, 4, 3, 32},
      {"by name, top-down 24 bits", "backdrop", 0, 0, LR_CREATEDIBSECTION, 2, 2, 24},
      {"monochrome", MAKEINTRESOURCEA(IDB_HERO), 0, 0, LR_MONOCHROME, 4, 3, 1},
  };
  for (const BitmapCase& c : cases) {
    HANDLE bitmap = LoadImageA(GetModuleHandleA(nullptr), c.name, IMAGE_BITMAP, c.cx, c.cy, c.flags);
    ASSERT_NE(bitmap, nullptr) << c.what << ", error " << GetLastError();
    const BITMAP bm = object_of(bitmap);
    EXPECT_EQ(bm.bmWidth, c.width) << c.what;
    EXPECT_EQ(bm.bmHeight, c.height) << c.what;
    EXPECT_EQ(bm.bmBitsPixel, c.bits) << c.what;
    // bmBits points at the pixels of a DIB section and is null for a display bitmap, so it tells
    // which of the two kinds was made.
    EXPECT_EQ(bm.bmBits != nullptr, (c.flags & LR_CREATEDIBSECTION) != 0) << c.what;
    DeleteObject(bitmap);
  }
}

TEST_F(LoadImages, PixelsAreTheBitmapsAndStretchingSamplesTheNearest) {
  HANDLE plain = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_HERO));
  // The null instance must reach the program's own resources here, as the module handle does
  // above.
  HANDLE section = LoadImageA(nullptr, MAKEINTRESOURCEA(IDB_HERO), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  HANDLE doubled = LoadImageA(nullptr, MAKEINTRESOURCEA(IDB_HERO), IMAGE_BITMAP, 8, 6, 0);
  ASSERT_TRUE(plain && section && doubled);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(pixel(plain, x, y), hero_colour(x, y)) << x << "," << y;
      EXPECT_EQ(pixel(section, x, y), hero_colour(x, y)) << x << "," << y;
    }
  // Halving the coordinates names the source pixel: (5, 3) samples (2, 1), index 3, which is
  // RGB(120, 135, 60). A filter that blended neighbours would fail.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixel(doubled, x, y), hero_colour(x / 2, y / 2)) << x << "," << y;
  // The size table asks for this resource in lower case, so the two tests together show that case
  // does not matter.
  HANDLE tile = LoadBitmapA(GetModuleHandleA(nullptr), "BACKDROP");
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(pixel(tile, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(pixel(tile, 1, 0), RGB(0, 255, 0));
  EXPECT_EQ(pixel(tile, 0, 1), RGB(0, 0, 255));
  for (HANDLE h : {plain, section, doubled, tile}) DeleteObject(h);
}

// A bitmap compatible with the display has the display's depth: the desktop's, or the
// exclusive mode's.
TEST_F(LoadImages, DisplayBitmapTakesTheDesktopsDepth) {
  ZpDisplayConfig config;
  // The current settings are read first so that the depth is the one field that changes.
  zp_get_display_config(&config);
  config.desktop_depth = 16;
  zp_set_display_config(&config);
  HANDLE bitmap = LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDB_TILE));
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(object_of(bitmap).bmBitsPixel, 16);
  // White has its channels at their maximum, so it can survive the bits lost in a 16-bit pixel.
  EXPECT_EQ(pixel(bitmap, 1, 1), RGB(255, 255, 255));
  DeleteObject(bitmap);
}

TEST_F(LoadImages, BitmapFromAFile) {
  HANDLE bitmap = LoadImageA(nullptr, (kFixtures + "art/hero8.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                             LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  ASSERT_NE(bitmap, nullptr) << GetLastError();
  DIBSECTION section{};
  // A full DIBSECTION is returned for a DIB section alone, so the size check also proves what kind
  // of bitmap came back.
  ASSERT_EQ(GetObjectA(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
  EXPECT_EQ(section.dsBmih.biBitCount, 8);
  EXPECT_EQ(section.dsBm.bmWidth, 4);
  // The bottom right corner has index 5; the top right has 3, so rows read upside down would show.
  EXPECT_EQ(pixel(bitmap, 3, 2), hero_colour(3, 2));
  DeleteObject(bitmap);
}

// name owns its text because several cases build a path at run time, so it cannot hold a
// MAKEINTRESOURCEA number.
struct FailureCase {
  const char* what;
  HINSTANCE instance;
  std::string name;
  UINT type;
  UINT flags;
  DWORD error;
};

TEST_F(LoadImages, FailuresSayWhy) {
  const std::string not_a_bitmap = kFixtures + "data/level1.dat";
  const FailureCase cases[] = {
      {"missing file", nullptr, kFixtures + "art/nothing.bmp", IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_FILE_NOT_FOUND},
      {"a file that is no bitmap", nullptr, not_a_bitmap, IMAGE_BITMAP, LR_LOADFROMFILE, ERROR_INVALID_DATA},
      {"a bitmap file asked for as an icon", nullptr, kFixtures + "art/hero8.bmp", IMAGE_ICON,
       LR_LOADFROMFILE, ERROR_INVALID_DATA},
      {"missing resource", GetModuleHandleA(nullptr), "NOBODY", IMAGE_BITMAP, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
      {"data that are no bitmap", GetModuleHandleA(nullptr), "LAYOUT", 99, 0, ERROR_INVALID_PARAMETER},
  };
  for (const FailureCase& c : cases) {
    // Clearing the code keeps one case's error from satisfying the next.
    SetLastError(0);
    EXPECT_EQ(LoadImageA(c.instance, c.name.c_str(), c.type, 0, 0, c.flags), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(32754)), nullptr) << "no system bitmaps";
}

TEST_F(LoadImages, IconsAndCursorsByTheirGroup) {
  const HINSTANCE program = GetModuleHandleA(nullptr);
  HICON big = LoadIconA(program, MAKEINTRESOURCEA(IDI_GAME));
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(LoadIconA(program, MAKEINTRESOURCEA(IDI_GAME)), big) << "LoadIconA shares its icons";
  EXPECT_TRUE(DestroyIcon(big));
  HANDLE small = LoadImageA(program, MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON, 16, 16, 0);
  ASSERT_NE(small, nullptr);
  // Without LR_SHARED a second load gives a separate icon. The first is still alive during the
  // comparison, so its handle value cannot have been reused.
  EXPECT_NE(small, LoadImageA(program, MAKEINTRESOURCEA(IDI_GAME), IMAGE_ICON, 16, 16, 0));
  EXPECT_TRUE(DestroyIcon(static_cast<HICON>(small)));
  EXPECT_FALSE(DestroyIcon(static_cast<HICON>(small))) << "destroyed once";
  HCURSOR pointer = LoadCursorA(program, "Pointer");
  EXPECT_NE(pointer, nullptr);
  HANDLE from_file = LoadImageA(nullptr, (kFixtures + "art/pointer.cur").c_str(), IMAGE_CURSOR, 0, 0,
                                LR_LOADFROMFILE);
  EXPECT_NE(from_file, nullptr);
  EXPECT_TRUE(DestroyCursor(static_cast<HCURSOR>(from_file)));
  // The system's own, by a null instance; an unknown system id finds nothing.
  EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
  EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
  EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(5)), nullptr);
  // A non-null instance searches that module alone, so a system id is not found through it.
  EXPECT_EQ(LoadIconA(program, IDI_APPLICATION), nullptr) << "the program has no such icon";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

}  // namespace
