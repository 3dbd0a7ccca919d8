// GDI on real windows, read from the X server's screen: what a window DC draws is on the
// screen once the DC is released, over a windowed DirectDraw display and on a window with
// no DirectDraw at all, whose class brush paints it when it is first shown. And the mouse:
// the capture sends it to the capturing window, ClipCursor keeps it in its rectangle.
#include <gtest/gtest.h>

#include "host_windows/host_window_fixture.h"

namespace zoruvu_test {
namespace {

int pixels_not(const WindowPixels& shown, uint32_t colour, const RECT& area) {
  int others = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) others += (shown.at(x, y) & 0xFFFFFF) != colour;
  return others;
}

TEST_F(HostWindowTest, AWindowDcDrawsOnTheScreenOverAWindowedDisplay) {
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    HWND window = show_windowed_pattern(100, 50, 64, 48, scale);
    HDC dc = GetDC(window);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HRGN square = CreateRectRgn(8, 4, 24, 20);
    ASSERT_TRUE(FillRgn(dc, square, red));
    ReleaseDC(window, dc);
    const WindowPixels shown = read_shown(window);
    ASSERT_EQ(shown.width, 64 * scale);
    EXPECT_EQ(pixels_not(shown, 0xFF0000, RECT{8 * scale, 4 * scale, 24 * scale, 20 * scale}), 0);
    // Around it, the display as presented.
    EXPECT_EQ(shown.at(40 * scale, 30 * scale) & 0xFFFFFF, pure_colour(pattern_index(40, 30)));
    DeleteObject(square);
    DeleteObject(red);
    vek_DxDrawCleanup();
    DestroyWindow(window);
    window_ = nullptr;
  }
}

// A window of the era that draws with GDI alone: its class brush erases it when it is first
// shown (the program's first WM_PAINT), and BeginPaint's DC draws on it.
TEST_F(HostWindowTest, AGdiWindowIsPaintedOnTheScreen) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = MessageRecorder::procedure;
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = "zp gdi window";
  RegisterClassA(&window_class);
  MessageRecorder::clear();
  MessageRecorder::answer() = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetPixel(dc, 3, 3, RGB(0, 0, 255));
    EndPaint(window, &paint);
    return 0;
  };
  HWND window = CreateWindowExA(0, "zp gdi window", "gdi", WS_POPUP | WS_VISIBLE, 30, 40, 32, 24,
                                nullptr, nullptr, nullptr, nullptr);
  window_ = window;
  ASSERT_TRUE(settle_screen(window, 32, 24));
  serve_messages();
  ASSERT_EQ(MessageRecorder::of_kinds({WM_ERASEBKGND}).size(), 1u);
  const WindowPixels shown = read_shown(window);
  ASSERT_EQ(shown.width, 32);
  EXPECT_EQ(shown.at(3, 3) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(shown.at(20, 10) & 0xFFFFFF, 0xC0C0C0u) << "the class brush";
  MessageRecorder::answer() = nullptr;
}

TEST_F(HostWindowTest, TheCaptureAndTheClipRectangle) {
  HWND left = make_real_window(0, 0, 64, 48);
  HWND right = MessageRecorder::make(WS_POPUP | WS_VISIBLE, 200, 0, 64, 48);
  ASSERT_NE(sdl_window_of(right), nullptr);
  ASSERT_TRUE(settle_screen(left, 64, 48));
  ASSERT_TRUE(settle_screen(right, 64, 48));
  serve_messages();
  // Presented windows map the pointer through what they show.
  ASSERT_EQ(vek_ModeNormal(left, 64, 48, FALSE), 0);
  ASSERT_EQ(vek_Flip(), DD_OK);

  SetCapture(right);
  push_mouse_motion(left, 10, 12);
  const MSG captured = take_first(WM_MOUSEMOVE);
  EXPECT_EQ(captured.hwnd, right);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(captured.lParam)), 10 - 200) << "the captor's coordinates";
  EXPECT_EQ(static_cast<SHORT>(HIWORD(captured.lParam)), 12);
  ReleaseCapture();
  push_mouse_motion(left, 10, 12);
  EXPECT_EQ(take_first(WM_MOUSEMOVE).hwnd, left);

  const RECT box{5, 6, 20, 21};
  ClipCursor(&box);
  push_mouse_motion(left, 40, 2);
  const MSG clipped = take_first(WM_MOUSEMOVE);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(clipped.lParam)), 19);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(clipped.lParam)), 6);
  POINT cursor;
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, 19);
  EXPECT_EQ(cursor.y, 6);
  ClipCursor(nullptr);
  DestroyWindow(right);
}

}  // namespace
}  // namespace zoruvu_test
