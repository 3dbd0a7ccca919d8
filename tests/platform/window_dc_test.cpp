// Window DCs: GetDC, GetWindowDC, BeginPaint and ReleaseDC draw on the screen where the
// window's client area is, in client coordinates: the primary surface's pixels when there
// is one (the buffer GDI draws on, for a flipping chain), the desktop screen otherwise; and
// what they drew is presented to the window when they are released.
#include <gtest/gtest.h>

#include "platform/ddraw_test_support.h"

namespace ddraw_test {
namespace {

class WindowDcTest : public DdrawTest {
 protected:
  // What the primary surface holds at screen position (x, y), as a COLORREF (32-bit
  // desktop: 0x00RRGGBB in memory).
  COLORREF primary_colour(IDirectDrawSurface* primary, LONG x, LONG y) {
    Pixels pixels(primary);
    EXPECT_TRUE(pixels.ok());
    const uint32_t value = pixels.get(x, y);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  }
};

TEST_F(WindowDcTest, AWindowDcDrawsOnThePrimaryUnderTheClientArea) {
  normal_mode();
  IDirectDrawSurface* screen = primary();
  ASSERT_NE(screen, nullptr);
  struct Case {
    const char* name;
    HDC (*get)(HWND);
  };
  const Case cases[] = {{"GetDC", GetDC}, {"GetWindowDC", GetWindowDC}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HDC dc = c.get(window_);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(SetPixel(dc, 3, 4, RGB(200, 100, 50)), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dc, 640, 0), CLR_INVALID) << "right of the client area";
    EXPECT_EQ(ReleaseDC(window_, dc), 1);
    // The window is at (100, 50): its (3, 4) is the screen's (103, 54).
    EXPECT_EQ(primary_colour(screen, 103, 54), RGB(200, 100, 50));
  }
  // What DirectDraw puts on the primary is what the window DC reads.
  DDBLTFX fx{};
  fx.dwSize = sizeof fx;
  fx.dwFillColor = 0x00102030;
  RECT under{110, 60, 120, 70};
  ASSERT_EQ(screen->Blt(&under, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
  HDC dc = GetDC(window_);
  EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0x10, 0x20, 0x30));
  ReleaseDC(window_, dc);
  EXPECT_EQ(ReleaseDC(window_, reinterpret_cast<HDC>(0x1234)), 0);
}

TEST_F(WindowDcTest, ReleasingTheDcShowsWhatItDrew) {
  normal_mode();
  IDirectDrawSurface* screen = primary();
  ASSERT_NE(screen, nullptr);
  const long before = zp_presented_frames(window_);
  HDC dc = GetDC(window_);
  SetPixel(dc, 1, 1, RGB(255, 255, 255));
  EXPECT_EQ(zp_presented_frames(window_), before);
  ReleaseDC(window_, dc);
  EXPECT_EQ(zp_presented_frames(window_), before + 1);
  // A DC still held when the program goes back to its queue is shown then.
  dc = GetDC(window_);
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  EXPECT_EQ(zp_presented_frames(window_), before + 2);
  ReleaseDC(window_, dc);
}

// Without a primary surface the window draws on the desktop's own screen; the screen DC
// (GetDC(NULL)) sees it at the window's place.
TEST_F(WindowDcTest, WithoutAPrimaryTheDesktopScreen) {
  HDC dc = GetDC(window_);
  ASSERT_NE(dc, nullptr);
  SetPixel(dc, 7, 2, RGB(9, 99, 199));
  ReleaseDC(window_, dc);
  HDC whole = GetDC(nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(GetPixel(whole, 107, 52), RGB(9, 99, 199));
  EXPECT_EQ(GetDeviceCaps(whole, HORZRES), static_cast<int>(config().desktop_width));
  ReleaseDC(nullptr, whole);
}

// A flipping chain: GDI draws on the buffer the front had at creation. After a flip that
// buffer is behind; FlipToGDISurface brings it to the front.
TEST_F(WindowDcTest, AFlippingChainIsDrawnOnItsGdiBuffer) {
  exclusive_mode(320, 240, 32);
  IDirectDrawSurface* back = nullptr;
  IDirectDrawSurface* front = flip_chain(1, &back);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // In exclusive mode the window covers the screen: client and screen coordinates agree.
  HDC dc = GetDC(window_);
  SetPixel(dc, 5, 5, RGB(255, 0, 0));
  ReleaseDC(window_, dc);
  EXPECT_EQ(primary_colour(front, 5, 5), 0u) << "the GDI buffer is behind now";
  ASSERT_EQ(dd_->FlipToGDISurface(), DD_OK);
  EXPECT_EQ(primary_colour(front, 5, 5), RGB(255, 0, 0));
}

// A DC held while its primary surface goes draws nowhere from then on.
TEST_F(WindowDcTest, ADcOutlivingItsPrimaryDrawsNowhere) {
  normal_mode();
  IDirectDrawSurface* screen = primary();
  ASSERT_NE(screen, nullptr);
  HDC dc = GetDC(window_);
  release_surfaces();
  EXPECT_EQ(SetPixel(dc, 1, 1, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_EQ(ReleaseDC(window_, dc), 1);
}

// A client area that begins above or left of the screen has no pixels to draw on there;
// one partly right of or below the screen draws on the part that is on it.
TEST_F(WindowDcTest, TheScreenCutsTheDc) {
  const ZpDisplayConfig desktop = config();
  struct Case {
    const char* name;
    int x, y;
    POINT inside, outside;  // client coordinates that can and cannot be drawn
  };
  const Case cases[] = {
      {"left of the screen", -10, 0, {-1, -1}, {15, 5}},
      {"right edge", static_cast<int>(desktop.desktop_width) - 20, 0, {19, 5}, {20, 5}},
      {"bottom edge", 0, static_cast<int>(desktop.desktop_height) - 8, {5, 7}, {5, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveWindow(window_, c.x, c.y, 64, 64, FALSE);
    HDC dc = GetDC(window_);
    ASSERT_NE(dc, nullptr);
    if (c.inside.x >= 0) EXPECT_NE(SetPixel(dc, c.inside.x, c.inside.y, RGB(1, 1, 1)), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, c.outside.x, c.outside.y, RGB(1, 1, 1)), CLR_INVALID);
    ReleaseDC(window_, dc);
  }
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x4242)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace ddraw_test
