// Digit-strip numbers: which cells vek_Number and vek_NumberEx draw, and where.
#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

#include "support/surface_fixture.h"
#include "zoruvu/effects.h"
#include "zoruvu/numbers.h"

namespace zoruvu_test {
namespace {

constexpr int kCellWidth = 3;
constexpr int kCellHeight = 4;
constexpr int kSpacing = 1;  // so one step is 4 pixels
constexpr int kTop = 4;      // the y the tables draw at
constexpr uint32_t kCellUnit = 0x0841;  // cell i is filled with (i + 1) * kCellUnit at 5-6-5

using Cells = std::vector<std::pair<int, int>>;  // (left edge, cell index) from the left

class Numbers : public SurfaceTest {
 protected:
  // A digit picture of `cells` solid cells, cell i filled with (i + 1) * kCellUnit.
  tag_vek_Picture* digit_picture(int cells) {
    tag_vek_Picture* p = make_picture(cells * kCellWidth, kCellHeight, kRgb565, [](int x, int) {
      return static_cast<uint32_t>(x / kCellWidth + 1) * kCellUnit;
    });
    set_source_key(p->Surface, 0);
    return p;
  }

  IDirectDrawSurface* destination(uint32_t background = 0) {
    return destination_surface(100, 12, kRgb565, background);
  }

  // The cells drawn on row y: each run of one cell colour, with its left edge.
  static Cells cells_on_row(IDirectDrawSurface* s, int y, int width = 100) {
    Cells found;
    for (int x = 0; x < width;) {
      const uint32_t p = pixel(s, x, y);
      int end = x + 1;
      while (end < width && pixel(s, end, y) == p) ++end;
      if (p != 0) {
        EXPECT_EQ(end - x, kCellWidth) << "cell at " << x;
        found.emplace_back(x, static_cast<int>(p / kCellUnit) - 1);
      }
      x = end;
    }
    return found;
  }
};

std::string describe(const Cells& cells) {
  std::string s;
  for (const auto& [x, cell] : cells) s += "(" + std::to_string(x) + "," + std::to_string(cell) + ")";
  return s;
}

struct NumberCase {
  const char* name;
  DWORD value;
  int digits;
  int align;
  int x;
  Cells expected;
};

// w = 3, step = 4. Left: the rightmost cell at x + step * (N - 1); right: at x - w;
// centred: at x + (N * w) / 2 + ((N - 1) * spacing) / 2 - w.
const NumberCase kNumberCases[] = {
    {"0 in its own width", 0, 0, 0, 10, {{10, 0}}},
    {"7 in 3 with zeros", 7, 3, -1, 10, {{10, 0}, {14, 0}, {18, 7}}},
    {"7 in -3 with zeros", 7, -3, -1, 10, {{10, 0}, {14, 0}, {18, 7}}},
    {"7 in 3 without zeros", 7, 3, 0, 10, {{18, 7}}},
    {"7 in 3, align 1 is left too", 7, 3, 1, 10, {{18, 7}}},
    {"7 in 3 right", 7, 3, 2, 50, {{47, 7}}},
    {"7 in 3 right with zeros", 7, 3, -2, 50, {{39, 0}, {43, 0}, {47, 7}}},
    {"7 in 3 centred", 7, 3, 3, 50, {{52, 7}}},
    {"7 in 3 centred with zeros", 7, 3, -3, 50, {{44, 0}, {48, 0}, {52, 7}}},
    {"45 centred", 45, 0, 3, 50, {{46, 4}, {50, 5}}},
    {"123 in 2 loses its leading digit", 123, 2, 0, 10, {{10, 2}, {14, 3}}},
    {"the largest value", 4294967295u, 0, 0, 10,
     {{10, 4}, {14, 2}, {18, 9}, {22, 4}, {26, 9}, {30, 6}, {34, 7}, {38, 2}, {42, 9}, {46, 5}}},
    {"a field of 50 is 11 cells", 5, 50, -1, 10,
     {{10, 0}, {14, 0}, {18, 0}, {22, 0}, {26, 0}, {30, 0}, {34, 0}, {38, 0}, {42, 0}, {46, 0}, {50, 5}}},
};

TEST_F(Numbers, NumberLayouts) {
  tag_vek_Picture* digits = digit_picture(10);
  for (const auto& c : kNumberCases) {
    IDirectDrawSurface* dest = destination();
    vek_Number(dest, c.x, kTop, c.value, c.digits, kSpacing, digits, c.align, nullptr);
    EXPECT_EQ(describe(cells_on_row(dest, kTop)), describe(c.expected)) << c.name;
    EXPECT_EQ(pixel(dest, c.expected[0].first, kTop - 1), 0u) << c.name << ": y is the top";
    EXPECT_NE(pixel(dest, c.expected[0].first, kTop + kCellHeight - 1), 0u) << c.name;
  }
}

// Cells may overlap: each one is drawn over the one on its right.
TEST_F(Numbers, NumberWithNegativeSpacingOverlapsLeftOverRight) {
  tag_vek_Picture* digits = digit_picture(10);
  IDirectDrawSurface* dest = destination();
  vek_Number(dest, 10, kTop, 12, 0, -1, digits, 0, nullptr);
  const uint32_t expected[] = {0, 2, 2, 2, 3, 3, 0};  // columns 9 to 15: 1 at 10, 2 at 12
  for (int i = 0; i < 7; ++i) EXPECT_EQ(pixel(dest, 9 + i, kTop), expected[i] * kCellUnit) << 9 + i;
}

// The clip rectangle goes to every blit; the parameter block keeps the last cell's words.
TEST_F(Numbers, NumberClipsAndLeavesTheLastCellInTheParameterBlock) {
  tag_vek_Picture* digits = digit_picture(10);
  IDirectDrawSurface* dest = destination();
  RECT clip{0, 0, 16, 12};
  vek_Number(dest, 10, kTop, 123, 0, kSpacing, digits, 0, &clip);
  EXPECT_EQ(pixel(dest, 12, kTop), 2 * kCellUnit);  // 1 whole
  EXPECT_EQ(pixel(dest, 15, kTop), 3 * kCellUnit);  // 2 cut at 16
  EXPECT_EQ(pixel(dest, 16, kTop), 0u);
  EXPECT_EQ(pixel(dest, 18, kTop), 0u);              // 3 outside
  EXPECT_EQ(DescSurface, dest);
  EXPECT_EQ(DX, 10);
  EXPECT_EQ(DY, kTop);
  EXPECT_EQ(Param1, 1);
  EXPECT_EQ(Param2, reinterpret_cast<INT_PTR>(&clip));
  EXPECT_EQ(Picture, digits);

  vek_Number(dest, 10, kTop, 1, 0, kSpacing, nullptr, 0, nullptr);  // draws nothing
}

struct NumberExCase {
  const char* name;
  int value;
  int count;
  DWORD flags;
  int pad;
  int x;
  Cells expected;
};

// 13 cells: digits, minus (10), plus (11) and a filler (12). w = 3, step = 4; centred, the
// first cell is at x - (step * count - spacing) / 2; right-aligned, the last at x - w.
const NumberExCase kNumberExCases[] = {
    {"-5 with a minus", -5, 0, 0x10, 0, 30, {{30, 10}, {34, 5}}},
    {"-5 without the minus flag", -5, 0, 0, 0, 30, {{30, 5}}},
    {"5 with the minus flag", 5, 0, 0x10, 0, 30, {{30, 5}}},
    {"0 with a plus", 0, 0, 0x20, 0, 30, {{30, 11}, {34, 0}}},
    {"0 with a plus and unsigned zero", 0, 0, 0x60, 0, 30, {{30, 0}}},
    {"7 with a plus and unsigned zero", 7, 0, 0x60, 0, 30, {{30, 11}, {34, 7}}},
    {"-7 with the plus flag", -7, 0, 0x20, 0, 30, {{30, 7}}},
    {"42 padded to 5", 42, 5, 0, 0, 30, {{30, 0}, {34, 0}, {38, 0}, {42, 4}, {46, 2}}},
    {"-42 with pad cells", -42, 5, 0x10, 12, 30, {{30, 10}, {34, 12}, {38, 12}, {42, 4}, {46, 2}}},
    {"-42 with pad cells, right", -42, 5, 0x12, 12, 50,
     {{31, 10}, {35, 12}, {39, 12}, {43, 4}, {47, 2}}},
    {"12345 in 3 left", 12345, 3, 0, 0, 30, {{30, 1}, {34, 2}, {38, 3}}},
    {"12345 in 3 centred", 12345, 3, 0x01, 0, 30, {{25, 1}, {29, 2}, {33, 3}}},
    {"centring goes before right", 12345, 3, 0x03, 0, 30, {{25, 1}, {29, 2}, {33, 3}}},
    {"12345 in 3 right", 12345, 3, 0x02, 0, 50, {{39, 3}, {43, 4}, {47, 5}}},
    {"one cell with a sign shows the sign", -5, 1, 0x10, 0, 30, {{30, 10}}},
    {"one cell right-aligned shows the lowest digit", -5, 1, 0x12, 0, 50, {{47, 5}}},
    {"one cell centred", 5, 0, 0x01, 0, 30, {{29, 5}}},
    {"a count above 16 is 16", 7, 20, 0, 12, 2,
     {{2, 12}, {6, 12}, {10, 12}, {14, 12}, {18, 12}, {22, 12}, {26, 12}, {30, 12},
      {34, 12}, {38, 12}, {42, 12}, {46, 12}, {50, 12}, {54, 12}, {58, 12}, {62, 7}}},
    {"-2147483648 has its magnitude", INT_MIN, 0, 0x10, 0, 2,
     {{2, 10}, {6, 2}, {10, 1}, {14, 4}, {18, 7}, {22, 4}, {26, 8}, {30, 3}, {34, 6},
      {38, 4}, {42, 8}}},
};

TEST_F(Numbers, NumberExLayouts) {
  tag_vek_Picture* cells = digit_picture(13);
  for (const auto& c : kNumberExCases) {
    IDirectDrawSurface* dest = destination();
    vek_NumberEx(dest, c.x, kTop, c.value, c.count, kSpacing, cells, 13, 0, c.flags, 0, c.pad);
    EXPECT_EQ(describe(cells_on_row(dest, kTop)), describe(c.expected)) << c.name;
    EXPECT_EQ(pixel(dest, c.expected[0].first, kTop - 1), 0u) << c.name << ": y is the top";
  }
}

TEST_F(Numbers, NumberExVerticalPlacement) {
  tag_vek_Picture* cells = digit_picture(13);
  struct Case {
    DWORD flags;
    int top;  // for y = 8 and a height of 4
  };
  for (const Case& c : {Case{0x00, 8}, Case{0x04, 6}, Case{0x08, 4}, Case{0x0C, 6}}) {
    IDirectDrawSurface* dest = destination();
    vek_NumberEx(dest, 10, 8, 3, 0, kSpacing, cells, 13, 0, c.flags, 0, 0);
    for (int y = 0; y < 12; ++y) {
      const bool inside = y >= c.top && y < c.top + kCellHeight;
      EXPECT_EQ(pixel(dest, 10, y), inside ? 4 * kCellUnit : 0u) << "flags " << c.flags << " row " << y;
    }
  }
}

// Nothing is drawn for a negative count, a picture without cells or without width; a
// cell the picture lacks leaves its place empty instead of reading beside the picture.
TEST_F(Numbers, NumberExDrawsNothingItCannotTakeFromThePicture) {
  tag_vek_Picture* ten = digit_picture(10);
  IDirectDrawSurface* dest = destination();
  vek_NumberEx(dest, 30, kTop, 42, -1, kSpacing, ten, 10, 0, 0, 0, 0);
  vek_NumberEx(dest, 30, kTop, 42, 0, kSpacing, ten, 0, 0, 0, 0, 0);
  vek_NumberEx(dest, 30, kTop, 42, 0, kSpacing, ten, 31, 0, 0, 0, 0);  // cells 0 wide
  vek_NumberEx(dest, 30, kTop, 42, 0, kSpacing, nullptr, 10, 0, 0, 0, 0);
  EXPECT_TRUE(cells_on_row(dest, kTop).empty());

  // Multiply (kind 4) leaves a black destination black; the other kinds show the cells.
  for (int kind = 0; kind <= 3; ++kind) {
    dest = destination();
    vek_NumberEx(dest, 30, kTop, -5, 4, kSpacing, ten, 10, 0, 0x10, kind, 12);
    EXPECT_EQ(describe(cells_on_row(dest, kTop)), describe(Cells{{42, 5}})) << "kind " << kind;
    dest = destination();
    vek_NumberEx(dest, 30, kTop, 5, 3, kSpacing, ten, 10, 0, 0, kind, -1);
    EXPECT_EQ(describe(cells_on_row(dest, kTop)), describe(Cells{{38, 5}})) << "kind " << kind;
  }
}

// Each kind draws every cell with its own blitter: the same cells blitted one by one
// through that blitter give the same bytes.
TEST_F(Numbers, NumberExDrawsEachKindWithItsBlitter) {
  tag_vek_Picture* cells = digit_picture(13);
  RECT clip{0, 0, 40, 12};
  struct Kind {
    int kind;
    ULONG_PTR extra;
    void(VEKAPI* blit)();
  };
  const Kind kinds[] = {{1, 100, vek_Transparent_rc},
                        {2, 0, vek_Crystal_rc},
                        {3, 0, vek_BlackScale_rc},
                        {4, 0, vek_Multiply_rc},
                        {0, reinterpret_cast<ULONG_PTR>(&clip), vek_BltFastEx},
                        {7, reinterpret_cast<ULONG_PTR>(&clip), vek_BltFastEx}};
  const Cells expected = {{30, 10}, {34, 12}, {38, 12}, {42, 4}, {46, 2}};
  for (const Kind& k : kinds) {
    IDirectDrawSurface* drawn = destination(0x4208);
    vek_NumberEx(drawn, 30, kTop, -42, 5, kSpacing, cells, 13, k.extra, 0x10, k.kind, 12);

    IDirectDrawSurface* by_hand = destination(0x4208);
    for (const auto& [x, cell] : expected) {
      RECT source{cell * kCellWidth, 0, cell * kCellWidth + kCellWidth, kCellHeight};
      DescSurface = by_hand;
      DX = x;
      DY = kTop;
      Picture = cells;
      Param1 = k.kind == 1 ? static_cast<INT_PTR>(k.extra) : 1;
      Param2 = static_cast<INT_PTR>(k.extra);
      Param3 = reinterpret_cast<INT_PTR>(&source);
      k.blit();
    }
    EXPECT_EQ(pixel_bytes(drawn), pixel_bytes(by_hand)) << "kind " << k.kind;
    EXPECT_NE(pixel_bytes(drawn), pixel_bytes(destination(0x4208))) << "kind " << k.kind << " drew";
  }
}

}  // namespace
}  // namespace zoruvu_test
