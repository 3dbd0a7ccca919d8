// Drawing primitives on the system's own DirectDraw and GDI: the rectangle operations and
// the colour scale's worked examples, picture regions, fonts and the four outlined text
// functions, and numbers from digit pictures with their layouts; the two number functions
// pop their arguments like every stdcall export.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "call_measured.h"
#include "display_session.h"
#include "harness.h"
#include "surface_pixels.h"
#include "support/rects.h"

namespace wintest {
namespace {

using zoruvu_test::same_rect;

// ---- Rectangles and the colour scale ---------------------------------------------------

WIN_GROUP(rectangle_primitives) {
  // Right and bottom edges are exclusive. The second pair shares the single pixel (9, 9); the last
  // shares only (-5, -5), which covers negative coordinates.
  struct Overlap {
    RECT a, b;
    int expected;
  } overlaps[] = {{{0, 0, 10, 10}, {10, 0, 20, 10}, 0},  // touching edges do not overlap
                  {{0, 0, 10, 10}, {9, 9, 20, 20}, 1},
                  {{0, 0, 10, 10}, {0, 10, 10, 20}, 0},
                  {{-5, -5, 0, 0}, {-6, -6, -4, -4}, 1}};
  for (Overlap& o : overlaps) {
    Case c("overlap " + std::to_string(o.b.left) + "," + std::to_string(o.b.top));
    // The _F functions take their arguments from the shared globals Param1 to Param6, DX, DY and
    // DescSurface, with pointers stored as integers. What is pointed to must stay alive until the
    // call returns, and each call needs its globals set beforehand.
    Param1 = reinterpret_cast<INT_PTR>(&o.a);
    Param2 = reinterpret_cast<INT_PTR>(&o.b);
    CHECK_EQ(vek_RectThRect_F(), o.expected);
  }
  for (int depth : {16, 32}) {
    Case c(std::to_string(depth) + " bits");
    ExclusiveDisplay display(depth);
    REQUIRE(display.ready());
    SurfaceRef surface(new_surface(12, 8));
    REQUIRE(surface.get());
    const PixelLayout layout = layout_of(surface.get());
    // The surface starts with a pattern, not one colour, so a write outside the rectangle shows up
    // in the comparison.
    const Image before = pattern(12, 8, layout, 5);
    write_image(surface.get(), before);
    RECT rect = {2, 1, 7, 5};
    DescSurface = surface.get();
    Param1 = reinterpret_cast<INT_PTR>(&rect);
    Param2 = RGB(10, 200, 90);
    CHECK_EQ(vek_RectFill_F(), DD_OK);
    Image expected = before;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) expected.at(x, y) = vek_GetColor(surface.get(), RGB(10, 200, 90));
    CHECK_EQ(compare_images(read_image(surface.get()), expected, "vek_RectFill_F"), 0);
    // DescSurface still names the same surface, which now holds the filled rectangle as well as
    // the pattern.
    Param1 = 0;  // the whole surface
    CHECK_EQ(vek_CleanRect_F(), DD_OK);
    CHECK_EQ(compare_images(read_image(surface.get()), Image(12, 8, 0), "vek_CleanRect_F"), 0);
  }
}

WIN_GROUP(colour_scale) {
  // The pixel's brightness scales the tint. Under a white tint pure red becomes grey 0x4F and pure
  // green 0x73, so the channels weigh differently. COLORREF keeps red in its low byte, so tint
  // 0x0080FF on white gives pixel 0xFF8000.
  struct Example {
    int depth;
    uint32_t green_mask;  // the 16-bit rows need 5-6-5
    uint32_t pixel;
    COLORREF tint;
    uint32_t expected;
  } examples[] = {
      {32, 0xFF00, 0xFF0000, 0xFFFFFF, 0x4F4F4F}, {32, 0xFF00, 0x00FF00, 0xFFFFFF, 0x737373},
      {32, 0xFF00, 0x808080, 0xFFFFFF, 0x7F7F7F}, {32, 0xFF00, 0xFFFFFF, 0x0080FF, 0xFF8000},
      {16, 0x07E0, 0xF800, 0xFFFFFF, 0x4A69},     {16, 0x07E0, 0xFFFF, 0xFFFFFF, 0xFFFF},
  };
  for (const Example& e : examples) {
    Case c(std::to_string(e.depth) + " bits, pixel " + show(e.pixel));
    ExclusiveDisplay display(e.depth);
    REQUIRE(display.ready());
    SurfaceRef surface(new_surface(4, 3));
    REQUIRE(surface.get());
    // The green mask can't be known before the mode is set and a surface made, so a row is dropped
    // here when the display's 16-bit format is not 5-6-5.
    if (layout_of(surface.get()).green != e.green_mask) continue;
    Image image(4, 3, 0x1F);
    image.at(1, 1) = e.pixel;
    write_image(surface.get(), image);
    // Covers just the pixel at (1, 1); the neighbours keep 0x1F, which shows whether the scaling
    // stays inside the rectangle.
    RECT rect = {1, 1, 2, 2};
    Param1 = reinterpret_cast<INT_PTR>(surface.get());
    Param2 = reinterpret_cast<INT_PTR>(&rect);
    Param3 = static_cast<INT_PTR>(e.tint);
    CHECK_EQ(vek_ColorScale_F(), DD_OK);
    image.at(1, 1) = e.expected;  // and nothing else changes
    CHECK_EQ(compare_images(read_image(surface.get()), image, "vek_ColorScale_F"), 0);
  }
}

// ---- Picture regions -------------------------------------------------------------------

RECT box_of(HRGN region) {
  RECT box = {0, 0, 0, 0};
  GetRgnBox(region, &box);
  return box;
}

WIN_GROUP(picture_regions) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  const PixelLayout layout = layout_of(BackSurface);
  // The region is to cover the pixels that differ from the key. Each image here keeps its top-left
  // pixel in the key colour.
  const uint32_t key = 0x102030 & layout.rgb(), ink = 0xC0A080 & layout.rgb();
  {
    Case c("a single pixel at (3, 5)");
    Image image(10, 9, key);
    image.at(3, 5) = ink;
    HostPicture picture(image);
    REQUIRE(picture.ok());
    DescSurface = picture->Surface;
    HRGN region = vek_GetPictureRegion_F();
    REQUIRE(region != nullptr);
    CHECK(same_rect(box_of(region), RECT{3, 5, 4, 6}));
    CHECK(PtInRegion(region, 3, 5) && !PtInRegion(region, 4, 5));
    DeleteObject(region);
    // Param1 is the margin, added on each side: {3, 5, 4, 6} grows by 2 to {1, 3, 6, 8}.
    // DescSurface is still the picture from the call before.
    Param1 = 2;
    region = vek_GetPictureRegion_F_Enlarge();
    REQUIRE(region != nullptr);
    CHECK(same_rect(box_of(region), RECT{1, 3, 6, 8}));
    DeleteObject(region);
  }
  {
    Case c("runs to the last column, two rows");
    Image image(10, 9, key);
    // These runs end at the picture's edge with no key pixel after them, so the scan must close a
    // run at the end of a row too. Row 3 also gets a separate run at x = 1.
    for (int x = 6; x < 10; ++x) image.at(x, 2) = image.at(x, 3) = ink;
    image.at(1, 3) = ink;
    HostPicture picture(image);
    REQUIRE(picture.ok());
    DescSurface = picture->Surface;
    HRGN region = vek_GetPictureRegion_F();
    REQUIRE(region != nullptr);
    CHECK(same_rect(box_of(region), RECT{1, 2, 10, 4}));
    // (1, 2) lies inside the bounding box but is not covered, so a region made of the box alone
    // would fail here.
    CHECK(PtInRegion(region, 9, 2) && PtInRegion(region, 1, 3) && !PtInRegion(region, 1, 2));
    DeleteObject(region);
  }
  {
    Case c("nothing covered");
    HostPicture picture(Image(6, 6, key));
    REQUIRE(picture.ok());
    DescSurface = picture->Surface;
    // With nothing covered the result is null, not an empty region, so callers have to test it
    // before use.
    CHECK(vek_GetPictureRegion_F() == nullptr);
  }
}

// ---- Fonts and outlined text -----------------------------------------------------------

HFONT make_font(const char* face, int height) {
  // Overwrites Param1 to Param5, so text arguments must be set after the font is made. The caller
  // deletes the font.
  Param1 = reinterpret_cast<INT_PTR>(face);
  Param2 = height;
  Param3 = 0;
  Param4 = 1;  // bold
  Param5 = ANSI_CHARSET;
  return vek_CreateFont_F();
}

// One row for each text function, so the same drawing code checks all four.
struct TextVariant {
  const char* name;
  BOOL(VEKAPI* draw)();
  bool clipped;
  // How far DY has moved when the function returns: the two Thin functions leave it as it was, the
  // other two leave it 2 larger.
  int dy_change;
};

const TextVariant kVariants[] = {{"vek_TextOut_F", vek_TextOut_F, false, 2},
                                 {"vek_TextOutThin_F", vek_TextOutThin_F, false, 0},
                                 {"vek_ClipTextOut_F", vek_ClipTextOut_F, true, 2},
                                 {"vek_ClipTextOutThin_F", vek_ClipTextOutThin_F, true, 0}};

WIN_GROUP(outlined_text) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  {
    Case c("a face name longer than the field is cut");
    // A LOGFONT face name holds 31 characters and a terminator. The check asks only that a font is
    // still made, not which face the system picks.
    HFONT font = make_font("Arial with a name far longer than thirty-one characters", 16);
    CHECK(font != nullptr);
    if (font) DeleteObject(font);
  }
  HFONT font = make_font("Arial", 18);
  REQUIRE(font != nullptr);
  const PixelLayout layout = layout_of(BackSurface);
  const uint32_t background = vek_GetColor(BackSurface, RGB(0, 0, 80));
  const uint32_t outline = vek_GetColor(BackSurface, RGB(255, 0, 0));
  const uint32_t ink = vek_GetColor(BackSurface, RGB(255, 255, 255));
  for (const TextVariant& v : kVariants) {
    for (bool opaque : {false, true}) {
      Case c(std::string(v.name) + (opaque ? ", opaque background" : ""));
      SurfaceRef surface(new_surface(120, 40));
      REQUIRE(surface.get());
      write_image(surface.get(), Image(120, 40, background));
      HDC dc = nullptr;
      REQUIRE(surface->GetDC(&dc) == DD_OK);
      // The old font is kept so that it can be put back before the DC is released; a font still
      // selected into a DC must not be deleted.
      HGDIOBJ previous = SelectObject(dc, font);
      SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
      SetBkColor(dc, RGB(0, 255, 0));
      // The text starts at x = 20, ten pixels left of this rectangle, so a clipped function that
      // ignored it would colour pixels outside. It spans the full height of the surface, which is
      // why the count below looks at x alone.
      RECT clip = {30, 0, 80, 40};
      const char* text = "Hello";
      Param1 = reinterpret_cast<INT_PTR>(dc);
      Param2 = reinterpret_cast<INT_PTR>(text);
      Param3 = 5;
      Param4 = RGB(255, 0, 0);
      Param5 = RGB(255, 255, 255);
      // Set for the unclipped functions as well; their rows do not count pixels outside the
      // rectangle.
      Param6 = reinterpret_cast<INT_PTR>(&clip);
      DX = 20;
      DY = 10;
      CHECK(v.draw() != FALSE);
      CHECK_EQ(DX, 20);
      CHECK_EQ(DY, 10 + v.dy_change);
      CHECK_EQ(GetBkMode(dc), opaque ? OPAQUE : TRANSPARENT);  // left as the caller set it
      SelectObject(dc, previous);
      // DirectDraw keeps the surface locked while its DC is out, so the pixels can be read only
      // after this.
      surface->ReleaseDC(dc);
      const Image got = read_image(surface.get());
      // Edge pixels may be blends of the two colours where the system smooths text.
      int inks = 0, outlines = 0, boxes = 0, outside_clip = 0;
      const uint32_t box_colour = vek_GetColor(surface.get(), RGB(0, 255, 0));
      for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x) {
          const uint32_t p = got.at(x, y) & layout.rgb();
          inks += p == ink;
          outlines += p == outline;
          boxes += p == box_colour;
          if (v.clipped && (x < clip.left || x >= clip.right)) outside_clip += p != background;
        }
      CHECK(inks > 20);
      if (!opaque) CHECK(outlines > 10);  // opaque boxes of the later draws cover the outline
      // Green is the DC's background colour, so it must appear in opaque mode and must be absent
      // in transparent mode.
      CHECK_EQ(boxes > 0, opaque);
      CHECK_EQ(outside_clip, 0);
    }
  }
  DeleteObject(font);
}

// ---- Digit-strip numbers ---------------------------------------------------------------

constexpr int kCellWidth = 5, kCellHeight = 4, kSpacing = 1, kStep = kCellWidth + kSpacing;

// Cell i is filled with its own colour, except its first column, which is the key: drawn
// cells show where they went by their colour at their second column.
struct DigitPicture {
  std::vector<uint32_t> colours;
  Image image;
  DigitPicture(int cells, const PixelLayout& layout) : image(cells * kCellWidth, kCellHeight) {
    const uint32_t key = 0x000000;
    // Adding a fixed step gives each cell its own colour: cell 0 is 0x2B4D47, and cell 11 is
    // 0xA58C94, still within 24 bits. None equals the black key or the 0x010101 that the surfaces
    // are filled with.
    for (int i = 0; i < cells; ++i) colours.push_back((0x203040u + 0x0B1D07u * (i + 1)) & layout.rgb());
    for (int y = 0; y < kCellHeight; ++y)
      for (int x = 0; x < image.width; ++x) image.at(x, y) = x % kCellWidth == 0 ? key : colours[x / kCellWidth];
  }
};

// The cells drawn, read at their second column from x to the right edge, step by step:
// the cell index whose colour is there, or -1 for none.
std::vector<int> cells_at(IDirectDrawSurface* surface, const DigitPicture& digits, int x, int y, int count) {
  const Image got = read_image(surface);
  std::vector<int> cells;
  for (int i = 0; i < count; ++i) {
    int found = -1;
    // From x = 10 with a step of 6 the columns read are 11, 17, 23 and so on. The extra 1 skips
    // the cell's first column, which is the key and never drawn.
    const int px = x + i * kStep + 1;
    // A position off the surface is left as -1, the same as one where nothing was drawn.
    if (got.contains(px, y + 1))
      for (size_t k = 0; k < digits.colours.size(); ++k)
        if (got.at(px, y + 1) == digits.colours[k]) found = static_cast<int>(k);
    cells.push_back(found);
  }
  return cells;
}

// Joined into one string so that a failed check prints both whole sequences, such as "0 0 7 -1 ".
std::string show_cells(const std::vector<int>& cells) {
  std::string s;
  for (int c : cells) s += std::to_string(c) + " ";
  return s;
}

WIN_GROUP(digit_numbers) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  const PixelLayout layout = layout_of(BackSurface);
  // Cells 0 to 9 are the digits. The strip of twelve adds cell 10 for minus and cell 11 for plus.
  DigitPicture ten(10, layout), twelve(12, layout);
  HostPicture ten_picture(ten.image), twelve_picture(twelve.image);
  REQUIRE(ten_picture.ok() && twelve_picture.ok());
  // The sign of digits makes no difference, and 0 means the number's own width. Align -1 fills
  // with leading zeros, 0 leaves those places blank, 2 aligns to the right. A number that is too
  // long keeps its last digits: 123 in 2 gives 2 3. A final -1 checks that nothing follows the
  // field.
  struct NumberCase {
    const char* name;
    DWORD value;
    int digits, align;
    std::vector<int> cells;  // from x = 10, -1 where nothing is drawn
  } number_cases[] = {
      {"7 in 3 digits, leading zeros", 7, 3, -1, {0, 0, 7, -1}},
      {"7 in 3 digits, -3 alike", 7, -3, -1, {0, 0, 7, -1}},
      {"7 in 3 digits, own digits only", 7, 3, 0, {-1, -1, 7, -1}},
      {"123 in 2 digits", 123, 2, 0, {2, 3, -1}},
      {"0 in its own width", 0, 0, 0, {0, -1}},
      {"7 right-aligned at x + 3 steps", 7, 3, 2, {-1, -1, -1, 7}},
  };
  for (const NumberCase& n : number_cases) {
    Case c(n.name);
    SurfaceRef surface(new_surface(60, 8));
    REQUIRE(surface.get());
    write_image(surface.get(), Image(60, 8, 0x010101 & layout.rgb()));
    // Right alignment puts the field's right edge at x; the case reads from x = 10.
    const int x = n.align == 2 ? 10 + 4 * kStep - kSpacing : 10;
    vek_Number(surface.get(), x, 2, n.value, n.digits, kSpacing, ten_picture.get(), n.align, nullptr);
    const std::vector<int> got = cells_at(surface.get(), ten, 10, 2, static_cast<int>(n.cells.size()));
    CHECK_EQ(show_cells(got), show_cells(n.cells));
  }
  // count includes the sign: -42 in 5 gives minus, two pads, 4 and 2. A number too long keeps its
  // first digits, or its last with flag 0x02. Flag 0x10 shows the minus and 0x20 the plus, which
  // 0x60 holds back for zero. A pad cell the picture lacks still takes up its place.
  struct NumberExCase {
    const char* name;
    int value, count;
    DWORD flags;
    int pad;
    std::vector<int> cells;
  } ex_cases[] = {
      {"-5 with a minus cell", -5, 0, 0x10, 0, {10, 5, -1}},
      {"0 with the plus cell", 0, 0, 0x20, 0, {11, 0, -1}},
      {"0 without it (0x60)", 0, 0, 0x60, 0, {0, -1}},
      {"42 padded to 5", 42, 5, 0, 0, {0, 0, 0, 4, 2, -1}},
      {"-42 with pad cells", -42, 5, 0x10, 9, {10, 9, 9, 4, 2, -1}},
      {"12345 in 3 cells from the left", 12345, 3, 0, 0, {1, 2, 3, -1}},
      {"12345 in 3 cells from the right", 12345, 3, 0x02, 0, {3, 4, 5, -1}},
      {"a negative count draws nothing", 42, -1, 0, 0, {-1, -1}},
      {"a pad cell the picture lacks is left out", 7, 3, 0, 40, {-1, -1, 7, -1}},
      {"the lowest int keeps its minus and first digit", INT_MIN, 0, 0x10, 0, {10, 2, 1, 4}},
  };
  for (const NumberExCase& n : ex_cases) {
    Case c(n.name);
    SurfaceRef surface(new_surface(90, 8));
    REQUIRE(surface.get());
    write_image(surface.get(), Image(90, 8, 0x010101 & layout.rgb()));
    const bool from_right = (n.flags & 0x02) != 0;
    // With flag 0x02, x is the field's right edge: 10 + 3 * 6 - 1 = 27, so the three cells start
    // at 10, 16 and 22.
    const int x = from_right ? 10 + 3 * kStep - kSpacing : 10;
    vek_NumberEx(surface.get(), x, 2, n.value, n.count, kSpacing, twelve_picture.get(), 12, 0, n.flags, 0, n.pad);
    const std::vector<int> got = cells_at(surface.get(), twelve, 10, 2, static_cast<int>(n.cells.size()));
    CHECK_EQ(show_cells(got), show_cells(n.cells));
  }
  {
    Case c("translucent kind: the destination weight from extra");
    SurfaceRef surface(new_surface(30, 8));
    REQUIRE(surface.get());
    write_image(surface.get(), Image(30, 8, 0));
    // The 256 is the destination's weight and the later 1 selects the translucent kind. Value 3 in
    // its own width is one cell at x = 10, so (11, 3) is a pixel of its own colour.
    vek_NumberEx(surface.get(), 10, 2, 3, 0, 0, twelve_picture.get(), 12, 256, 0, 1, 0);
    CHECK_EQ(read_image(surface.get()).at(11, 3), 0u);  // weight 256 keeps the destination
    // Weight 0 drops the destination and cell 3 arrives unblended. It also shows that the pixel
    // read is one the call draws, which the black result before could not.
    vek_NumberEx(surface.get(), 10, 2, 3, 0, 0, twelve_picture.get(), 12, 0, 0, 1, 0);
    CHECK_EQ(read_image(surface.get()).at(11, 3), twelve.colours[3]);
  }
}

}  // namespace
}  // namespace wintest

#if defined(__i386__)

namespace wintest {
namespace {

// Built for 32-bit x86 alone, where stdcall makes the called function remove its arguments from
// the stack. A result of 0 means the stack came back level; a wrong argument count in an export
// would show here.
WIN_GROUP(number_conventions) {
  ExclusiveDisplay display(32);
  REQUIRE(display.ready());
  uint32_t result = 0;
  const uintptr_t surface = reinterpret_cast<uintptr_t>(BackSurface);
  {
    Case c("vek_Number pops its nine arguments");
    // A null picture draws nothing.
    CHECK_EQ(measured("vek_Number", nullptr, {surface, 0, 0, 5, 0, 0, 0, 0, 0}, &result), 0);
  }
  {
    Case c("vek_NumberEx pops its twelve arguments");
    // The seventh argument, the picture, is null here as well, so the call draws nothing and just
    // its stack use is checked.
    CHECK_EQ(
        measured("vek_NumberEx", nullptr, {surface, 0, 0, 5, 0, 0, 0, 10, 0, 0, 0, 0}, &result), 0);
  }
}

}  // namespace
}  // namespace wintest

#endif  // __i386__
