// vek_BltFast and vek_BltFastEx: keyed copies, hand clipping, write-backs and edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/edge_tables.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kKey = 0x001F;         // blue: the picture's colour key
constexpr uint32_t kBackground = 0x0841;  // the destination before the copy

// Picture pixel (x, y): the key on a diagonal, else a value that encodes the position.
uint32_t sprite(int x, int y) { return x == y ? kKey : static_cast<uint32_t>(0x8000 | (y << 7) | x); }

class PlainBlit : public SurfaceTest {
 protected:
  tag_vek_Picture* keyed_picture(int w, int h) { return source_picture(w, h, kRgb565, sprite, kKey); }
  IDirectDrawSurface* destination(int w, int h) { return destination_surface(w, h, kRgb565, kBackground); }

  // An off-screen surface of w x h in video memory, in the display's format; the caller
  // owns its reference.
  IDirectDrawSurface* video_memory_surface(int w, int h) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    IDirectDrawSurface* s = nullptr;
    return dd_->CreateSurface(&desc, &s, nullptr) == DD_OK ? s : nullptr;
  }
  // Expected destination pixel after copying picture column sx, row sy to (x, y).
  static uint32_t copied(int sx, int sy, bool keyed) {
    const uint32_t s = sprite(sx, sy);
    return keyed && s == kKey ? kBackground : s;
  }
};

TEST_F(PlainBlit, WholePictureIsCopiedKeyedAndEdgesDrawn) {
  tag_vek_Picture* p = keyed_picture(8, 6);
  IDirectDrawSurface* d = destination(20, 20);
  give_edges(p, {{3, 1, 256, 0, 0, 0x0001}}, true);
  DX = 5;
  DY = 7;
  Param1 = 1;
  vek_BltFast();
  EXPECT_EQ(pixel(d, 5 + 1, 7 + 1), kBackground) << "key pixel left out";
  EXPECT_EQ(pixel(d, 5 + 2, 7 + 1), sprite(2, 1));
  EXPECT_EQ(pixel(d, 5 + 3, 7 + 1), sprite(3, 1) + 1) << "edge point blended after the copy";
  EXPECT_EQ(DX, 5);
  EXPECT_EQ(DY, 7);
}

TEST_F(PlainBlit, WithoutParam1EveryPixelIsCopiedAndNoEdgesDrawn) {
  tag_vek_Picture* p = keyed_picture(8, 6);
  IDirectDrawSurface* d = destination(20, 20);
  give_edges(p, {{3, 1, 256, 0, 0, 0x0001}}, true);
  Param1 = 0;
  vek_BltFast();
  EXPECT_EQ(pixel(d, 1, 1), kKey);
  EXPECT_EQ(pixel(d, 3, 1), sprite(3, 1));
}

// Hanging over the left border by 10 columns: the copy starts at x 0 from column 10, DX
// reads 0 afterwards and the edge drawer saw {10, 0, w, h}.
TEST_F(PlainBlit, LeftBorderClipStartsAtSourceColumnTen) {
  tag_vek_Picture* p = keyed_picture(16, 4);
  IDirectDrawSurface* d = destination(12, 8);
  give_edges(p, {{5, 0, 256, 0, 0, 1}, {10, 2, 256, 0, 0, 1}, {12, 3, 256, 0, 0, 1}}, true);
  DX = -10;
  DY = 2;
  Param1 = 1;
  vek_BltFast();
  EXPECT_EQ(DX, 0);
  EXPECT_EQ(DY, 2);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y)
      if (!(x == 0 && y == 2) && !(x == 2 && y == 3))
        ASSERT_EQ(pixel(d, x, 2 + y), copied(10 + x, y, true)) << x << "," << y;
  EXPECT_EQ(pixel(d, 0, 4), copied(10, 2, true) + 1) << "edge X 10 at destination x 0";
  EXPECT_EQ(pixel(d, 2, 5), copied(12, 3, true) + 1);
  EXPECT_EQ(pixel(d, 6, 2), kBackground) << "nothing beyond the picture";
}

TEST_F(PlainBlit, ClipsAtEveryBorder) {
  struct Case {
    int dx, dy;
    int expect_dx, expect_dy;
  } cases[] = {{-3, -2, 0, 0}, {9, 8, 9, 8}, {-3, 8, 0, 8}, {9, -2, 9, 0}};
  tag_vek_Picture* p = keyed_picture(5, 4);
  for (const auto& c : cases) {
    IDirectDrawSurface* d = destination(12, 10);
    DX = c.dx;
    DY = c.dy;
    Param1 = 1;
    vek_BltFast();
    EXPECT_EQ(DX, c.expect_dx);
    EXPECT_EQ(DY, c.expect_dy);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 12; ++x) {
        const int sx = x - c.dx, sy = y - c.dy;
        const bool inside = sx >= 0 && sy >= 0 && sx < 5 && sy < 4;
        ASSERT_EQ(pixel(d, x, y), inside ? copied(sx, sy, true) : kBackground)
            << c.dx << "," << c.dy << " at " << x << "," << y;
      }
  }
}

TEST_F(PlainBlit, PictureWhollyOutsideDrawsNothingAndKeepsDx) {
  tag_vek_Picture* p = keyed_picture(5, 4);
  give_edges(p, {{0, 0, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* d = destination(12, 10);
  const std::vector<uint8_t> before = pixel_bytes(d);
  for (auto [x, y] : {std::pair{12, 0}, {-5, 0}, {0, 10}, {0, -4}}) {
    DX = x;
    DY = y;
    Param1 = 1;
    vek_BltFast();
    EXPECT_EQ(DX, x);
    EXPECT_EQ(DY, y);
  }
  EXPECT_EQ(pixel_bytes(d), before);
}

// A picture that was drawn keyed once, then drawn into with vek_BltFast (its surface as
// DescSurface), shows its new pixels in the next keyed copy: a former key pixel is opaque,
// an opaque pixel has its new value.
TEST_F(PlainBlit, PictureDrawnIntoIsCopiedWithItsNewPixels) {
  for (const Format& f : kAllFormats) {
    open_display(f);
    const uint32_t key = 0x1F, stamp_key = 0x0E;
    tag_vek_Picture* picture = make_picture(40, 3, f, [&](int x, int) {
      return x == 10 ? key : static_cast<uint32_t>(0x0100 + x);
    }, key);
    tag_vek_Picture* stamp = make_picture(4, 1, f, [](int x, int) { return 0x0200u + x; }, stamp_key);
    IDirectDrawSurface* d = destination_surface(40, 3, f, kBackground);
    auto draw = [&](tag_vek_Picture* what, IDirectDrawSurface* into, int x, int y) {
      DescSurface = into;
      Picture = what;
      DX = x;
      DY = y;
      Param1 = 1;
      vek_BltFast();
    };
    draw(picture, d, 0, 0);
    ASSERT_EQ(pixel(d, 10, 1), kBackground) << f.name;
    draw(stamp, picture->Surface, 9, 1);  // columns 9 to 12 of row 1
    draw(picture, d, 0, 0);
    EXPECT_EQ(pixel(d, 10, 1), 0x0201u) << f.name << ": the former key pixel";
    EXPECT_EQ(pixel(d, 12, 1), 0x0203u) << f.name << ": an opaque pixel";
    EXPECT_EQ(pixel(d, 13, 1), 0x0100u + 13) << f.name;
  }
}

TEST_F(PlainBlit, EmptyPictureDrawsNothing) {
  IDirectDrawSurface* d = destination(4, 4);
  const std::vector<uint8_t> before = pixel_bytes(d);
  tag_vek_Picture empty;
  Picture = &empty;
  vek_BltFast();
  vek_BltFastEx();
  vek_ReflexBlt();
  Picture = nullptr;
  vek_BltFast();
  EXPECT_EQ(pixel_bytes(d), before);
}

// A picture in video memory, lost as after a mode change: the first copy fails, the
// picture is restored and the copy made again, so its pixels (which the platform's
// restored memory still holds) reach the destination, whole at (DX, DY) or clipped, with
// the edges drawn after the repeat. A lost destination is not retried.
TEST_F(PlainBlit, LostPictureSurfaceIsRestoredAndCopiedAgain) {
  zp_count_calls(1);
  const struct {
    const char* name;
    int x, y;
  } placements[] = {{"inside", 2, 3}, {"across the left border", -2, 1}};
  for (const auto& c : placements) {
    IDirectDrawSurface* s = video_memory_surface(4, 4);
    ASSERT_NE(s, nullptr);
    fill(s, sprite);
    set_source_key(s, kKey);
    auto* p = new tag_vek_Picture();
    p->Surface = s;
    p->Rect = RECT{0, 0, 4, 4};
    keep(p);
    give_edges(p, {{1, 0, 256, 0, 0, 0x0001}}, true);
    Picture = p;
    IDirectDrawSurface* d = destination(8, 8);
    DX = c.x;
    DY = c.y;
    Param1 = 1;
    zp_lose_video_surfaces();
    ASSERT_EQ(s->IsLost(), DDERR_SURFACELOST) << c.name;
    const long copies = zp_call_count(ZP_OP_BLT_FAST);
    vek_BltFast();
    EXPECT_EQ(s->IsLost(), DD_OK) << c.name;
    EXPECT_GE(zp_call_count(ZP_OP_BLT_FAST) - copies, 2) << c.name << ": the copy was made again";
    for (int y = 0; y < 4; ++y) {
      for (int x = std::max(0, -c.x); x < 4; ++x) {
        const uint32_t expected = x == 1 && y == 0 ? sprite(1, 0) + 1 : copied(x, y, true);
        EXPECT_EQ(pixel(d, c.x + x, DY + y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
  // The destination lost instead: nothing is restored or drawn again.
  tag_vek_Picture* p = keyed_picture(4, 4);
  IDirectDrawSurface* d = keep(video_memory_surface(8, 8));
  ASSERT_NE(d, nullptr);
  Picture = p;
  DescSurface = d;
  DX = DY = 0;
  zp_lose_video_surfaces();
  const long copies = zp_call_count(ZP_OP_BLT_FAST);
  vek_BltFast();
  EXPECT_EQ(zp_call_count(ZP_OP_BLT_FAST) - copies, 1);
  EXPECT_EQ(d->IsLost(), DDERR_SURFACELOST);
}

// Clip {100, 100, 200, 200}, source {0, 0, 64, 64} at (80, 180): source {20, 0, 64, 20}
// goes to (100, 180); DX becomes 100 and DY stays 180.
TEST_F(PlainBlit, BltFastExCopiesThePartInsideTheClipRectangle) {
  tag_vek_Picture* p = keyed_picture(64, 64);
  give_edges(p, {{19, 0, 256, 0, 0, 1}, {20, 0, 256, 0, 0, 1}, {21, 19, 256, 0, 0, 1},
                 {22, 20, 256, 0, 0, 1}},
             true);
  IDirectDrawSurface* d = destination(240, 240);
  RECT clip{100, 100, 200, 200};
  RECT source{0, 0, 64, 64};
  Param2 = reinterpret_cast<INT_PTR>(&clip);
  Param3 = reinterpret_cast<INT_PTR>(&source);
  DX = 80;
  DY = 180;
  Param1 = 1;
  vek_BltFastEx();
  EXPECT_EQ(DX, 100);
  EXPECT_EQ(DY, 180);
  EXPECT_EQ(pixel(d, 99, 180), kBackground);
  EXPECT_EQ(pixel(d, 100, 180), copied(20, 0, true) + 1) << "edge (20, 0)";
  EXPECT_EQ(pixel(d, 101, 199), copied(21, 19, true) + 1) << "edge (21, 19)";
  EXPECT_EQ(pixel(d, 143, 199), copied(63, 19, true));
  EXPECT_EQ(pixel(d, 144, 180), kBackground);
  EXPECT_EQ(pixel(d, 100, 200), kBackground);
  EXPECT_EQ(source.left, 0) << "the caller's rectangle is not changed";
}

// A source rectangle that starts inside the picture: its top-left pixel lands on (DX, DY),
// the destination clips it on every side, and each edge point inside the rectangle lands
// beside its pixel while points outside it are not drawn.
TEST_F(PlainBlit, BltFastExWithAnInnerSourceRectangle) {
  const RECT inner{4, 3, 12, 9};  // 8 x 6 of a 16 x 12 picture
  const struct {
    const char* name;
    int x, y;
  } placements[] = {
      {"inside", 5, 4},
      {"across the left border", -3, 4},
      {"across the top border", 5, -2},
      {"across the right and bottom borders", 15, 13},
  };
  const struct {
    int x, y;
    bool drawn;  // inside the source rectangle
  } edge_points[] = {{4, 3, true}, {9, 7, true}, {11, 8, true}, {2, 5, false}, {12, 4, false}};
  for (const auto& c : placements) {
    tag_vek_Picture* p = keyed_picture(16, 12);
    std::vector<EdgeRecord> edges;
    for (const auto& e : edge_points)
      edges.push_back({e.x, e.y, 256, 0, 0, 1});
    give_edges(p, edges, true);
    IDirectDrawSurface* d = destination(20, 16);
    RECT source = inner;
    Param2 = 0;  // the whole destination
    Param3 = reinterpret_cast<INT_PTR>(&source);
    DX = c.x;
    DY = c.y;
    Param1 = 1;
    vek_BltFastEx();
    EXPECT_EQ(DX, std::max(c.x, 0)) << c.name;
    EXPECT_EQ(DY, std::max(c.y, 0)) << c.name;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 20; ++x) {
        const int px = inner.left + (x - c.x), py = inner.top + (y - c.y);
        uint32_t expected = kBackground;
        if (px >= inner.left && px < inner.right && py >= inner.top && py < inner.bottom) {
          expected = copied(px, py, true);
          for (const auto& e : edge_points)
            if (e.drawn && e.x == px && e.y == py) expected += 1;
        }
        ASSERT_EQ(pixel(d, x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(PlainBlit, BltFastExWithoutRectanglesIsAClippedBltFastWithRectEdges) {
  tag_vek_Picture* p = keyed_picture(6, 5);
  give_edges(p, {{4, 4, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* ex = destination(8, 8);
  DX = -2;
  DY = 5;
  Param1 = 1;
  vek_BltFastEx();
  EXPECT_EQ(DX, 0);
  IDirectDrawSurface* plain = destination(8, 8);
  DX = -2;
  DY = 5;
  vek_BltFast();
  EXPECT_EQ(pixel_bytes(ex), pixel_bytes(plain));
}

// A 6 x 5 picture that ends exactly at a side of the clip rectangle {5, 5, 10, 10}, or
// starts exactly at its far side, is wholly outside: nothing is drawn, no edge drawer is
// called (Param3 keeps its value) and DX, DY stay as they were.
TEST_F(PlainBlit, BltFastExOutsideTheClipDrawsNothing) {
  tag_vek_Picture* p = keyed_picture(6, 5);
  give_edges(p, {{0, 0, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* d = destination(20, 20);
  const std::vector<uint8_t> before = pixel_bytes(d);
  RECT clip{5, 5, 10, 10};
  const struct {
    const char* name;
    int x, y;
  } cases[] = {
      {"ending at the left side", -1, 5},
      {"ending at the top", 5, 0},
      {"starting at the right side", 10, 5},
      {"starting at the bottom", 5, 10},
  };
  for (const auto& c : cases) {
    Param2 = reinterpret_cast<INT_PTR>(&clip);
    Param3 = 0;
    Param1 = 1;
    DX = c.x;
    DY = c.y;
    vek_BltFastEx();
    EXPECT_EQ(DX, c.x) << c.name;
    EXPECT_EQ(DY, c.y) << c.name;
    EXPECT_EQ(Param3, 0) << c.name << ": no edge drawer";
    EXPECT_EQ(pixel_bytes(d), before) << c.name;
  }
}

TEST_F(PlainBlit, BltFastExFromPositionsAtTheEndsOfTheIntRangeDrawsOnlyWhatShows) {
  struct Case {
    int32_t x, y;
    RECT source;
    RECT clip;
    int changed;  // destination pixels that change
  };
  constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  const Case cases[] = {
      {kMin, 0, {2, 0, 6, 5}, {0, 0, 20, 20}, 0},           // left of the clip by 2^31
      {0, kMin, {0, 2, 6, 5}, {0, 0, 20, 20}, 0},           // above it
      {kMin + 1, 3, {0, 0, kMax, 5}, {0, 0, 20, 20}, 0},    // a source 2^31 wide, far left
      {-4, 0, {kMin, 0, 6, 5}, {0, 0, 20, 20}, 0},          // the picture lies right of the clip's view
      {0, 0, {0, 0, 6, 5}, {0, 0, kMax, kMax}, 6 * 5 - 5 + 1},  // a clip past the destination: the
                                                              // keyed copy and its edge point
  };
  for (const Case& c : cases) {
    tag_vek_Picture* p = keyed_picture(6, 5);
    give_edges(p, {{4, 4, 256, 0, 0, 1}}, true);
    IDirectDrawSurface* d = destination(20, 20);
    const std::vector<uint32_t> before = all_pixels(d);
    RECT source = c.source, clip = c.clip;
    Param1 = 1;
    Param2 = reinterpret_cast<INT_PTR>(&clip);
    Param3 = reinterpret_cast<INT_PTR>(&source);
    DX = c.x;
    DY = c.y;
    vek_BltFastEx();
    const std::vector<uint32_t> after = all_pixels(d);
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_EQ(changed, c.changed) << c.x << ", " << c.y;
  }
}

}  // namespace
}  // namespace zoruvu_test
