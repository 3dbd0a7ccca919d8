// BltFast and Blt: keyed copies, rectangle checks, stretching, colour fill, clip lists and
// window clipping, formats that do not match.
#include <algorithm>

#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

// Runs BltFast and Blt on small surfaces and compares the destination pixel by pixel with values
// worked out from the coordinates. A test fills or patterns its surfaces through Pixels, makes the
// copy, then reads the result back through a new Pixels. Pixels holds a lock on its surface for as
// long as it lives, so the ones used for filling sit in their own blocks and end before the
// surface takes part in a blit. Clipper tests attach the clipper before blitting, since it changes
// which destination rectangles are accepted.
class DdrawBlit : public DdrawTest {
 protected:
  void SetUp() override {
    DdrawTest::SetUp();
    normal_mode();
  }
  // A w x h surface whose pixel (x, y) is value(x, y).
  IDirectDrawSurface* patterned(LONG w, LONG h, const Format& f,
                                uint32_t (*value)(LONG, LONG)) {
    IDirectDrawSurface* s = offscreen(w, h, DDSCAPS_SYSTEMMEMORY, &f);
    // The lock held by px ends on return, so the caller gets a surface that is ready to blit from.
    Pixels px(s);
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) px.set(x, y, value(x, y));
    return s;
  }
};

// Distinct for each pixel while x stays below 16, and never 0, so a copied pixel can be told from
// a cleared one. Pixel (5, 3) is 3 * 16 + 5 + 1 = 54.
uint32_t coordinates(LONG x, LONG y) { return static_cast<uint32_t>(y * 16 + x + 1); }

TEST_F(DdrawBlit, BltFastCopiesAndKeysEveryFormat) {
  for (const Format& f : kAllFormats) {
    // Source: 4 x 2, the key (5) in column 1.
    IDirectDrawSurface* src = patterned(4, 2, f, [](LONG x, LONG y) -> uint32_t {
      // Opaque values run from 0x10 to 0x17, so none equals the key 5 or the background 0x77.
      return x == 1 ? 5u : static_cast<uint32_t>(0x10 + y * 4 + x);
    });
    set_key(src, 5);
    IDirectDrawSurface* dst = offscreen(8, 4, DDSCAPS_SYSTEMMEMORY, &f);
    {
      Pixels d(dst);
      // A non-zero background shows that keyed pixels are left as they were, not written as 0.
      d.fill(0x77);
    }
    ASSERT_EQ(dst->BltFast(2, 1, src, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY), DD_OK)
        << f.name;
    Pixels d(dst);
    for (LONG y = 0; y < 4; ++y) {
      for (LONG x = 0; x < 8; ++x) {
        const bool inside = x >= 2 && x < 6 && y >= 1 && y < 3;
        // The copy starts at (2, 1), so destination (4, 2) shows source (2, 1), which is 0x16.
        // Source column 1 holds the key and lands on column 3, which keeps the background.
        const uint32_t expected =
            inside && x != 3 ? 0x10 + (y - 1) * 4 + (x - 2) : 0x77;
        EXPECT_EQ(d.get(x, y), expected) << f.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(DdrawBlit, KeyIgnoresBitsOutsideTheColourMasks) {
  // The top byte of 32-bit pixels and the top bit of 5-5-5 pixels take no part in the key.
  struct Case {
    const Format* format;
    uint32_t pixel, key;
  } cases[] = {{&kXrgb8888, 0xFF123456, 0x00123456}, {&kRgb555, 0x8000 | 0x1234, 0x1234}};
  for (const Case& c : cases) {
    IDirectDrawSurface* src = offscreen(1, 1, DDSCAPS_SYSTEMMEMORY, c.format);
    {
      Pixels(src).set(0, 0, c.pixel);
    }
    set_key(src, c.key);
    IDirectDrawSurface* dst = offscreen(1, 1, DDSCAPS_SYSTEMMEMORY, c.format);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    // The destination starts at 0 and must stay so. A compare of all 16 bits would take 0x9234 for
    // different from the key 0x1234 and copy the pixel.
    EXPECT_EQ(Pixels(dst).get(0, 0), 0u) << c.format->name;
  }
}

TEST_F(DdrawBlit, BltFastRefusesRectanglesThatDoNotFit) {
  IDirectDrawSurface* src = patterned(10, 10, kRgb565, coordinates);
  IDirectDrawSurface* dst = offscreen(20, 20, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  // The source is 10 wide and the destination 20, so x = 10 ends exactly on the edge and x = 11
  // ends at 21. As a DWORD, -1 is 0xFFFFFFFF; adding the width 10 in 32 bits wraps to 9, which
  // would look like a fit, so the check must not rely on that sum.
  struct Case {
    const char* name;
    DWORD x, y;
    RECT from;
    HRESULT expected;
  } cases[] = {
      {"fits exactly at the corner", 10, 10, {0, 0, 10, 10}, DD_OK},
      {"one column over", 11, 0, {0, 0, 10, 10}, DDERR_INVALIDRECT},
      {"one row over", 0, 11, {0, 0, 10, 10}, DDERR_INVALIDRECT},
      {"negative x", static_cast<DWORD>(-1), 0, {0, 0, 10, 10}, DDERR_INVALIDRECT},
      {"source outside its surface", 0, 0, {5, 5, 11, 10}, DDERR_INVALIDRECT},
      {"empty source", 0, 0, {3, 3, 3, 8}, DDERR_INVALIDRECT},
      {"inverted source", 0, 0, {8, 3, 3, 8}, DDERR_INVALIDRECT},
  };
  for (const Case& c : cases) {
    {
      Pixels(dst).fill(0);
    }
    // BltFast takes a pointer to a non-const RECT, so the const case needs a local copy.
    RECT from = c.from;
    EXPECT_EQ(dst->BltFast(c.x, c.y, src, &from, DDBLTFAST_WAIT), c.expected) << c.name;
    if (c.expected != DD_OK) {
      // No source pixel is 0, so even one copied pixel would leave a non-zero byte here.
      const std::vector<uint8_t> rows = Pixels(dst).rows();
      EXPECT_EQ(std::count(rows.begin(), rows.end(), 0), static_cast<long>(rows.size()))
          << c.name << ": nothing copied";
    }
  }
}

TEST_F(DdrawBlit, BlitErrors) {
  IDirectDrawSurface* src = patterned(4, 4, kRgb565, coordinates);
  IDirectDrawSurface* other_format = offscreen(4, 4, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  IDirectDrawSurface* dst = offscreen(8, 8, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  // Neither call converts between formats: a 32-bit source is refused for a 16-bit destination.
  EXPECT_EQ(dst->BltFast(0, 0, other_format, nullptr, 0), DDERR_INVALIDPIXELFORMAT);
  EXPECT_EQ(dst->Blt(nullptr, other_format, nullptr, DDBLT_WAIT, nullptr),
            DDERR_INVALIDPIXELFORMAT);
  EXPECT_EQ(dst->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
  // Asking for a source key is an error when the source has none set; the copy does not fall back
  // to a plain one.
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC, nullptr), DDERR_NOCOLORKEY);
  // The right edge, 9, is one column past the 8 x 8 surface.
  RECT outside{4, 4, 9, 8};
  EXPECT_EQ(dst->Blt(&outside, src, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT)
      << "without a clipper the destination must lie inside the surface";
  // The fill colour travels in the DDBLTFX record, so a colour fill without one has nothing to
  // fill with.
  EXPECT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
  // Skip no calls, then fail one. The same arguments succeed once the fault is spent, as the last
  // BltFast shows.
  zp_fail_next(ZP_OP_BLT, 0, 1);
  EXPECT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DDERR_GENERIC);
  zp_fail_next(ZP_OP_BLT_FAST, 0, 1);
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DDERR_GENERIC);
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DD_OK);
}

TEST_F(DdrawBlit, StretchUsesNearestSampling) {
  // Centre sampling: destination column i of n reads source column ((2i + 1) * m) / (2n).
  IDirectDrawSurface* src = patterned(4, 2, kXrgb8888, coordinates);
  IDirectDrawSurface* dst = offscreen(8, 4, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  Pixels d(dst);
  // When the size doubles, the formula comes to i / 2: column 5 reads (11 * 4) / 16 = 2.
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(d.get(x, y), coordinates(x / 2, y / 2)) << x << "," << y;

  // Shrinking 8 -> 3 columns reads columns 1, 4 and 6.
  IDirectDrawSurface* wide = patterned(8, 1, kXrgb8888, coordinates);
  // With m = 8 and n = 3 the divisions are 8 / 6 = 1, 24 / 6 = 4 and 40 / 6 = 6, rounded down.
  IDirectDrawSurface* narrow = offscreen(3, 1, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  ASSERT_EQ(narrow->Blt(nullptr, wide, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  Pixels n(narrow);
  EXPECT_EQ(n.get(0, 0), coordinates(1, 0));
  EXPECT_EQ(n.get(1, 0), coordinates(4, 0));
  EXPECT_EQ(n.get(2, 0), coordinates(6, 0));
}

TEST_F(DdrawBlit, KeyedStretchAndKeyOverride) {
  IDirectDrawSurface* src = patterned(2, 1, kRgb565, [](LONG x, LONG) -> uint32_t {
    return x == 0 ? 0xF800u : 0x001Fu;
  });
  set_key(src, 0xF800);
  IDirectDrawSurface* dst = offscreen(4, 1, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  // Each source column covers two destination columns. The left pair reads the key 0xF800 and
  // stays 0, the right pair receives 0x001F.
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
  {
    Pixels d(dst);
    EXPECT_EQ(d.get(0, 0), 0u);
    EXPECT_EQ(d.get(1, 0), 0u);
    EXPECT_EQ(d.get(2, 0), 0x001Fu);
    EXPECT_EQ(d.get(3, 0), 0x001Fu);
  }
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.ddckSrcColorkey = DDCOLORKEY{0x001F, 0x001F};
  {
    // Columns 2 and 3 still hold 0x001F from the first blit; without this clearing, a skipped
    // pixel there could not be told from a copied one.
    Pixels(dst).fill(0);
  }
  // The key in fx takes the place of the one set on the surface, so the outcome swaps: 0xF800 is
  // now drawn and 0x001F is skipped.
  ASSERT_EQ(dst->Blt(nullptr, src, nullptr, DDBLT_KEYSRCOVERRIDE, &fx), DD_OK);
  Pixels o(dst);
  EXPECT_EQ(o.get(0, 0), 0xF800u);
  EXPECT_EQ(o.get(3, 0), 0u);
}

TEST_F(DdrawBlit, ColourFill) {
  for (const Format& f : kAllFormats) {
    IDirectDrawSurface* dst = offscreen(6, 4, DDSCAPS_SYSTEMMEMORY, &f);
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0xAABBCCDD;
    // Right and bottom are exclusive, so this covers columns 1 to 3 of rows 1 and 2.
    RECT r{1, 1, 4, 3};
    ASSERT_EQ(dst->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK) << f.name;
    Pixels d(dst);
    // The fill value is a raw pixel cut to the pixel size: 16 bits keep 0xCCDD. The 32-bit case
    // stands apart because shifting a 32-bit value by 32 is undefined.
    const uint32_t full = f.bits_per_pixel == 32 ? 0xAABBCCDDu
                                                 : 0xAABBCCDDu & ((1u << f.bits_per_pixel) - 1);
    for (LONG y = 0; y < 4; ++y)
      for (LONG x = 0; x < 6; ++x)
        EXPECT_EQ(d.get(x, y), x >= 1 && x < 4 && y >= 1 && y < 3 ? full : 0u)
            << f.name << " " << x << "," << y;
  }
}

TEST_F(DdrawBlit, ClipListLimitsBlits) {
  IDirectDrawSurface* dst = offscreen(10, 10, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &clipper, nullptr), DD_OK);
  std::vector<uint8_t> storage;
  // The second rectangle reaches to column 20, past the 10-pixel surface, which a clip list may
  // do.
  ASSERT_EQ(clipper->SetClipList(make_region(storage, {{0, 0, 3, 10}, {7, 2, 20, 5}}), 0), DD_OK);
  ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
  IDirectDrawClipper* attached = nullptr;
  ASSERT_EQ(dst->GetClipper(&attached), DD_OK);
  EXPECT_EQ(attached, clipper);
  // GetClipper adds a reference for its caller, which has to be given back.
  attached->Release();

  // With a clipper the destination may hang over the edge.
  IDirectDrawSurface* src = patterned(12, 12, kXrgb8888, coordinates);
  // The rectangle is 12 x 12 like the source, so nothing is scaled, and destination (x, y) shows
  // source (x + 1, y + 1).
  RECT to{-1, -1, 11, 11};
  ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  {
    Pixels d(dst);
    for (LONG y = 0; y < 10; ++y) {
      for (LONG x = 0; x < 10; ++x) {
        const bool visible = x < 3 || (x >= 7 && y >= 2 && y < 5);
        EXPECT_EQ(d.get(x, y), visible ? coordinates(x + 1, y + 1) : 0u) << x << "," << y;
      }
    }
  }
  // BltFast does not clip, so it refuses a surface with a clipper.
  EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DDERR_UNSUPPORTED);

  // GetClipList: size query, too small, then the rectangles.
  DWORD size = 0;
  ASSERT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DD_OK);
  EXPECT_EQ(size, sizeof(RGNDATAHEADER) + 2 * sizeof(RECT));
  std::vector<uint8_t> out(size);
  // One byte short of the size just reported, the smallest shortfall that must be refused.
  DWORD small = size - 1;
  EXPECT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(out.data()), &small),
            DDERR_REGIONTOOSMALL);
  ASSERT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(out.data()), &size), DD_OK);
  RGNDATAHEADER header;
  std::memcpy(&header, out.data(), sizeof(header));
  EXPECT_EQ(header.nCount, 2u);
  // The bound keeps the 20 that was passed in: the list is not trimmed to the surface it was
  // attached to.
  EXPECT_EQ(header.rcBound.right, 20);

  ASSERT_EQ(dst->SetClipper(nullptr), DD_OK);
  EXPECT_EQ(dst->GetClipper(&attached), DDERR_NOCLIPPERATTACHED);
  // A clipper with neither list nor window has nothing to clip by.
  ASSERT_EQ(clipper->SetClipList(nullptr, 0), DD_OK);
  EXPECT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DDERR_NOCLIPLIST);
  clipper->Release();
}

// Through a clipper a destination rectangle may be wider or taller than a LONG holds: the
// stretch's sizes are taken in 64 bits. Column x of the 10 pixels shown, of a destination
// 2^32 - 2 wide that starts at -2^31 + 1, reads source column
// ((2 (x + 2^31 - 1) + 1) 10) / (2 (2^32 - 2)) = 5; likewise for the rows of a tall one.
TEST_F(DdrawBlit, StretchOntoARectangleWiderThanALong) {
  IDirectDrawSurface* src = patterned(10, 10, kXrgb8888, coordinates);
  IDirectDrawSurface* dst = offscreen(10, 10, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &clipper, nullptr), DD_OK);
  std::vector<uint8_t> storage;
  ASSERT_EQ(clipper->SetClipList(make_region(storage, {{0, 0, 10, 10}}), 0), DD_OK);
  ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
  for (const bool wide : {true, false}) {
    // Right minus left is 2^32 - 2, which in a signed 32-bit value would wrap to -2.
    RECT to = wide ? RECT{INT32_MIN + 1, 0, INT32_MAX, 10} : RECT{0, INT32_MIN + 1, 10, INT32_MAX};
    // The same stretch runs without a key and then with one, so both kinds of copy meet the
    // oversized rectangle.
    for (const DWORD flags : {DWORD{DDBLT_WAIT}, DWORD{DDBLT_WAIT | DDBLT_KEYSRCOVERRIDE}}) {
      DDBLTFX fx;
      std::memset(&fx, 0, sizeof fx);
      fx.dwSize = sizeof fx;
      // The key is 54. In the wide case all of row 3 reads that value and is skipped; in the tall
      // case the pixels read are 81 to 90, so none is. Without the override flag the key in fx
      // must have no effect.
      fx.ddckSrcColorkey = {coordinates(5, 3), coordinates(5, 3)};
      { Pixels(dst).fill(0x123456); }
      ASSERT_EQ(dst->Blt(&to, src, nullptr, flags, &fx), DD_OK);
      Pixels d(dst);
      for (LONG y = 0; y < 10; ++y) {
        for (LONG x = 0; x < 10; ++x) {
          const uint32_t want = wide ? coordinates(5, y) : coordinates(x, 5);
          const bool keyed = (flags & DDBLT_KEYSRCOVERRIDE) && want == coordinates(5, 3);
          EXPECT_EQ(d.get(x, y), keyed ? 0x123456u : want) << x << "," << y;
        }
      }
    }
  }
  dst->SetClipper(nullptr);
  clipper->Release();
}

// Windowed presentation: the primary is the screen, the window sits at (100, 50) with a
// 640 x 480 client area, and a window clipper keeps blits inside it.
TEST_F(DdrawBlit, WindowClipperOnThePrimary) {
  IDirectDrawSurface* front = primary();
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(dd_->CreateClipper(0, &clipper, nullptr), DD_OK);
  ASSERT_EQ(clipper->SetHWnd(0, window_), DD_OK);
  HWND got = nullptr;
  ASSERT_EQ(clipper->GetHWnd(&got), DD_OK);
  EXPECT_EQ(got, window_);
  std::vector<uint8_t> storage;
  // A clipper takes its region from a window or from a list; while a window is set, a list is
  // refused.
  EXPECT_EQ(clipper->SetClipList(make_region(storage, {{0, 0, 1, 1}}), 0),
            DDERR_CLIPPERISUSINGHWND);
  ASSERT_EQ(front->SetClipper(clipper), DD_OK);

  IDirectDrawSurface* back = offscreen(320, 240, DDSCAPS_SYSTEMMEMORY);
  {
    Pixels(back).fill(0x00336699);
  }
  // Taken just before the blit, so that only the frame presented by this blit is counted.
  const long frames = zp_presented_frames(window_);
  // The rectangle reaches 60 pixels left of the window; those stay untouched.
  RECT display{40, 50, 740, 530};
  ASSERT_EQ(front->Blt(&display, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
  EXPECT_EQ(zp_presented_frames(window_), frames + 1);
  Pixels screen(front);
  ASSERT_TRUE(screen.ok());
  // Columns 99 and 740 lie just outside the client area, 100 and 739 just inside, so an edge that
  // is off by one shows up here.
  EXPECT_EQ(screen.get(99, 60), 0u);
  EXPECT_EQ(screen.get(100, 60), 0x00336699u);
  EXPECT_EQ(screen.get(739, 529), 0x00336699u);
  EXPECT_EQ(screen.get(740, 60), 0u);

  // The clipper reports the client area in screen coordinates: 100 + 640 = 740 and 50 + 480 = 530.
  DWORD size = 0;
  ASSERT_EQ(clipper->GetClipList(nullptr, nullptr, &size), DD_OK);
  std::vector<uint8_t> out(size);
  ASSERT_EQ(clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(out.data()), &size), DD_OK);
  RECT rect;
  // In RGNDATA the rectangles follow directly after the header.
  std::memcpy(&rect, out.data() + sizeof(RGNDATAHEADER), sizeof(rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right, 740);
  EXPECT_EQ(rect.bottom, 530);

  // Both calls are ones the clipper or surface would accept, so the errors come from the planned
  // faults.
  zp_fail_next(ZP_OP_SET_HWND, 0, 1);
  EXPECT_EQ(clipper->SetHWnd(0, window_), DDERR_GENERIC);
  zp_fail_next(ZP_OP_SET_CLIPPER, 0, 1);
  EXPECT_EQ(front->SetClipper(nullptr), DDERR_GENERIC);
  clipper->Release();
}

TEST_F(DdrawBlit, OverlappingCopiesWithinOneSurface) {
  IDirectDrawSurface* s = patterned(8, 8, kRgb565, coordinates);
  RECT from{0, 0, 6, 6};
  // Source and destination share pixels, and the result must be as if the source had been read
  // first. Copying rows from the top down would put 1 at (2, 1) and then carry it on to (4, 2),
  // where 19 belongs.
  ASSERT_EQ(s->BltFast(2, 1, s, &from, 0), DD_OK);
  Pixels px(s);
  for (LONG y = 1; y < 7; ++y)
    for (LONG x = 2; x < 8; ++x) EXPECT_EQ(px.get(x, y), coordinates(x - 2, y - 1)) << x << "," << y;
}

}  // namespace
}  // namespace ddraw_test
