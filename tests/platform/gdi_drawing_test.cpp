// Shapes, lines, fills and stretched copies on surface DCs of every format, against the
// rules Win32 documents (right and bottom edges left out, the end point of a line left
// out, NULL_PEN shapes a pixel smaller); stock objects, pens and brushes; and GDI colours
// on 8-bit surfaces without a palette of their own, matched against the primary's.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "colour_letters.h"
#include "ddraw_test_support.h"

namespace {

using ddraw_test::DdrawTest;
using ddraw_test::Format;
using ddraw_test::Pixels;

using namespace colour_letters;

// One surface per format, in system memory, with its DC held from SetUp to TearDown, so a test
// draws and reads back through the same DC. Tests share one DC across their cases, so anything
// selected or set in a case lasts until it is put back.
class DrawingTest : public DdrawTest, public ::testing::WithParamInterface<Format> {
 protected:
  void SetUp() override {
    DdrawTest::SetUp();
    normal_mode();
    surface_ = offscreen(kWidth, kHeight, DDSCAPS_SYSTEMMEMORY, &GetParam());
    ASSERT_NE(surface_, nullptr);
    // These checks pin the surface to the format under test. If creation fell back to another
    // format, the drawing cases could still pass while exercising the wrong pixel code.
    DDSURFACEDESC desc = ddraw_test::surface_desc(0, 0);
    ASSERT_EQ(surface_->GetSurfaceDesc(&desc), DD_OK);
    ASSERT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, GetParam().bits_per_pixel);
    ASSERT_EQ(desc.ddpfPixelFormat.dwGBitMask, GetParam().green_mask);
    ASSERT_EQ(surface_->GetDC(&dc_), DD_OK);
    clear();
  }
  void TearDown() override {
    // googletest runs TearDown even when an ASSERT stops SetUp, so dc_ may still be null here. A
    // DC that was obtained goes back before the base class's teardown runs.
    if (dc_) surface_->ReleaseDC(dc_);
    DdrawTest::TearDown();
  }
  // FillRect takes its brush as an argument, so the picture can be blacked out between cases
  // whatever pen and brush the test has selected.
  void clear() {
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // The picture, rows joined by '|', as far as `width` x `height`.
  std::string picture(int width, int height) const {
    // GetPixel gives a COLORREF on each format, so one expected string serves them all. A 3 x 2
    // black area reads "...|...". The size asked for must stay within kWidth x kHeight, as
    // GetPixel returns CLR_INVALID outside the surface.
    std::string out;
    for (int y = 0; y < height; ++y) {
      if (y) out += '|';
      for (int x = 0; x < width; ++x) out += letter_of(GetPixel(dc_, x, y));
    }
    return out;
  }

  static constexpr int kWidth = 12, kHeight = 10;
  IDirectDrawSurface* surface_ = nullptr;
  HDC dc_ = nullptr;
};

struct ShapeCase {
  const char* what;
  std::function<void(HDC)> draw;
  // Also sets how much is compared: the place of the first '|' is the width and the number of '|'
  // plus one the height. A wider or taller string therefore checks more of the untouched
  // surroundings.
  const char* expected;
};

HPEN pen(int style, int width, COLORREF c) { return CreatePen(style, width, c); }

// Selects a new pen and brush, draws, deselects and deletes them.
std::function<void(HDC)> with(HGDIOBJ pen_object, HGDIOBJ brush, std::function<void(HDC)> draw) {
  // Captured by value, because the handles must outlive the call to with(). The returned function
  // can run once only, since it deletes the objects it holds.
  return [=](HDC dc) {
    HGDIOBJ old_pen = SelectObject(dc, pen_object);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    draw(dc);
    // Both old objects go back before the deletes, because DeleteObject refuses a pen or brush
    // that is still selected in a DC. Stock objects passed in come through the same path, and
    // deleting them has no effect.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen_object);
    DeleteObject(brush);
  };
}

TEST_P(DrawingTest, ShapesAndLinesAsWin32DrawsThem) {
  // The pens and brushes are created while this array is built, so they all exist before the first
  // case draws, and each case deletes its own. The last case has to stay last: the check after the
  // loop reads the position its LineTo leaves.
  const ShapeCase cases[] = {
      {"Rectangle: outline in the pen, inside in the brush, right and bottom left out",
       with(pen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue), [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); }),
       "........|.RRRRR..|.RBBBR..|.RBBBR..|.RRRRR..|........"},
      {"Rectangle with NULL_PEN: the brush a pixel narrower and shorter",
       with(GetStockObject(NULL_PEN), CreateSolidBrush(kBlue), [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); }),
       "........|.BBBB...|.BBBB...|.BBBB...|........|........"},
      {"Rectangle with NULL_BRUSH: the outline alone",
       with(pen(PS_SOLID, 0, kRed), GetStockObject(NULL_BRUSH), [](HDC dc) { Rectangle(dc, 1, 1, 6, 5); }),
       "........|.RRRRR..|.R...R..|.R...R..|.RRRRR..|........"},
      {"Rectangle with its corners given the other way round",
       with(pen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue), [](HDC dc) { Rectangle(dc, 6, 5, 1, 1); }),
       "........|.RRRRR..|.RBBBR..|.RBBBR..|.RRRRR..|........"},
      {"a pen three wide, centred on the outline",
       with(pen(PS_SOLID, 3, kRed), CreateSolidBrush(kBlue), [](HDC dc) { Rectangle(dc, 2, 2, 9, 8); }),
       "..........|.RRRRRRRRR|.RRRRRRRRR|.RRRRRRRRR|.RRRBBBRRR|.RRRBBBRRR|.RRRRRRRRR|.RRRRRRRRR|.RRRRRRRRR|.........."},
      {"PS_INSIDEFRAME two wide, inside the box",
       with(pen(PS_INSIDEFRAME, 2, kRed), CreateSolidBrush(kBlue), [](HDC dc) { Rectangle(dc, 1, 1, 7, 6); }),
       "........|.RRRRRR.|.RRRRRR.|.RRBBRR.|.RRRRRR.|.RRRRRR.|........"},
      {"the default pen and brush: black outline, white inside",
       [](HDC dc) { Rectangle(dc, 0, 0, 4, 3); },
       ".....|.WW..|.....|....."},
      {"LineTo leaves out its end point",
       with(pen(PS_SOLID, 1, kGreen), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // Columns 1 to 5 are drawn, five pixels for a distance of five, and column 6 stays black.
         MoveToEx(dc, 1, 1, nullptr);
         LineTo(dc, 6, 1);
       }),
       ".......|.GGGGG.|......."},
      {"a diagonal and a vertical line from where the last one ended",
       with(pen(PS_SOLID, 1, kGreen), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // The first line draws (0,0) to (3,3) and leaves the position at (4,4), its undrawn end.
         // The second starts there and draws rows 4 to 6, so the joint is drawn once and no gap
         // appears.
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 4, 4);
         LineTo(dc, 4, 7);
       }),
       "G.....|.G....|..G...|...G..|....G.|....G.|....G.|......"},
      {"a shallow line steps to the nearest row",
       with(pen(PS_SOLID, 1, kGreen), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // The line falls 2 rows in 5 columns, 0.4 a column. Columns 0 to 4 lie at 0, 0.4, 0.8,
         // 1.2 and 1.6, which round to rows 0, 0, 1, 1 and 2.
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 5, 2);
       }),
       "GG....|..GG..|....G.|......"},
      {"the same line drawn back",
       with(pen(PS_SOLID, 1, kGreen), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // The same rows come out for the columns both lines share, but now (5,2) is the start and
         // is drawn, while (0,0) is the end and is left out. Drawing a line back is therefore not
         // the same as drawing it forward.
         MoveToEx(dc, 5, 2, nullptr);
         LineTo(dc, 0, 0);
       }),
       ".G....|..GG..|....GG|......"},
      {"a wide pen draws its width at every point, the end point included",
       with(pen(PS_SOLID, 3, kGreen), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // The pen reaches one pixel to each side of its path, so rows 2 to 4 are filled, and
         // columns 1 to 7: one before the start at 2 and one after the end at 6.
         MoveToEx(dc, 2, 3, nullptr);
         LineTo(dc, 6, 3);
       }),
       ".........|.........|.GGGGGGG.|.GGGGGGG.|.GGGGGGG.|........."},
      {"NULL_PEN lines draw nothing",
       with(GetStockObject(NULL_PEN), GetStockObject(NULL_BRUSH), [](HDC dc) {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 5, 0);
       }),
       "......|......"},
      {"FillRect fills with the brush alone, right and bottom left out",
       with(pen(PS_SOLID, 1, kRed), GetStockObject(NULL_BRUSH), [](HDC dc) {
         // Three columns by two rows. The red pen is selected to show that FillRect draws no
         // outline, and the blue brush is never selected, so it can be deleted straight after use.
         const RECT r{1, 1, 4, 3};
         HBRUSH blue = CreateSolidBrush(kBlue);
         FillRect(dc, &r, blue);
         DeleteObject(blue);
         // Columns 5 and 6 lie within the expected picture and must stay black, which shows that a
         // NULL_BRUSH fill leaves pixels alone and does not paint them in some default colour.
         const RECT none{5, 1, 7, 3};
         FillRect(dc, &none, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
       }),
       "........|.BBB....|.BBB....|........"},
      {"FillRect takes a system colour as its COLOR_* index + 1",
       with(pen(PS_SOLID, 1, kRed), GetStockObject(NULL_BRUSH), [](HDC dc) {
         const RECT r{0, 0, 2, 1};
         // The + 1 keeps colour index 0 apart from a null handle. COLOR_WINDOW is 5, so the value
         // passed is 6, and the expected W relies on the window colour being white.
         FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
       }),
       "WW..|...."},
      {"DC_BRUSH and DC_PEN draw in the DC's colours",
       with(GetStockObject(DC_PEN), GetStockObject(DC_BRUSH), [](HDC dc) {
         SetDCPenColor(dc, kGreen);
         SetDCBrushColor(dc, kRed);
         Rectangle(dc, 0, 0, 4, 4);
         // These two colours belong to the DC and not to the stock objects, so deselecting DC_PEN
         // and DC_BRUSH would not undo them. Black and white are the values a new DC starts with.
         SetDCPenColor(dc, kBlack);
         SetDCBrushColor(dc, kWhite);
       }),
       "GGGG.|GRRG.|GRRG.|GGGG.|....."},
      {"shapes clip at the surface's edges",
       with(pen(PS_SOLID, 1, kRed), CreateSolidBrush(kBlue), [](HDC dc) {
         // The right and bottom edges fall on column 2 and row 2, while the left and top edges lie
         // off the surface. Clipping must therefore leave two blue columns and rows, and must not
         // move the outline to the surface's border.
         Rectangle(dc, -3, -3, 3, 3);
         MoveToEx(dc, -100, 4, nullptr);
         LineTo(dc, 100000, 4);
       }),
       "BBR...|BBR...|RRR...|......|RRRRRR"},
  };
  for (const ShapeCase& c : cases) {
    clear();
    c.draw(dc_);
    const std::string expected = c.expected;
    // For "WW..|...." this gives a width of 4 and, from the one '|', a height of 2.
    const int width = static_cast<int>(expected.find('|'));
    const int height = static_cast<int>(std::count(expected.begin(), expected.end(), '|')) + 1;
    EXPECT_EQ(picture(width, height), expected) << c.what;
  }
  // The clipped line ended far outside the surface, so this also shows that the position is kept
  // as given and not cut to the visible part.
  POINT at{};
  EXPECT_TRUE(GetCurrentPositionEx(dc_, &at));
  EXPECT_EQ(at.x, 100000) << "LineTo moves the current position to its end";
}

// The exact curve is not pinned. The test checks what must hold for any good ellipse: nothing
// outside the box, the same letters when mirrored across and down, and the outline touching all
// four sides.
TEST_P(DrawingTest, EllipseFitsItsBoxSymmetrically) {
  HGDIOBJ old_pen = SelectObject(dc_, CreatePen(PS_SOLID, 1, kRed));
  HGDIOBJ old_brush = SelectObject(dc_, CreateSolidBrush(kBlue));
  struct Box {
    int left, top, right, bottom;
  };
  // The sizes are 10 x 10, 11 x 6, 3 x 8 and 3 x 3, so odd and even widths and heights are
  // covered. Each box fits on the 12 x 10 surface, otherwise mirrored positions could fall outside
  // it.
  const Box boxes[] = {{0, 0, 10, 10}, {1, 2, 12, 8}, {2, 1, 5, 9}, {0, 0, 3, 3}};
  for (const Box& b : boxes) {
    clear();
    ASSERT_TRUE(Ellipse(dc_, b.left, b.top, b.right, b.bottom));
    const std::string box = std::to_string(b.left) + "," + std::to_string(b.top) + "," +
                            std::to_string(b.right) + "," + std::to_string(b.bottom);
    bool touches_left = false, touches_right = false, touches_top = false, touches_bottom = false;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const char c = letter_of(GetPixel(dc_, x, y));
        const bool inside = x >= b.left && x < b.right && y >= b.top && y < b.bottom;
        if (!inside) {
          EXPECT_EQ(c, '.') << box << " at " << x << "," << y;
          continue;
        }
        // The box holds columns left to right - 1, hence the - 1. For columns 1 to 11 (left 1,
        // right 12), column 1 pairs with 11 and column 6 with itself.
        const int mx = b.left + b.right - 1 - x, my = b.top + b.bottom - 1 - y;
        EXPECT_EQ(c, letter_of(GetPixel(dc_, mx, y))) << box << " mirrored across at " << x << "," << y;
        EXPECT_EQ(c, letter_of(GetPixel(dc_, x, my))) << box << " mirrored down at " << x << "," << y;
        if (c == 'R') {
          // Collected over the whole box, as one red pixel on a side is enough. The right and
          // bottom sides are the last column and row inside the box, not the given coordinates.
          touches_left |= x == b.left;
          touches_right |= x == b.right - 1;
          touches_top |= y == b.top;
          touches_bottom |= y == b.bottom - 1;
        }
      }
    }
    EXPECT_TRUE(touches_left && touches_right && touches_top && touches_bottom) << box;
    // Boxes three pixels wide are left out, because at that size rounding may put the outline on a
    // corner. The 10 x 10 and 11 x 6 boxes are the ones checked.
    if (b.right - b.left >= 5 && b.bottom - b.top >= 5) {
      EXPECT_EQ(letter_of(GetPixel(dc_, b.left, b.top)), '.') << box << ": corners stay out";
    }
  }
  clear();
  Ellipse(dc_, 0, 0, 10, 10);
  EXPECT_EQ(letter_of(GetPixel(dc_, 5, 5)), 'B') << "the brush fills the inside";
  EXPECT_EQ(letter_of(GetPixel(dc_, 0, 5)), 'R');
  // SelectObject returns the object it replaces, here the red pen, so the pen is out of the DC by
  // the time DeleteObject gets it. The next line does the same for the brush.
  DeleteObject(SelectObject(dc_, old_pen));
  DeleteObject(SelectObject(dc_, old_brush));
}

// A 2 x 2 source of red, green / blue, white as a 32-bit DIB section.
struct Source {
  // Initialised before the constructor body runs, which needs the DC both to create the section
  // and to select it.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  Source() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 2;
    // A negative height makes the rows run from the top down, so the four values below are in
    // reading order: the first two are the upper row.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    std::memcpy(bits, pixels, sizeof pixels);
    previous = SelectObject(dc, bitmap);
  }
  ~Source() {
    // The bitmap the DC came with goes back first, since a bitmap cannot be deleted while it is
    // selected. The DC goes last because this call still needs it.
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

TEST_P(DrawingTest, StretchBltSamplesTheNearestPixel) {
  Source source;
  ASSERT_NE(source.bitmap, nullptr);
  // The DC is new for each test, so the mode returned here is its default. The refused mode 99
  // below returns 0 instead of a previous mode.
  EXPECT_EQ(SetStretchBltMode(dc_, COLORONCOLOR), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(dc_), COLORONCOLOR);
  EXPECT_EQ(SetStretchBltMode(dc_, 99), 0);
  struct Case {
    int x, y, width, height, src_x, src_y, src_width, src_height;
    const char* expected;
  };
  // A pixel samples the source at its centre, scaled. Three columns from two have centres at 0.33,
  // 1.0 and 1.67, giving source columns 0, 1, 1, or RGG. Mirrored, the source row reads G, R and
  // the same steps give GRR, which is not RGG turned round. One pixel from 2 x 2 samples at 1.0
  // both ways and takes the white at the lower right.
  const Case cases[] = {
      {0, 0, 4, 4, 0, 0, 2, 2, "RRGG|RRGG|BBWW|BBWW|...."},  // each pixel twice
      {0, 0, 3, 2, 0, 0, 2, 2, "RGG.|BWW.|...."},            // nearest to each centre (ties up)
      {3, 0, -3, 2, 0, 0, 2, 2, "GRR.|WBB.|...."},           // a negative width mirrors
      {0, 0, 2, 2, 0, 2, 2, -2, "BW..|RG..|...."},           // a negative height too
      {1, 1, 1, 1, 0, 0, 2, 2, "....|.W..|...."},            // shrinking takes the centre's
      {0, 0, 2, 1, 1, 0, 1, 2, "WW..|....|...."},            // one row of two: the lower
      {-2, 0, 4, 1, 0, 0, 2, 1, "GG..|....|...."},           // clipped at the left edge
      {0, 0, 4, 1, 1, 0, 2, 1, "GG..|....|...."},            // outside the source: kept
  };
  for (const Case& c : cases) {
    clear();
    EXPECT_TRUE(StretchBlt(dc_, c.x, c.y, c.width, c.height, source.dc, c.src_x, c.src_y,
                           c.src_width, c.src_height, SRCCOPY));
    const std::string expected = c.expected;
    EXPECT_EQ(picture(4, static_cast<int>(std::count(expected.begin(), expected.end(), '|')) + 1),
              expected)
        << c.x << "," << c.y << " " << c.width << "x" << c.height;
  }
  // WHITENESS uses no source, so a null source DC must be accepted. There is no clear before it:
  // the third pixel is still black from the last case.
  EXPECT_TRUE(StretchBlt(dc_, 0, 0, 2, 1, nullptr, 0, 0, 0, 0, WHITENESS));
  EXPECT_EQ(picture(3, 1), "WW.");
}

// Polygon fills the pixels whose centres are inside (as its region holds them), then draws
// its closed sides as LineTo does; Polyline draws the sides only, its last point left out.
TEST_P(DrawingTest, PolygonsAndPolylines) {
  // Pixel centres inside are those of columns 1 to 4 and rows 1 to 3, so the fill alone is 4 x 3.
  // The sides run along column 5 and row 4 as well, which makes the outlined box 5 x 4.
  const POINT box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // A ray from an inside pixel crosses two sides that run the same way. ALTERNATE sees an even
  // count and leaves the pixel out, while WINDING sums to 2, which is not zero, and fills it.
  const POINT twice[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}, {5, 1}, {5, 4}, {1, 4}};
  const POINT bend[] = {{0, 0}, {3, 0}, {3, 2}};
  struct Case {
    const char* what;
    const POINT* points;
    int count;
    bool polygon;
    int pen;  // a red pen, or NULL_PEN
    int fill_mode;
    const char* expected;  // 7 x 6
  };
  const Case cases[] = {
      {"a box: inside in the brush, sides in the pen", box, 4, true, PS_SOLID, ALTERNATE,
       ".......|.RRRRR.|.RBBBR.|.RBBBR.|.RRRRR.|......."},
      {"without a pen: the inside only", box, 4, true, PS_NULL, ALTERNATE,
       ".......|.BBBB..|.BBBB..|.BBBB..|.......|......."},
      {"traced twice, ALTERNATE: crossed twice, outside", twice, 8, true, PS_NULL, ALTERNATE,
       ".......|.......|.......|.......|.......|......."},
      {"traced twice, WINDING: wound twice, inside", twice, 8, true, PS_NULL, WINDING,
       ".......|.BBBB..|.BBBB..|.BBBB..|.......|......."},
      {"a polyline, its last point left out", bend, 3, false, PS_SOLID, ALTERNATE,
       "RRRR...|...R...|.......|.......|.......|......."},
      {"a polyline is not closed", box, 4, false, PS_SOLID, ALTERNATE,
       ".......|.RRRRR.|.....R.|.....R.|..RRRR.|......."},
  };
  HBRUSH blue = CreateSolidBrush(kBlue);
  HPEN red = CreatePen(PS_SOLID, 1, kRed);
  HGDIOBJ old_brush = SelectObject(dc_, blue);
  HGDIOBJ old_pen = SelectObject(dc_, red);
  for (const Case& c : cases) {
    clear();
    // The red pen is selected again explicitly, because an earlier case may have left NULL_PEN in
    // the DC.
    SelectObject(dc_, c.pen == PS_NULL ? GetStockObject(NULL_PEN) : red);
    SetPolyFillMode(dc_, c.fill_mode);
    // A point that no shape has as a vertex and that lies outside the 7 x 6 picture, so a call
    // that moved the position to one of its own points would be noticed.
    MoveToEx(dc_, 9, 8, nullptr);
    EXPECT_TRUE(c.polygon ? Polygon(dc_, c.points, c.count) : Polyline(dc_, c.points, c.count))
        << c.what;
    EXPECT_EQ(picture(7, 6), c.expected) << c.what;
    POINT at{};
    GetCurrentPositionEx(dc_, &at);
    EXPECT_TRUE(at.x == 9 && at.y == 8) << c.what << ": the current position stays";
  }
  // Sets a known mode first, so the value returned by the next call can come from nowhere else.
  // The refused mode 7 then has to leave the DC usable and return 0.
  SetPolyFillMode(dc_, WINDING);
  EXPECT_EQ(SetPolyFillMode(dc_, ALTERNATE), WINDING) << "the mode before";
  EXPECT_EQ(GetPolyFillMode(dc_), ALTERNATE);
  EXPECT_EQ(SetPolyFillMode(dc_, 7), 0) << "no such mode";
  EXPECT_FALSE(Polygon(dc_, box, 1)) << "one point is no polygon";
  EXPECT_FALSE(Polyline(dc_, nullptr, 3));
  // The created pen and brush must be out of the DC before the deletes below can succeed.
  SelectObject(dc_, old_pen);
  SelectObject(dc_, old_brush);
  DeleteObject(red);
  DeleteObject(blue);
}

// The format's name becomes the end of each test's name, so names must differ between formats and
// hold only letters, digits and underscores, as googletest requires.
INSTANTIATE_TEST_SUITE_P(EveryFormat, DrawingTest, ::testing::ValuesIn(ddraw_test::kAllFormats),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StockObjects, KindsAndLifetimes) {
  struct Case {
    int index;
    DWORD type;
  };
  const Case cases[] = {
      {WHITE_BRUSH, OBJ_BRUSH},     {LTGRAY_BRUSH, OBJ_BRUSH}, {GRAY_BRUSH, OBJ_BRUSH},
      {DKGRAY_BRUSH, OBJ_BRUSH},    {BLACK_BRUSH, OBJ_BRUSH},  {NULL_BRUSH, OBJ_BRUSH},
      {WHITE_PEN, OBJ_PEN},         {BLACK_PEN, OBJ_PEN},      {NULL_PEN, OBJ_PEN},
      {OEM_FIXED_FONT, OBJ_FONT},   {ANSI_FIXED_FONT, OBJ_FONT}, {ANSI_VAR_FONT, OBJ_FONT},
      {SYSTEM_FONT, OBJ_FONT},      {DEVICE_DEFAULT_FONT, OBJ_FONT},
      {SYSTEM_FIXED_FONT, OBJ_FONT}, {DEFAULT_GUI_FONT, OBJ_FONT},
      {DC_BRUSH, OBJ_BRUSH},        {DC_PEN, OBJ_PEN},
  };
  for (const Case& c : cases) {
    HGDIOBJ object = GetStockObject(c.index);
    ASSERT_NE(object, nullptr) << c.index;
    EXPECT_EQ(GetObjectType(object), c.type) << c.index;
    // Deleting reports success yet must not destroy the object, so the handle is fetched again and
    // its type checked on the next line.
    EXPECT_TRUE(DeleteObject(object)) << "stock objects delete quietly";
    EXPECT_EQ(GetObjectType(GetStockObject(c.index)), c.type) << c.index << " lives on";
  }
  // Index 9 is the gap between NULL_PEN (8) and the first font (10), 20 is one past DC_PEN, and -1
  // is below the range. A plain bounds check would let 9 through.
  EXPECT_EQ(GetStockObject(9), nullptr);
  EXPECT_EQ(GetStockObject(20), nullptr);
  EXPECT_EQ(GetStockObject(-1), nullptr);
  LOGBRUSH brush{};
  // GetObjectA returns the number of bytes it wrote, so this also checks that the whole LOGBRUSH
  // was filled in.
  ASSERT_EQ(GetObjectA(GetStockObject(LTGRAY_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));
  EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
  EXPECT_EQ(brush.lbColor, RGB(0xC0, 0xC0, 0xC0));
  ASSERT_EQ(GetObjectA(GetStockObject(NULL_BRUSH), sizeof brush, &brush), static_cast<int>(sizeof brush));
  EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_NULL));
}

TEST(PensAndBrushes, CreationSelectionAndDeletion) {
  HPEN wide = CreatePen(PS_SOLID, 5, RGB(1, 2, 3));
  ASSERT_NE(wide, nullptr);
  LOGPEN logpen{};
  ASSERT_EQ(GetObjectA(wide, sizeof logpen, &logpen), static_cast<int>(sizeof logpen));
  EXPECT_EQ(logpen.lopnStyle, static_cast<UINT>(PS_SOLID));
  EXPECT_EQ(logpen.lopnWidth.x, 5);
  EXPECT_EQ(logpen.lopnColor, RGB(1, 2, 3));
  // Cleared first, so the error read below must have been set by the refused CreatePen.
  SetLastError(0);
  EXPECT_EQ(CreatePen(7, 1, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CreatePen(PS_SOLID, -1, 0), nullptr);
  // BS_HOLLOW is another name for BS_NULL. A hollow brush is still a real object with its own
  // handle, and unlike the stock NULL_BRUSH it can be deleted.
  const LOGBRUSH hollow{BS_HOLLOW, 0, 0};
  HBRUSH none = CreateBrushIndirect(&hollow);
  EXPECT_NE(none, nullptr);

  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN)) << "a new DC's pen";
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH)) << "and brush";
  // SelectObject swaps within one kind of object, so selecting the pen returns the old pen and
  // leaves the brush alone.
  EXPECT_EQ(SelectObject(dc, wide), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(dc, none), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(wide)) << "a pen selected into a DC stays";
  EXPECT_FALSE(DeleteObject(none));
  // Selecting another pen hands back the wide one and frees it for deletion, after which its
  // handle has no type.
  EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), wide);
  EXPECT_TRUE(DeleteObject(wide));
  EXPECT_EQ(GetObjectType(wide), 0u);
  // The hollow brush is left selected on purpose: deleting the DC must release it, or the last
  // check would fail as the earlier delete did.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(none)) << "deleting the DC lets its brush go";
}

// A 121-colour picture, as a 32-bit DIB of 11 x 11 distinct colours.
struct ManyColours {
  BITMAPINFO info{};
  std::vector<uint32_t> pixels;
  ManyColours() {
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 11;
    info.bmiHeader.biHeight = -11;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // Red follows x, green follows y and blue their sum, so no two pixels agree. The highest
    // values are 230, 230 and 220, so each fits a byte. Pixel (3,2) is 69, 46, 55, or 0x452E37.
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 11; ++x)
        pixels.push_back(static_cast<uint32_t>((x * 23) << 16 | (y * 23) << 8 | ((x + y) * 11)));
  }
};

class PaletteMatchTest : public DdrawTest {
 protected:
  // An 8-bit display whose primary palette holds the 121 colours (and black beyond them).
  void SetUp() override {
    DdrawTest::SetUp();
    exclusive_mode(320, 240, 8);
    DDSURFACEDESC desc = ddraw_test::surface_desc(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                                  DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    desc.dwBackBufferCount = 1;
    ASSERT_EQ(create(desc, &primary_), DD_OK);
    // The colours go into entries 1 to 121, and the rest stay black. The picture's own black is in
    // entry 1 as well as entry 0, so results are compared by colour and not by index.
    PALETTEENTRY entries[256] = {};
    for (size_t i = 0; i < colours_.pixels.size(); ++i) {
      const uint32_t c = colours_.pixels[i];
      entries[i + 1] = PALETTEENTRY{static_cast<BYTE>(c >> 16), static_cast<BYTE>(c >> 8),
                                    static_cast<BYTE>(c), 0};
    }
    ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette_, nullptr), DD_OK);
    ASSERT_EQ(primary_->SetPalette(palette_), DD_OK);
    for (size_t i = 0; i < 256; ++i) palette_rgb_[i] = RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue);
  }
  void TearDown() override {
    // Gives up the reference CreatePalette returned. The pointer is null if SetUp stopped before
    // that call.
    if (palette_) palette_->Release();
    DdrawTest::TearDown();
  }
  // Draws the picture through GDI and counts the distinct colours the screen shows for it.
  size_t colours_kept(IDirectDrawSurface* surface) {
    HDC dc = nullptr;
    EXPECT_EQ(surface->GetDC(&dc), DD_OK);
    SetDIBitsToDevice(dc, 0, 0, 11, 11, 0, 0, 0, 11, colours_.pixels.data(), &colours_.info,
                      DIB_RGB_COLORS);
    // The DC goes back before the pixels are read, because DirectDraw holds a surface locked while
    // its DC is out.
    surface->ReleaseDC(dc);
    Pixels pixels(surface);
    EXPECT_TRUE(pixels.ok());
    std::set<uint32_t> shown;
    int wrong = 0;
    for (int y = 0; y < 11; ++y) {
      for (int x = 0; x < 11; ++x) {
        // The surface stores indices, so each is turned into a colour through the primary's
        // entries, as the display would do.
        const COLORREF c = palette_rgb_[pixels.get(x, y) & 0xFF];
        const uint32_t wanted = colours_.pixels[static_cast<size_t>(y) * 11 + x];
        // Mismatches are counted and reported once, so a wrong palette gives one message and not
        // 121. If two colours fell on one entry, the set would also come out smaller.
        wrong += c != RGB(wanted >> 16, (wanted >> 8) & 0xFF, wanted & 0xFF) ? 1 : 0;
        shown.insert(c);
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels not shown in their own colour";
    return shown.size();
  }

  ManyColours colours_;
  IDirectDrawSurface* primary_ = nullptr;
  IDirectDrawPalette* palette_ = nullptr;
  COLORREF palette_rgb_[256] = {};
};

TEST_F(PaletteMatchTest, SurfacesWithoutAPaletteMatchThePrimarysColours) {
  DDSCAPS back_caps{DDSCAPS_BACKBUFFER};
  IDirectDrawSurface* back = nullptr;
  ASSERT_EQ(primary_->GetAttachedSurface(&back_caps, &back), DD_OK);
  keep(back);
  EXPECT_EQ(colours_kept(back), 121u) << "the flipping chain's back buffer";
  IDirectDrawSurface* offscreen_surface = offscreen(16, 16);
  EXPECT_EQ(colours_kept(offscreen_surface), 121u) << "an off-screen surface";
}

TEST_F(PaletteMatchTest, ASurfacesOwnPaletteStillCounts) {
  IDirectDrawSurface* own = offscreen(16, 16);
  // Entry i is grey level i, so the index stored is the level itself. The primary's colours end at
  // entry 121, so a match against them could not give 200.
  PALETTEENTRY grey[256];
  for (int i = 0; i < 256; ++i) grey[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  IDirectDrawPalette* own_palette = nullptr;
  ASSERT_EQ(dd_->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, grey, &own_palette, nullptr), DD_OK);
  ASSERT_EQ(own->SetPalette(own_palette), DD_OK);
  HDC dc = nullptr;
  ASSERT_EQ(own->GetDC(&dc), DD_OK);
  SetPixel(dc, 0, 0, RGB(200, 200, 200));
  own->ReleaseDC(dc);
  Pixels pixels(own);
  EXPECT_EQ(pixels.get(0, 0) & 0xFF, 200u) << "the grey of its own palette, not the primary's";
  own_palette->Release();
}

}  // namespace
