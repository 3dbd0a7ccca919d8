// vek_ReflexBlt and vek_GetReflexSurface, and the locked-memory mirrored copy against the
// column-by-column copy it stands in for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "blit/mirrored_copy.h"
#include "support/edge_tables.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

constexpr uint32_t kKey = 0x001F;
constexpr uint32_t kBackground = 0x0841;

uint32_t sprite(int x, int y) { return (x + y) % 3 == 0 ? kKey : static_cast<uint32_t>(0x8000 | (y << 7) | x); }

class MirroredBlit : public SurfaceTest {
 protected:
  tag_vek_Picture* keyed_picture(int w, int h) { return source_picture(w, h, kRgb565, sprite, kKey); }
  IDirectDrawSurface* destination(int w, int h) { return destination_surface(w, h, kRgb565, kBackground); }
  static uint32_t copied(int sx, int sy) {
    const uint32_t s = sprite(sx, sy);
    return s == kKey ? kBackground : s;
  }
};

// A 4-column picture at DX -1: source columns 2, 1, 0 land on columns 0, 1, 2.
TEST_F(MirroredBlit, LeftBorderDropsTheRightmostColumn) {
  keyed_picture(4, 3);
  IDirectDrawSurface* d = destination(8, 4);
  DX = -1;
  DY = 0;
  Param1 = 1;
  vek_ReflexBlt();
  EXPECT_EQ(DX, -1) << "DX is not changed";
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(pixel(d, 0, y), copied(2, y));
    EXPECT_EQ(pixel(d, 1, y), copied(1, y));
    EXPECT_EQ(pixel(d, 2, y), copied(0, y));
    EXPECT_EQ(pixel(d, 3, y), kBackground);
  }
}

TEST_F(MirroredBlit, TopBorderSetsDyToZero) {
  keyed_picture(4, 3);
  IDirectDrawSurface* d = destination(8, 4);
  DX = 2;
  DY = -1;
  Param1 = 0;
  vek_ReflexBlt();
  EXPECT_EQ(DY, 0);
  EXPECT_EQ(pixel(d, 2, 0), sprite(3, 1));
  EXPECT_EQ(pixel(d, 5, 1), sprite(0, 2));
  EXPECT_EQ(pixel(d, 2, 2), kBackground);
}

// Over the right border by 60 columns: the leftmost 60 source columns are not drawn, and
// every edge point lands in the column it has without clipping.
TEST_F(MirroredBlit, RightBorderClipKeepsEdgesInTheirColumns) {
  const int w = 100;
  tag_vek_Picture* p = keyed_picture(w, 2);
  give_edges(p, {{10, 0, 256, 0, 0, 1}, {70, 0, 256, 0, 0, 1}, {99, 1, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* clipped = destination(160, 2);
  DX = 120;  // 120 + 100 - 160 = 60 columns over
  DY = 0;
  Param1 = 1;
  vek_ReflexBlt();

  IDirectDrawSurface* whole = destination(300, 2);
  DX = 120;
  vek_ReflexBlt();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 160; ++x)
      ASSERT_EQ(pixel(clipped, x, y), pixel(whole, x, y)) << x << "," << y;
  EXPECT_EQ(pixel(clipped, 120 + 99 - 70, 0), copied(70, 0) + 1);
  EXPECT_EQ(pixel(clipped, 120, 1), copied(99, 1) + 1);
  EXPECT_EQ(pixel(whole, 120 + 99 - 10, 0), copied(10, 0) + 1);
}

TEST_F(MirroredBlit, UnclippedCopyDrawsEdgesMirrored) {
  tag_vek_Picture* p = keyed_picture(5, 2);
  give_edges(p, {{1, 0, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* d = destination(10, 4);
  DX = 3;
  DY = 1;
  Param1 = 1;
  vek_ReflexBlt();
  EXPECT_EQ(pixel(d, 3 + 4 - 1, 1), copied(1, 0) + 1);
  EXPECT_EQ(pixel(d, 3, 1), copied(4, 0));
}

TEST_F(MirroredBlit, WhollyOutsideDrawsNothing) {
  tag_vek_Picture* p = keyed_picture(5, 2);
  give_edges(p, {{0, 0, 256, 0, 0, 1}}, true);
  IDirectDrawSurface* d = destination(10, 4);
  const std::vector<uint8_t> before = pixel_bytes(d);
  for (auto [x, y] : {std::pair{10, 0}, {-5, 0}, {0, 4}, {0, -2}}) {
    DX = x;
    DY = y;
    Param1 = 1;
    vek_ReflexBlt();
  }
  EXPECT_EQ(pixel_bytes(d), before);
}

// The fast path must give the bytes the column copies give, for every pixel size, with
// and without the key, at positions across every border, with keys that occur or not and
// pixels that differ from the key only outside the channel masks.
TEST_F(MirroredBlit, LockedCopyEqualsColumnCopiesByteForByte) {
  const unsigned seed = 20261222;
  std::mt19937 random(seed);
  int crossings = 0;
  for (const Format* f : {&kRgb565, &kRgb555, &kRgb888, &kXrgb8888}) {
    for (int trial = 0; trial < 40; ++trial) {
      const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 12);
      const uint32_t all = f->bits == 32 ? 0xFFFFFFFFu : (1u << f->bits) - 1;
      const uint32_t mask = f->red | f->green | f->blue;
      const uint32_t key = static_cast<uint32_t>(random()) & mask;
      std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
      for (auto& v : pixels) {
        const unsigned pick = random() % 4;
        v = pick == 0 ? key : pick == 1 ? ((key | ~mask) & all) : static_cast<uint32_t>(random()) & all;
      }
      IDirectDrawSurface* source = make_surface(w, h, *f, [&](int x, int y) { return pixels[y * w + x]; });
      set_source_key(source, key);
      const int dw = 1 + static_cast<int>(random() % 50), dh = 1 + static_cast<int>(random() % 14);
      const PixelAt background = [&](int x, int y) { return static_cast<uint32_t>((x * 7919 + y * 104729) & all); };
      IDirectDrawSurface* fast = make_surface(dw, dh, *f, background);
      IDirectDrawSurface* columns = make_surface(dw, dh, *f, background);
      // The picture placed mirrored at (dx, dy), overlapping the destination and crossing
      // any of its borders: destination column c shows source column w - 1 - (c - dx).
      // What shows is the visible rectangle of the source and where its left column lands.
      const int dx = static_cast<int>(random() % (dw + w - 1)) - (w - 1);
      const int dy = static_cast<int>(random() % (dh + h - 1)) - (h - 1);
      const int first_column = std::max(dx, 0), end_column = std::min(dx + w, dw);
      const RECT v{w - (end_column - dx), std::max(-dy, 0), w - (first_column - dx),
                   std::min(h, dh - dy)};
      const int x0 = first_column, y0 = std::max(dy, 0);
      ASSERT_TRUE(v.left < v.right && v.top < v.bottom) << "the placement overlaps";
      crossings += (dx < 0) + (dy < 0) + (dx + w > dw) + (dy + h > dh);
      const DWORD flags = DDBLTFAST_WAIT | (random() % 2 ? DDBLTFAST_SRCCOLORKEY : 0u);
      zoruvu::mirrored_copy(fast, x0, y0, source, v, flags, true);
      zoruvu::mirrored_copy(columns, x0, y0, source, v, flags, false);
      ASSERT_EQ(pixel_bytes(fast), pixel_bytes(columns))
          << f->name << " seed " << seed << " trial " << trial;
    }
  }
  EXPECT_GT(crossings, 160) << "most placements cross a border";
}

TEST_F(MirroredBlit, MatchingSurfacesAreCopiedWithoutColumnBlits) {
  zp_count_calls(1);
  keyed_picture(6, 3);
  destination(8, 4);
  Param1 = 1;
  const long blits = zp_call_count(ZP_OP_BLT_FAST);
  vek_ReflexBlt();
  EXPECT_EQ(zp_call_count(ZP_OP_BLT_FAST), blits);
}

TEST_F(MirroredBlit, FallsBackToColumnsWhereTheLockedCopyCannotMatch) {
  keyed_picture(6, 3);
  IDirectDrawSurface* d = destination(8, 4);
  // Without a colour key BltFast refuses keyed copies; the fallback does the same.
  IDirectDrawSurface* unkeyed = make_surface(6, 3, kRgb565, sprite);
  const std::vector<uint8_t> before = pixel_bytes(d);
  zoruvu::mirrored_copy(d, 0, 0, unkeyed, RECT{0, 0, 6, 3}, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY, true);
  EXPECT_EQ(pixel_bytes(d), before);
  // A failed lock: the columns still draw.
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  DX = 0;
  DY = 0;
  Param1 = 1;
  vek_ReflexBlt();
  EXPECT_EQ(pixel(d, 0, 0), sprite(5, 0) == kKey ? kBackground : sprite(5, 0));
  EXPECT_EQ(pixel(d, 5, 1), sprite(0, 1) == kKey ? kBackground : sprite(0, 1));
  // Different formats: columns (which DirectDraw refuses here), no crash.
  DescSurface = make_surface(8, 4, kXrgb8888);
  vek_ReflexBlt();
}

TEST_F(MirroredBlit, GetReflexSurfaceMirrorsColumnsAndCopiesTheKey) {
  IDirectDrawSurface* source = make_surface(3, 2, kRgb565, [](int x, int y) { return static_cast<uint32_t>(0x100 * y + x + 1); });
  set_source_key(source, 0x0042);
  IDirectDrawSurface* mirrored = keep(vek_GetReflexSurface(source, DDSCAPS_SYSTEMMEMORY));
  ASSERT_NE(mirrored, nullptr);
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(pixel(mirrored, 2, y), pixel(source, 0, y));
    EXPECT_EQ(pixel(mirrored, 1, y), pixel(source, 1, y));
    EXPECT_EQ(pixel(mirrored, 0, y), pixel(source, 2, y));
  }
  EXPECT_EQ(source_key(mirrored).dwColorSpaceLowValue, 0x0042u);
}

TEST_F(MirroredBlit, GetReflexSurfaceFailsWithNull) {
  IDirectDrawSurface* source = make_surface(3, 2, kRgb565);
  zp_fail_next(ZP_OP_CREATE_SURFACE, 0, 1);
  EXPECT_EQ(vek_GetReflexSurface(source, 0), nullptr);
  EXPECT_EQ(vek_GetReflexSurface(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace zoruvu_test
