// Logical palettes: made, read and changed, matched against, selected into DCs and realised;
// PALETTEINDEX and PALETTERGB colours wherever a DC draws with a colour, on direct and indexed
// surfaces; DIB_PAL_COLORS tables over the selected palette; the device's own palette.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdi_test_support.h"

namespace {

using gdi_test::SurfaceFormat;
using gdi_test::TestSurface;

// Builds the variable-length LOGPALETTE in a byte block. The struct already has room for one
// entry, so the block is one entry longer than needed. It can go when the function returns,
// because CreatePalette copies the entries.
HPALETTE make_palette(const std::vector<PALETTEENTRY>& entries) {
  std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
  auto* logical = reinterpret_cast<LOGPALETTE*>(block.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(entries.size());
  std::memcpy(logical->palPalEntry, entries.data(), entries.size() * sizeof(PALETTEENTRY));
  return CreatePalette(logical);
}

// A logical palette deleted with the test.
class Palette {
 public:
  explicit Palette(const std::vector<PALETTEENTRY>& entries) : handle_(make_palette(entries)) {}
  // Deletion fails while the palette is selected in a DC, so a test has to select another palette
  // or delete the DC before this runs.
  ~Palette() { DeleteObject(handle_); }
  // Not copyable, since two owners of one handle would both delete it.
  Palette(const Palette&) = delete;
  Palette& operator=(const Palette&) = delete;
  HPALETTE handle() const { return handle_; }

 private:
  HPALETTE handle_;
};

PALETTEENTRY entry(BYTE r, BYTE g, BYTE b, BYTE flags = 0) { return PALETTEENTRY{r, g, b, flags}; }
// Compares the flags along with the colour. PALETTEENTRY is four bytes without padding, so memcmp
// sees nothing else.
bool same(const PALETTEENTRY& a, const PALETTEENTRY& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The surface a case draws on, checked to have the format it names.
void expect_format(const TestSurface& s) {
  EXPECT_EQ(GetDeviceCaps(s.dc(), BITSPIXEL), static_cast<int>(s.format().bits_per_pixel))
      << s.format().name;
}

TEST(GdiPalette, CreatePaletteKeepsItsEntriesAndReadsThemInRanges) {
  // Two entries carry flags, so the comparisons below also show that peFlags is stored and handed
  // back unchanged.
  const std::vector<PALETTEENTRY> entries = {entry(1, 2, 3), entry(4, 5, 6, PC_RESERVED),
                                             entry(7, 8, 9, PC_NOCOLLAPSE), entry(10, 11, 12)};
  Palette palette(entries);
  ASSERT_NE(palette.handle(), nullptr);
  EXPECT_EQ(GetObjectType(palette.handle()), static_cast<DWORD>(OBJ_PAL));
  WORD count = 0;
  EXPECT_EQ(GetObjectA(palette.handle(), sizeof count, &count), static_cast<int>(sizeof count));
  EXPECT_EQ(count, 4);
  // With no buffer and a count of 0 the call returns the palette's size. The last case below
  // passes a count of 0 with a buffer and expects 0.
  EXPECT_EQ(GetPaletteEntries(palette.handle(), 0, 0, nullptr), 4u);

  struct Case {
    UINT start, count, read;
  };
  // Ranges are cut at the end of the palette: 10 from entry 2 gives 2. The start 0xFFFFFFFF plus 2
  // wraps round to 1 in 32 bits, so a check that merely added the two would accept it.
  const Case cases[] = {
      {0, 4, 4}, {1, 2, 2}, {2, 10, 2}, {3, 1, 1}, {4, 1, 0}, {0xFFFFFFFFu, 2, 0}, {0, 0, 0},
  };
  for (const Case& c : cases) {
    // Two slots more than the palette has entries. The 0xEE filling shows any write past the
    // entries that were read.
    PALETTEENTRY out[6];
    std::memset(out, 0xEE, sizeof out);
    ASSERT_EQ(GetPaletteEntries(palette.handle(), c.start, c.count, out), c.read)
        << c.start << "+" << c.count;
    for (UINT i = 0; i < 6; ++i) {
      if (i < c.read) EXPECT_TRUE(same(out[i], entries[c.start + i])) << c.start << "+" << i;
      else EXPECT_TRUE(same(out[i], entry(0xEE, 0xEE, 0xEE, 0xEE))) << "past the range: " << i;
    }
  }
}

TEST(GdiPalette, CreatePaletteRefusesWhatIsNotAPalette) {
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  // The version is valid here, so it is the entry count of 0 that gets the palette refused.
  LOGPALETTE empty{0x300, 0, {}};
  EXPECT_EQ(CreatePalette(&empty), nullptr);
  // Calls on something that is not a palette fail as Win32's do.
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  PALETTEENTRY e{};
  // The handle is valid but of the wrong kind, so a null test alone would not catch it. The entry
  // calls report 0 entries, while the matching call returns CLR_INVALID, because 0 would be a
  // usable index.
  EXPECT_EQ(GetPaletteEntries(reinterpret_cast<HPALETTE>(brush), 0, 1, &e), 0u);
  EXPECT_EQ(SetPaletteEntries(reinterpret_cast<HPALETTE>(brush), 0, 1, &e), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(reinterpret_cast<HPALETTE>(brush), RGB(0, 0, 0)), CLR_INVALID);
  EXPECT_EQ(GetNearestPaletteIndex(nullptr, RGB(0, 0, 0)), CLR_INVALID);
  DeleteObject(brush);
}

TEST(GdiPalette, SetPaletteEntriesChangesTheRangeCutToThePalette) {
  struct Case {
    UINT start, count, set;
  };
  // The palette has three entries. Five from entry 2 sets one, and a start at 3, just past the
  // end, sets none.
  const Case cases[] = {{0, 3, 3}, {1, 1, 1}, {2, 5, 1}, {3, 1, 0}, {0, 0, 0}};
  const PALETTEENTRY given[5] = {entry(90, 91, 92), entry(93, 94, 95), entry(96, 97, 98),
                                 entry(99, 100, 101), entry(102, 103, 104)};
  for (const Case& c : cases) {
    const std::vector<PALETTEENTRY> before = {entry(1, 1, 1), entry(2, 2, 2), entry(3, 3, 3)};
    // Made anew for each case, so changes from one range cannot hide a mistake in the next.
    Palette palette(before);
    ASSERT_EQ(SetPaletteEntries(palette.handle(), c.start, c.count, given), c.set)
        << c.start << "+" << c.count;
    PALETTEENTRY now[3];
    ASSERT_EQ(GetPaletteEntries(palette.handle(), 0, 3, now), 3u);
    for (UINT i = 0; i < 3; ++i) {
      // Uses the number actually set, not the number asked for. The first colour given goes to
      // c.start and not to entry 0: for 5 from entry 2, entry 2 becomes given[0] and the others
      // keep their old values.
      const bool changed = i >= c.start && i < c.start + c.set;
      EXPECT_TRUE(same(now[i], changed ? given[i - c.start] : before[i]))
          << c.start << "+" << c.count << " entry " << i;
    }
  }
}

TEST(GdiPalette, DefaultPaletteHoldsTheTwentyStaticColoursAndCannotBeChanged) {
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(GetObjectType(stock), static_cast<DWORD>(OBJ_PAL));
  // The 20 entries are the colours Windows reserves, ten for each end of a device palette. The
  // cases below include entries on both sides of that join.
  ASSERT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
  struct Case {
    UINT index;
    PALETTEENTRY colour;
  };
  const Case cases[] = {{0, entry(0, 0, 0)},       {1, entry(128, 0, 0)},     {7, entry(192, 192, 192)},
                        {8, entry(192, 220, 192)}, {12, entry(128, 128, 128)}, {13, entry(255, 0, 0)},
                        {19, entry(255, 255, 255)}};
  for (const Case& c : cases) {
    PALETTEENTRY e{};
    ASSERT_EQ(GetPaletteEntries(stock, c.index, 1, &e), 1u);
    EXPECT_TRUE(same(e, c.colour)) << c.index;
  }
  const PALETTEENTRY grey = entry(50, 50, 50);
  // Stock palettes are shared, so the change must be refused with 0. The entry is then read back
  // to show that it really stayed black.
  EXPECT_EQ(SetPaletteEntries(stock, 0, 1, &grey), 0u);
  PALETTEENTRY first{};
  GetPaletteEntries(stock, 0, 1, &first);
  EXPECT_TRUE(same(first, entry(0, 0, 0)));
  EXPECT_TRUE(DeleteObject(stock)) << "deleting a stock object does no harm";
  EXPECT_EQ(GetPaletteEntries(stock, 0, 0, nullptr), 20u);
}

TEST(GdiPalette, GetNearestPaletteIndexMatchesTheCurrentEntries) {
  // Entries 1 and 3 are the same red, to show which of two equal matches wins. Black and dark grey
  // are close together, so small changes in the colour asked for decide between them.
  Palette palette({entry(0, 0, 0), entry(255, 0, 0), entry(0, 0, 255), entry(255, 0, 0), entry(20, 20, 20)});
  struct Case {
    COLORREF colour;
    UINT index;
  };
  // By squared distance, (12,12,12) is 432 from black and 192 from (20,20,20), so entry 4 wins.
  // For (9,9,9) the figures are 243 and 363, so entry 0 does. PALETTEINDEX(1) has the low bytes of
  // (1,0,0), which is nearest to black.
  const Case cases[] = {
      {RGB(0, 0, 0), 0},
      {RGB(255, 0, 0), 1},          // the lowest of two equal entries
      {RGB(200, 30, 30), 1},
      {RGB(12, 12, 12), 4},
      {RGB(9, 9, 9), 0},
      {RGB(10, 10, 240), 2},
      {PALETTERGB(10, 10, 240), 2}, // the kind of colour does not matter
      {PALETTEINDEX(1), 0},         // its low bytes are matched as a colour
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetNearestPaletteIndex(palette.handle(), c.colour), c.index) << std::hex << c.colour;
  // Changed entries are matched from then on.
  const PALETTEENTRY dark = entry(9, 9, 9);
  // Overwrites the only blue. (9,9,9) now has an exact match at 2, and (10,10,240) has to settle
  // for the lightest of the dark entries, the grey at 4.
  ASSERT_EQ(SetPaletteEntries(palette.handle(), 2, 1, &dark), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(palette.handle(), RGB(9, 9, 9)), 2u);
  EXPECT_EQ(GetNearestPaletteIndex(palette.handle(), RGB(10, 10, 240)), 4u);
}

TEST(GdiPalette, SelectPaletteReturnsThePreviousOneAndHoldsTheSelected) {
  TestSurface s(gdi_test::kPal8, 2, 2);
  expect_format(s);
  HPALETTE stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // A bare handle and not a Palette, because the test deletes it itself and checks the result both
  // while it is selected and after.
  HPALETTE first = make_palette({entry(1, 2, 3)});
  Palette second({entry(4, 5, 6), entry(7, 8, 9)});
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PAL), stock);
  EXPECT_EQ(SelectPalette(s.dc(), first, FALSE), stock);
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PAL), first);
  EXPECT_FALSE(DeleteObject(first)) << "a selected palette stays";
  // The third argument asks for a background palette. It must not affect which palette is returned
  // or selected.
  EXPECT_EQ(SelectPalette(s.dc(), second.handle(), TRUE), first);
  EXPECT_EQ(SelectPalette(s.dc(), stock, FALSE), second.handle());
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PAL), stock);
  EXPECT_TRUE(DeleteObject(first)) << "deselected, it can be deleted";
  EXPECT_EQ(GetObjectType(first), 0u);

  // Bad DCs and palettes change nothing.
  EXPECT_EQ(SelectPalette(nullptr, second.handle(), FALSE), nullptr);
  // Refused calls return null, which is no palette the DC can have held. The check of the current
  // palette below shows that the selection stayed.
  EXPECT_EQ(SelectPalette(s.dc(), nullptr, FALSE), nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  EXPECT_EQ(SelectPalette(s.dc(), reinterpret_cast<HPALETTE>(brush), FALSE), nullptr);
  DeleteObject(brush);
  EXPECT_EQ(GetCurrentObject(s.dc(), OBJ_PAL), stock);

  // Deleting the DC lets its palette go.
  HDC memory = CreateCompatibleDC(nullptr);
  // Returns the stock palette because the memory DC is new. The palette stays selected there, so
  // it cannot be deleted until that DC goes.
  ASSERT_EQ(SelectPalette(memory, second.handle(), FALSE), stock);
  EXPECT_FALSE(DeleteObject(second.handle()));
  DeleteDC(memory);
  // Goes through the same steps with another palette and checks the delete itself, as a Palette's
  // destructor does not report whether its delete worked.
  Palette third({entry(0, 0, 0)});
  HDC other = CreateCompatibleDC(nullptr);
  SelectPalette(other, third.handle(), FALSE);
  DeleteDC(other);
  EXPECT_TRUE(DeleteObject(third.handle()));
}

TEST(GdiPalette, RealizePaletteCountsTheEntriesOnIndexedDcs) {
  Palette palette({entry(1, 2, 3), entry(4, 5, 6), entry(7, 8, 9)});
  struct Case {
    SurfaceFormat format;
    bool select;
    UINT realised;
  };
  // The result is the size of the selected palette, 3 for the one made here or 20 for the stock
  // one. Direct-colour DCs have no device palette to map to, so they give 0 even with a palette
  // selected.
  const Case cases[] = {
      {gdi_test::kPal8, true, 3},
      {gdi_test::kPal8, false, 20},  // DEFAULT_PALETTE
      {gdi_test::kXrgb32, true, 0},
      {gdi_test::kRgb565, true, 0},
  };
  for (const Case& c : cases) {
    TestSurface s(c.format, 2, 2);
    expect_format(s);
    if (c.select) SelectPalette(s.dc(), palette.handle(), FALSE);
    EXPECT_EQ(RealizePalette(s.dc()), c.realised) << c.format.name;
    EXPECT_EQ(s.touched_pixels(), 0) << c.format.name;
    // The palette is shared by all the cases, so it is taken out of each DC before its surface
    // goes.
    SelectPalette(s.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
  }
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
}

// Each way a DC draws with a colour, drawing `colour` at least at (1, 1).
struct Drawer {
  const char* name;
  // A plain function pointer is enough, because the lambdas in the table capture nothing.
  void (*draw)(HDC dc, COLORREF colour);
};

// The colour reaches the DC by five routes: directly, through a brush, through a pen, and as the
// background or text colour. Some leave their colour set in the DC, so callers use a new surface
// for each drawing.
const Drawer kDrawers[] = {
    {"SetPixel", [](HDC dc, COLORREF colour) { SetPixel(dc, 1, 1, colour); }},
    {"brush",
     [](HDC dc, COLORREF colour) {
       HBRUSH brush = CreateSolidBrush(colour);
       HGDIOBJ old = SelectObject(dc, brush);
       PatBlt(dc, 0, 0, 3, 3, PATCOPY);
       SelectObject(dc, old);
       DeleteObject(brush);
     }},
    {"pen",
     [](HDC dc, COLORREF colour) {
       // The line covers columns 0 to 2 of row 1, which includes the pixel the tests read. Its end
       // at column 3 is left out.
       HPEN pen = CreatePen(PS_SOLID, 1, colour);
       HGDIOBJ old = SelectObject(dc, pen);
       MoveToEx(dc, 0, 1, nullptr);
       LineTo(dc, 3, 1);
       SelectObject(dc, old);
       DeleteObject(pen);
     }},
    {"opaque text background",
     [](HDC dc, COLORREF colour) {
       SetBkColor(dc, colour);
       const RECT area{0, 0, 3, 3};
       // With a count of 0 there are no letters to draw, so the rectangle is filled with the
       // background colour and nothing else touches it.
       ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, "", 0, nullptr);
     }},
    {"text colour of a monochrome bitmap's 0 bits",
     [](HDC dc, COLORREF colour) {
       const BYTE zeros[8] = {};
       // Rows of a bitmap made this way are padded to 16 bits, so three rows take 6 of the 8
       // bytes.
       HBITMAP mono = CreateBitmap(3, 3, 1, 1, zeros);
       HDC source = CreateCompatibleDC(dc);
       HGDIOBJ old = SelectObject(source, mono);
       // A copy from a monochrome bitmap to a colour DC turns its 0 bits into the destination's
       // text colour and its 1 bits into the background colour, so the colour is set on dc and not
       // on source.
       SetTextColor(dc, colour);
       BitBlt(dc, 0, 0, 3, 3, source, 0, 0, SRCCOPY);
       SelectObject(source, old);
       DeleteDC(source);
       DeleteObject(mono);
     }},
};

// The top byte is set, so it cannot equal a 0xRRGGBB colour that a case expects.
constexpr uint32_t kUndrawn = 0xFFFFFFFFu;

// The test surfaces' 8-bit palette is a 6x6x6 cube of multiples of 51, then a grey ramp.
const std::vector<PALETTEENTRY> kGamePalette = {
    entry(0, 51, 102),                // 0
    entry(204, 0, 0),                 // 1
    entry(7, 0, 0, PC_EXPLICIT),      // 2: the device's index 7, (0, 51, 51) in the cube
    entry(153, 153, 51),              // 3
};

TEST(GdiPaletteColours, PaletteColoursDrawTheirEntriesOnEveryFormat) {
  struct Case {
    const char* name;
    COLORREF colour;
    uint32_t direct_rgb;  // what a 16 or 32-bit DC draws (kUndrawn: not checked)
    uint32_t indexed_rgb;  // what the 8-bit DC draws
  };
  // On the 8-bit DC, PALETTERGB(150,20,20) first finds the nearest logical entry, 1, and draws
  // 0xCC0000. Plain RGB goes straight to the device's colours, where (153,0,0) is nearer. A direct
  // DC needs no matching and draws 0x961414 for both.
  const Case cases[] = {
      {"PALETTEINDEX(1)", PALETTEINDEX(1), 0xCC0000, 0xCC0000},
      {"PALETTEINDEX(3)", PALETTEINDEX(3), 0x999933, 0x999933},
      {"PALETTEINDEX past the end is entry 0", PALETTEINDEX(40), 0x003366, 0x003366},
      {"PALETTERGB matches the logical palette on the 8-bit DC only", PALETTERGB(150, 20, 20),
       0x961414, 0xCC0000},
      {"plain RGB is not matched against it", RGB(150, 20, 20), 0x961414, 0x990000},
      {"PC_EXPLICIT draws its device index", PALETTEINDEX(2), kUndrawn, 0x003333},
  };
  const SurfaceFormat formats[] = {gdi_test::kXrgb32, gdi_test::kRgb565, gdi_test::kRgb24,
                                   gdi_test::kPal8};
  Palette palette(kGamePalette);
  for (const SurfaceFormat& format : formats) {
    const bool indexed = format.bits_per_pixel == 8;
    for (const Drawer& drawer : kDrawers) {
      for (const Case& c : cases) {
        const uint32_t expected = indexed ? c.indexed_rgb : c.direct_rgb;
        if (expected == kUndrawn) continue;
        // A new surface each time, so colours a drawer leaves in the DC, or pixels from the case
        // before, cannot make a later case pass.
        TestSurface s(format, 4, 4);
        expect_format(s);
        HPALETTE old = SelectPalette(s.dc(), palette.handle(), FALSE);
        drawer.draw(s.dc(), c.colour);
        // Takes the shared palette out of the DC before the surface goes, so that it can be
        // deleted at the end of the test.
        SelectPalette(s.dc(), old, FALSE);
        const std::string what = std::string(format.name) + ", " + drawer.name + ": " + c.name;
        // The 8-bit result is compared as a colour. The direct formats are compared as raw pixels,
        // because RGB565 cannot hold all eight bits of each part and the expected colour has to be
        // reduced the same way.
        if (indexed) EXPECT_EQ(s.rgb(1, 1), expected) << what;
        else EXPECT_EQ(s.pixel(1, 1), s.value_of_rgb(expected)) << what;
        // The colour alone would not prove that index 7 was used, since another index might show
        // the same one, so the stored byte is checked too.
        if (c.colour == PALETTEINDEX(2) && indexed) EXPECT_EQ(s.pixel(1, 1), 7u) << what;
        EXPECT_TRUE(s.guards_intact()) << what;
      }
    }
  }
}

TEST(GdiPaletteColours, WithoutASelectedPaletteTheyNameTheDefaultPalette) {
  const SurfaceFormat formats[] = {gdi_test::kXrgb32, gdi_test::kPal8};
  for (const SurfaceFormat& format : formats) {
    for (const Drawer& drawer : kDrawers) {
      TestSurface s(format, 4, 4);
      expect_format(s);
      // Entry 13 is (255, 0, 0), as the default palette's own test checks. The 8-bit surface has
      // that exact colour, so both formats give the same result.
      drawer.draw(s.dc(), PALETTEINDEX(13));  // Windows's static red
      EXPECT_EQ(s.rgb(1, 1), 0xFF0000u) << format.name << ", " << drawer.name;
    }
  }
}

TEST(GdiPaletteColours, ChangedEntriesAreDrawnFromThenOn) {
  TestSurface s(gdi_test::kXrgb32, 4, 4);
  expect_format(s);
  Palette palette(kGamePalette);
  HPALETTE old = SelectPalette(s.dc(), palette.handle(), FALSE);
  // The brush keeps the index and not the colour it stands for at this moment. The entry is looked
  // up at each fill, which is why one brush gives two colours below.
  HBRUSH brush = CreateSolidBrush(PALETTEINDEX(1));
  HGDIOBJ old_brush = SelectObject(s.dc(), brush);
  PatBlt(s.dc(), 0, 0, 1, 1, PATCOPY);
  const PALETTEENTRY green = entry(0, 200, 0);
  ASSERT_EQ(SetPaletteEntries(palette.handle(), 1, 1, &green), 1u);
  PatBlt(s.dc(), 1, 0, 1, 1, PATCOPY);
  // Pixels already drawn on a direct surface keep their colour when the palette changes. Only the
  // fill made afterwards shows the new green, 200 or 0xC8.
  EXPECT_EQ(s.rgb(0, 0), 0xCC0000u);
  EXPECT_EQ(s.rgb(1, 0), 0x00C800u);
  SelectObject(s.dc(), old_brush);
  DeleteObject(brush);
  SelectPalette(s.dc(), old, FALSE);
}

TEST(GdiPaletteColours, DcsPensAndBrushesKeepThePaletteColourAsGiven) {
  TestSurface s(gdi_test::kXrgb32, 2, 2);
  expect_format(s);
  struct Case {
    COLORREF given, kept;
  };
  // The top byte tells the kinds apart: 0x01 for an index, 0x02 for a colour to match. In
  // 0x10030201 it is neither, so it is cleared and the plain colour 0x00030201 is left.
  const Case cases[] = {
      {PALETTEINDEX(3), 0x01000003},
      {PALETTERGB(1, 2, 3), 0x02030201},
      {RGB(1, 2, 3), RGB(1, 2, 3)},
      {0x10030201, RGB(1, 2, 3)},  // other high bytes are dropped
  };
  for (const Case& c : cases) {
    // The colour must come back as it was given and not as the entry it names, or later changes to
    // the palette could not affect it.
    SetTextColor(s.dc(), c.given);
    EXPECT_EQ(GetTextColor(s.dc()), c.kept) << std::hex << c.given;
    SetBkColor(s.dc(), c.given);
    EXPECT_EQ(GetBkColor(s.dc()), c.kept) << std::hex << c.given;
    HBRUSH brush = CreateSolidBrush(c.given);
    LOGBRUSH lb{};
    ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, c.kept) << std::hex << c.given;
    DeleteObject(brush);
    HPEN pen = CreatePen(PS_SOLID, 1, c.given);
    LOGPEN lp{};
    ASSERT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, c.kept) << std::hex << c.given;
    DeleteObject(pen);
  }
}

// An 8-bit DIB of two pixels, 0 and 1, with a DIB_PAL_COLORS table of two indices.
struct PalColoursDib {
  // The table must follow the header directly, because info() hands out the header's address as a
  // BITMAPINFO and GDI reads the colour table from just behind it.
  BITMAPINFOHEADER header{};
  WORD table[2];
  // One row of two pixels, padded to the four bytes that DIB rows are aligned to.
  BYTE pixels[4] = {0, 1, 0, 0};
  PalColoursDib(WORD first, WORD second) : table{first, second} {
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 1;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    // The table has two entries. Left at 0, this field would mean 256 for an 8-bit DIB, and GDI
    // would read past the end of the table.
    header.biClrUsed = 2;
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(&header); }
};

TEST(GdiPaletteColours, DibPalColoursIndexTheSelectedPalette) {
  struct Case {
    SurfaceFormat format;
    bool select;
    WORD first, second;
    uint32_t left, right;
  };
  // A pixel goes through two lookups. In the first case pixel 0 takes table entry 0, which is 3,
  // and palette entry 3 is 0x999933. Pixel 1 takes table entry 1, which is 1, and gives 0xCC0000.
  const Case cases[] = {
      {gdi_test::kXrgb32, true, 3, 1, 0x999933, 0xCC0000},
      {gdi_test::kPal8, true, 0, 3, 0x003366, 0x999933},
      // Nothing selected: the indices are the 8-bit surface's own.
      {gdi_test::kPal8, false, 5, 250, 0x0000FF, 0xCCCCCC},
  };
  Palette palette(kGamePalette);
  for (const Case& c : cases) {
    TestSurface s(c.format, 2, 1);
    expect_format(s);
    // Null marks the case that selects nothing, so the end of the loop knows there is nothing to
    // put back.
    HPALETTE old = c.select ? SelectPalette(s.dc(), palette.handle(), FALSE) : nullptr;
    const PalColoursDib dib(c.first, c.second);
    // The return value is the number of rows copied, 1 for this DIB.
    ASSERT_EQ(SetDIBitsToDevice(s.dc(), 0, 0, 2, 1, 0, 0, 0, 1, dib.pixels, dib.info(), DIB_PAL_COLORS), 1)
        << c.format.name;
    EXPECT_EQ(s.rgb(0, 0), c.left) << c.format.name << " " << c.first;
    EXPECT_EQ(s.rgb(1, 0), c.right) << c.format.name << " " << c.second;
    if (old) SelectPalette(s.dc(), old, FALSE);
  }
}

TEST(GdiPalette, GetSystemPaletteEntriesReadsAnIndexedDcsOwnPalette) {
  TestSurface indexed(gdi_test::kPal8, 2, 2);
  expect_format(indexed);
  EXPECT_EQ(GetSystemPaletteEntries(indexed.dc(), 0, 0, nullptr), 256u);
  struct Case {
    UINT start, count, read;
  };
  // The device palette has 256 entries, so 10 from entry 250 are cut to 6, and a start at 256
  // reads none.
  const Case cases[] = {{0, 256, 256}, {10, 3, 3}, {250, 10, 6}, {256, 1, 0}};
  for (const Case& c : cases) {
    // One slot more than asked for, so even the full read of 256 has a marked slot behind it to
    // show a write too far.
    std::vector<PALETTEENTRY> out(c.count + 1, entry(0xEE, 0xEE, 0xEE, 0xEE));
    ASSERT_EQ(GetSystemPaletteEntries(indexed.dc(), c.start, c.count, out.data()), c.read)
        << c.start << "+" << c.count;
    for (UINT i = 0; i < c.read; ++i) {
      const DWORD rgb = indexed.palette[c.start + i];
      EXPECT_TRUE(same(out[i], entry(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb))))
          << c.start + i;
    }
    EXPECT_TRUE(same(out[c.read], entry(0xEE, 0xEE, 0xEE, 0xEE)));
  }
  // A selected logical palette does not change the device's.
  Palette palette(kGamePalette);
  // Entry 0 of this palette is (0, 51, 102) and the device's is black, so reading black after
  // realising shows that the device palette was left alone.
  SelectPalette(indexed.dc(), palette.handle(), FALSE);
  RealizePalette(indexed.dc());
  PALETTEENTRY first{};
  ASSERT_EQ(GetSystemPaletteEntries(indexed.dc(), 0, 1, &first), 1u);
  EXPECT_TRUE(same(first, entry(0, 0, 0)));
  SelectPalette(indexed.dc(), static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);

  TestSurface direct(gdi_test::kXrgb32, 2, 2);
  expect_format(direct);
  PALETTEENTRY e{};
  EXPECT_EQ(GetSystemPaletteEntries(direct.dc(), 0, 1, &e), 0u);
  EXPECT_EQ(GetSystemPaletteEntries(nullptr, 0, 1, &e), 0u);
}

}  // namespace
