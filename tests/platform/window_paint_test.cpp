// Painting as Win32 documents it: update regions (InvalidateRect and InvalidateRgn, a null
// rectangle for the whole client area, ValidateRect, GetUpdateRect, GetUpdateRgn), BeginPaint
// and EndPaint with WM_ERASEBKGND and the class brush, UpdateWindow sending WM_PAINT at once,
// RedrawWindow's flags, WM_PAINT made for shown windows only, and resizing by class style.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/message_recorder.h"
#include "support/rects.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/windows.h"

namespace zoruvu_test {
namespace {

// Checks how a window's update region grows and shrinks, and how it turns into WM_ERASEBKGND and
// WM_PAINT. PaintTest gives each test a visible popup with an empty region and a cleared recorder,
// so what a test finds comes from its own calls. The rows of kRegions run as separate tests
// through UpdateRegion; the other tests loop over tables or follow one sequence, creating more
// windows where the class matters. Sent messages are read from MessageRecorder, whose answer hook
// can reply in place of the default handling. The popups have no border, so these sizes are those
// of the client area too.
constexpr int kWidth = 100;
constexpr int kHeight = 80;

class PaintTest : public RecordedWindowsTest {
 protected:
  void SetUp() override {
    RecordedWindowsTest::SetUp();
    window_ = make(WS_POPUP | WS_VISIBLE, 20, 10, kWidth, kHeight);
    ASSERT_NE(window_, nullptr);
    // Showing a window makes its whole client area invalid; without this every row would start
    // from a full region instead of an empty one.
    ASSERT_TRUE(ValidateRect(window_, nullptr));
    MessageRecorder::clear();
  }
  // The box starts at -1 so that a call which writes nothing cannot pass for the all-zero
  // rectangle of an empty region. FALSE asks for no erasing, so reading the region sends no
  // WM_ERASEBKGND.
  RECT update_rect(HWND window, BOOL* any = nullptr) {
    RECT box{-1, -1, -1, -1};
    const BOOL result = GetUpdateRect(window, &box, FALSE);
    if (any) *any = result;
    return box;
  }
  // Counts the WM_PAINT messages that reached a window procedure since the last clear; one that is
  // only waiting in the queue is not counted.
  int paints_sent() { return static_cast<int>(MessageRecorder::of_kinds({WM_PAINT}).size()); }
  HWND window_ = nullptr;
};

struct RegionCase {
  const char* name;
  std::function<void(HWND)> act;
  RECT expected;  // the update region's bounds; all zero for none
  // The region type GetUpdateRgn returns. It tells apart what the bounds cannot, such as one
  // rectangle and two small ones at opposite corners.
  int complexity;
};

// Two squares that do not touch, so their union is a COMPLEXREGION with the bounds (5, 5)-(40,
// 40). The caller owns the returned region and must delete it.
HRGN two_squares() {
  HRGN region = CreateRectRgn(5, 5, 15, 15);
  HRGN other = CreateRectRgn(30, 30, 40, 40);
  CombineRgn(region, region, other, RGN_OR);
  DeleteObject(other);
  return region;
}

const RegionCase kRegions[] = {
    {"a null rectangle is the whole client area", [](HWND w) { InvalidateRect(w, nullptr, FALSE); },
     {0, 0, kWidth, kHeight}, SIMPLEREGION},
    {"rectangles add up",
     [](HWND w) {
       // The bounds run from the smallest left and top to the largest right and bottom, (10,
       // 10)-(60, 50). The two erase flags differ to show that they do not change the region.
       const RECT a{10, 10, 20, 20}, b{50, 40, 60, 50};
       InvalidateRect(w, &a, FALSE);
       InvalidateRect(w, &b, TRUE);
     },
     {10, 10, 60, 50}, COMPLEXREGION},
    {"a rectangle is cut to the client area",
     [](HWND w) {
       // What remains is (0, 0)-(5, 5) and (90, 70)-(100, 80). Their bounds happen to be the whole
       // client area, so only COMPLEXREGION shows that the middle is still valid.
       const RECT r{-10, -10, 5, 5}, s{90, 70, 200, 200};
       InvalidateRect(w, &r, FALSE);
       InvalidateRect(w, &s, FALSE);
     },
     {0, 0, kWidth, kHeight}, COMPLEXREGION},
    {"a rectangle outside the client area adds nothing",
     [](HWND w) {
       const RECT r{200, 200, 300, 300};
       InvalidateRect(w, &r, FALSE);
     },
     {0, 0, 0, 0}, NULLREGION},
    {"validating part of it leaves the rest",
     [](HWND w) {
       InvalidateRect(w, nullptr, FALSE);
       // Taking the full width off the top leaves a single rectangle, rows 40 to 79, hence
       // SIMPLEREGION.
       const RECT top{0, 0, kWidth, 40};
       ValidateRect(w, &top);
     },
     {0, 40, kWidth, kHeight}, SIMPLEREGION},
    {"validating with a null rectangle empties it",
     [](HWND w) {
       const RECT r{10, 10, 20, 20};
       InvalidateRect(w, &r, TRUE);
       ValidateRect(w, nullptr);
     },
     {0, 0, 0, 0}, NULLREGION},
    {"a region adds itself",
     [](HWND w) {
       HRGN region = two_squares();
       InvalidateRgn(w, region, FALSE);
       // Deleted before the test looks at the window, so the update region must not depend on this
       // handle.
       DeleteObject(region);
     },
     {5, 5, 40, 40}, COMPLEXREGION},
    {"a region validates itself",
     [](HWND w) {
       InvalidateRect(w, nullptr, FALSE);
       // The client area less its top left 10 x 10 corner; validating that leaves just the corner
       // invalid.
       HRGN all_but = CreateRectRgn(0, 0, kWidth, kHeight);
       HRGN hole = CreateRectRgn(0, 0, 10, 10);
       CombineRgn(all_but, all_but, hole, RGN_DIFF);
       ValidateRgn(w, all_but);
       DeleteObject(all_but);
       DeleteObject(hole);
     },
     {0, 0, 10, 10}, SIMPLEREGION},
    {"RedrawWindow invalidates a region over a rectangle",
     [](HWND w) {
       HRGN region = CreateRectRgn(1, 2, 3, 4);
       // When a region is given too, the rectangle has no effect: the expected bounds are the
       // region's alone.
       const RECT ignored{50, 50, 60, 60};
       RedrawWindow(w, &ignored, region, RDW_INVALIDATE);
       DeleteObject(region);
     },
     {1, 2, 3, 4}, SIMPLEREGION},
    {"RedrawWindow validates",
     [](HWND w) {
       InvalidateRect(w, nullptr, TRUE);
       RedrawWindow(w, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE);
     },
     {0, 0, 0, 0}, NULLREGION},
};

class UpdateRegion : public PaintTest, public ::testing::WithParamInterface<RegionCase> {};

// Looks at the result of one row in three ways that must agree: the bounds from GetUpdateRect, the
// type and bounds from GetUpdateRgn, and whether a WM_PAINT is waiting.
TEST_P(UpdateRegion, FollowsTheCalls) {
  const RegionCase& c = GetParam();
  c.act(window_);
  BOOL any = FALSE;
  const RECT box = update_rect(window_, &any);
  EXPECT_TRUE(same_rect(box, c.expected)) << describe_rect(box);
  EXPECT_EQ(any, c.complexity != NULLREGION);
  // GetUpdateRgn fills a region that already exists, so an empty one is made first.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(window_, copy, FALSE), c.complexity);
  RECT copied;
  GetRgnBox(copy, &copied);
  EXPECT_TRUE(same_rect(copied, c.expected)) << describe_rect(copied);
  DeleteObject(copy);
  // WM_PAINT is waiting exactly while the region is not empty.
  MSG message;
  EXPECT_EQ(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE,
            c.complexity != NULLREGION);
}

// GoogleTest finds this by its name and prints the row's name in failures instead of the raw bytes
// of the struct.
void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Calls, UpdateRegion, ::testing::ValuesIn(kRegions),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so
                           // "rectangles add up" becomes rectangles_add_up. Two rows must still
                           // differ after this, because duplicate names are refused.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// A window class with a background brush, registered once.
const char* brushed_class(HBRUSH brush, const char* name) {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = MessageRecorder::procedure;
  window_class.lpszClassName = name;
  window_class.hbrBackground = brush;
  RegisterClassA(&window_class);
  // Handing the name back lets the call stand directly as the class argument of CreateWindowExA.
  return name;
}

struct EraseCase {
  const char* name;
  bool erase;            // InvalidateRect's bErase
  bool class_brush;      // the class has a background brush
  bool answers_erase;    // the procedure answers WM_ERASEBKGND with 1 itself
  bool erase_sent;
  // What PAINTSTRUCT must say: TRUE means the background was to be erased but nobody did it, so
  // the program still has to.
  BOOL f_erase;
};

const EraseCase kErases[] = {
    {"erased by the class brush", true, true, false, true, FALSE},
    {"without a brush the program must erase", true, false, false, true, TRUE},
    {"the procedure erases itself", true, false, true, true, FALSE},
    {"not to be erased", false, true, false, false, FALSE},
};

// Each row invalidates one part of a fresh window and follows it through BeginPaint: the paint
// rectangle, the erase message and its answer, then an empty region with no WM_PAINT left.
TEST_F(PaintTest, BeginPaintErasesByTheClassAndTakesTheRegion) {
  const char* with_brush = brushed_class(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), "zp paint brushed");
  for (const EraseCase& c : kErases) {
    SCOPED_TRACE(c.name);
    HWND window = CreateWindowExA(0, c.class_brush ? with_brush : MessageRecorder::class_name(),
                                  "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                                  nullptr, nullptr, nullptr);
    made_.push_back(window);
    // The new window is invalid all over; this makes rcPaint the part invalidated below and
    // nothing more.
    ValidateRect(window, nullptr);
    MessageRecorder::clear();
    // Returning nullopt leaves the message to the default handling, which erases if the class has
    // a brush. Only the row that erases for itself answers 1, and that alone turns fErase to FALSE
    // without a brush.
    MessageRecorder::answer() = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_ERASEBKGND && c.answers_erase) return 1;
      return std::nullopt;
    };
    const RECT part{10, 20, 30, 40};
    InvalidateRect(window, &part, c.erase ? TRUE : FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_TRUE(same_rect(paint.rcPaint, part)) << describe_rect(paint.rcPaint);
    EXPECT_EQ(paint.fErase, c.f_erase);
    const std::vector<Sent> erased = MessageRecorder::of_kinds({WM_ERASEBKGND});
    EXPECT_EQ(erased.size(), c.erase_sent ? 1u : 0u);
    // The erase message carries the same device context that BeginPaint returns.
    if (!erased.empty()) EXPECT_EQ(erased[0].wparam, reinterpret_cast<WPARAM>(dc));
    BOOL any = TRUE;
    update_rect(window, &any);
    EXPECT_FALSE(any) << "BeginPaint validates";
    EXPECT_TRUE(EndPaint(window, &paint));
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, window, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    // The hook is taken off so that it does not answer messages while the next row's window is
    // created.
    MessageRecorder::answer() = nullptr;
  }
}

// The class brush fills the area being painted, and only that: a COLOR_* + 1 brush and a
// brush of the program's own.
TEST_F(PaintTest, TheDefaultEraseFillsTheUpdateRegionWithTheClassBrush) {
  struct Case {
    const char* name;
    HBRUSH brush;
    // A COLORREF has red in its low byte, so 0x0000FF is red, not blue.
    COLORREF colour;
  };
  const Case cases[] = {
      {"COLOR_WINDOW + 1", reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), GetSysColor(COLOR_WINDOW)},
      {"COLOR_BTNFACE + 1", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), 0xC0C0C0},
      {"a solid brush", CreateSolidBrush(0x0000FF), 0x0000FF},
  };
  // One class name for each brush, since registering a name again would fail and leave the first
  // brush in use.
  const char* names[] = {"zp paint colour 1", "zp paint colour 2", "zp paint colour 3"};
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    HWND window = CreateWindowExA(0, brushed_class(c.brush, names[i]), "", WS_POPUP | WS_VISIBLE,
                                  200, 100, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(window);
    ValidateRect(window, nullptr);
    HDC dc = GetDC(window);
    // Two marks of a colour none of the brushes has: (5, 5) lies in the corner that is invalidated
    // and must be painted over, (50, 50) lies outside and must stay.
    SetPixel(dc, 5, 5, 0x123456);
    SetPixel(dc, 50, 50, 0x123456);
    ReleaseDC(window, dc);
    const RECT corner{0, 0, 10, 10};
    InvalidateRect(window, &corner, TRUE);
    UpdateWindow(window);  // DefWindowProcA: BeginPaint, WM_ERASEBKGND, EndPaint
    dc = GetDC(window);
    EXPECT_EQ(GetPixel(dc, 5, 5), c.colour);
    EXPECT_EQ(GetPixel(dc, 50, 50), 0x123456u) << "outside the update region";
    ReleaseDC(window, dc);
  }
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
  EXPECT_NE(GetSysColorBrush(COLOR_BTNFACE), nullptr);
  EXPECT_EQ(GetSysColorBrush(-1), nullptr);
}

// The first call finds nothing invalid and sends nothing. The second sends one WM_PAINT, whose
// handling validates the window, so none is left in the queue and the third call sends nothing
// again.
TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnlyWhenSomethingIsInvalid) {
  EXPECT_TRUE(UpdateWindow(window_));
  EXPECT_EQ(paints_sent(), 0);
  InvalidateRect(window_, nullptr, FALSE);
  EXPECT_TRUE(UpdateWindow(window_));
  EXPECT_EQ(paints_sent(), 1);  // sent, not queued
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_TRUE(UpdateWindow(window_));
  EXPECT_EQ(paints_sent(), 1);
  EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x4242)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(PaintTest, RedrawWindowFlags) {
  struct Case {
    const char* name;
    UINT flags;
    // How many WM_ERASEBKGND and WM_PAINT messages reach the procedure before RedrawWindow
    // returns. With RDW_ERASENOW only the erase comes at once and the paint still waits.
    int erases_now, paints_now;
    bool paint_waits;  // a WM_PAINT is queued after the call
  };
  const Case cases[] = {
      {"invalidate", RDW_INVALIDATE | RDW_ERASE, 0, 0, true},
      {"erase now", RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, 1, 0, true},
      {"update now", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, 1, 1, false},
      {"an internal paint", RDW_INTERNALPAINT, 0, 0, true},
      {"an internal paint now", RDW_INTERNALPAINT | RDW_UPDATENOW, 0, 1, false},
      {"an internal paint called off", RDW_INTERNALPAINT | RDW_NOINTERNALPAINT, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValidateRect(window_, nullptr);
    // An internal paint is kept apart from the update region, so ValidateRect does not remove it.
    // Without this call, the one left waiting by a row would show up in the next.
    RedrawWindow(window_, nullptr, nullptr, RDW_NOINTERNALPAINT);
    MessageRecorder::clear();
    EXPECT_TRUE(RedrawWindow(window_, nullptr, nullptr, c.flags));
    EXPECT_EQ(static_cast<int>(MessageRecorder::of_kinds({WM_ERASEBKGND}).size()), c.erases_now);
    EXPECT_EQ(paints_sent(), c.paints_now);
    MSG message;
    EXPECT_EQ(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_NOREMOVE) != FALSE, c.paint_waits);
  }
  // An internal paint comes once, though nothing is invalid.
  ValidateRect(window_, nullptr);
  // With an empty region, taking the message out is enough to end it, so the second PeekMessageA
  // finds nothing.
  RedrawWindow(window_, nullptr, nullptr, RDW_INTERNALPAINT);
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE));
  EXPECT_FALSE(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(PaintTest, ChildrenTakePartWithAllChildren) {
  // The child covers (10, 20)-(40, 50) of the parent. The part invalidated below reaches (25, 35),
  // so they share (10, 20)-(25, 35), which is (0, 0)-(15, 15) once the child's origin is taken
  // off.
  HWND child = make(WS_CHILD | WS_VISIBLE, 10, 20, 30, 30, window_);
  ValidateRect(child, nullptr);
  const RECT part{0, 0, 25, 35};  // the parent's coordinates: the child's (0,0)-(15,15)
  RedrawWindow(window_, &part, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
  RedrawWindow(window_, &part, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  RECT box;
  ASSERT_TRUE(GetUpdateRect(child, &box, FALSE));
  EXPECT_TRUE(same_rect(box, RECT{0, 0, 15, 15})) << describe_rect(box);
}

TEST_F(PaintTest, HiddenWindowsGetNoPaintAndShownOnesAllOfIt) {
  ShowWindow(window_, SW_HIDE);
  InvalidateRect(window_, nullptr, TRUE);
  MSG message;
  EXPECT_FALSE(PeekMessageA(&message, window_, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // A timeout of 0 only asks. With no handles in the list, WAIT_OBJECT_0 means that a paint is
  // waiting and WAIT_TIMEOUT that none is.
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_PAINT), static_cast<DWORD>(WAIT_TIMEOUT));
  // Empties the region before the window is shown, so the full region found afterwards must come
  // from showing it.
  ValidateRect(window_, nullptr);
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_PAINT), WAIT_OBJECT_0);
  RECT box;
  ASSERT_TRUE(GetUpdateRect(window_, &box, FALSE));
  EXPECT_TRUE(same_rect(box, RECT{0, 0, kWidth, kHeight})) << describe_rect(box);
  PAINTSTRUCT paint;
  BeginPaint(window_, &paint);
  EndPaint(window_, &paint);
  // Showing the window asked for the background to be erased as well, so BeginPaint sends the
  // message once.
  EXPECT_EQ(MessageRecorder::of_kinds({WM_ERASEBKGND}).size(), 1u);
}

TEST_F(PaintTest, ANewSizeInvalidatesByTheClassStyle) {
  WNDCLASSA redrawn{};
  redrawn.style = CS_HREDRAW | CS_VREDRAW;
  redrawn.lpfnWndProc = MessageRecorder::procedure;
  redrawn.lpszClassName = "zp paint redrawn";
  RegisterClassA(&redrawn);
  struct Case {
    const char* name;
    const char* class_name;
    // The same in both rows: the new strips, 20 wide on the right and 10 high at the bottom,
    // already span (0, 0)-(120, 90). The points tested below tell the two apart.
    RECT after;  // the update region's bounds after 100x80 became 120x90
  };
  const Case cases[] = {{"CS_HREDRAW | CS_VREDRAW: all of it", "zp paint redrawn", {0, 0, 120, 90}},
                        {"otherwise only what is new", MessageRecorder::class_name(), {0, 0, 120, 90}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND window = CreateWindowExA(0, c.class_name, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                  kHeight, nullptr, nullptr, nullptr, nullptr);
    made_.push_back(window);
    ValidateRect(window, nullptr);
    MoveWindow(window, 0, 0, 120, 90, TRUE);
    RECT box;
    ASSERT_TRUE(GetUpdateRect(window, &box, FALSE));
    EXPECT_TRUE(same_rect(box, c.after)) << describe_rect(box);
    // (50, 40) lies in the old 100 x 80 area and is invalid only with the redraw styles; (110, 85)
    // lies in the new corner and is invalid in both rows.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(window, region, FALSE);
    // Only the new strips: the old client area is not in the region.
    EXPECT_EQ(PtInRegion(region, 50, 40) != FALSE, c.class_name != MessageRecorder::class_name());
    EXPECT_TRUE(PtInRegion(region, 110, 85));
    DeleteObject(region);
  }
}

}  // namespace
}  // namespace zoruvu_test
