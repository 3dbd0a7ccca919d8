// The translucent blit: the pixel and edge-point blends, the run and edge walks of both
// forms, the masks each form uses, and what it draws on bad input.
#include <gtest/gtest.h>

#include "blit/narrow_rows_avx2.h"
#include "blit/translucent_blend.h"
#include "core/library_state.h"
#include "core/pixel_format.h"
#include "support/surface_fixture.h"
#include "zoruvu/effects.h"

namespace {

using namespace zoruvu_test;
using zoruvu::EdgeMasks;

constexpr EdgeMasks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr EdgeMasks kMasks32{0xFF0000, 0xFF00, 0xFF};

TEST(TranslucentBlend, WorkedExamples) {
  struct Row {
    const char* name;
    uint32_t d, r, g, b;
    EdgeMasks m;
    uint32_t t, expected;
  } rows[] = {
      // Red of 0xFFFF at T = 64: ((0xF800 * 64) + 0 * 192) >> 8 = 0x3E00, AND 0xF800 = 0x3800.
      {"white under blue, T 64", 0xFFFF, 0, 0, 0x001F, kMasks565, 64, 0x39FF},
      {"black under red, T 128", 0x0000, 0xF800, 0, 0, kMasks565, 128, 0x7800},
      {"grey under white, T 128", 0x7BEF, 0xF800, 0x07E0, 0x001F, kMasks565, 128, 0xBDF7},
      {"T 0 copies the entry", 0x1234, 0xA000, 0x0560, 0x0015, kMasks565, 0, 0xA575},
      {"T 256 keeps the destination", 0x1234, 0xF800, 0x07E0, 0x001F, kMasks565, 256, 0x1234},
      {"32-bit, T 64", 0x204060, 0x800000, 0x8000, 0x80, kMasks32, 64, 0x687078},
      {"32-bit drops the X byte", 0xFF204060, 0x800000, 0x8000, 0x80, kMasks32, 64, 0x687078},
      {"32-bit largest carry", 0xFFFFFF, 0xFF0000, 0xFF00, 0xFF, kMasks32, 1, 0xFFFFFF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zoruvu::translucent_pixel(row.d, row.r, row.g, row.b,
                                        zoruvu::SurfaceFormat<4>(row.m.red, row.m.green, row.m.blue),
                                        row.t),
              row.expected)
        << row.name;
  }
}

TEST(TranslucentBlend, EdgePointExamples) {
  struct Row {
    const char* name;
    uint32_t d, alpha, r, g, b;
    EdgeMasks m;
    uint32_t t, k, expected;
  } rows[] = {
      {"plain edge blend at T 0", 0xC618, 100, 0x3000, 0x0180, 0x0006, kMasks565, 0, 100, 0x7BCF},
      // K = 256 - ((156 * 128) >> 8) = 178; red: (0xC000 * 178) >> 8 = 0x8580, + 0x1800.
      {"half translucent", 0xC618, 100, 0x3000, 0x0180, 0x0006, kMasks565, 128, 178, 0x9CF3},
      {"T 256 leaves the destination", 0xC618, 100, 0x3000, 0x0180, 0x0006, kMasks565, 256, 256,
       0xC618},
      {"saturating point at T 0", 0xF800, 256, 0xF800, 0, 0, kMasks565, 0, 256, 0xF800},
      {"saturating point over black at T 0", 0, 256, 0xF800, 0, 0, kMasks565, 0, 256, 0xF800},
      {"saturating point over black at T 128", 0, 256, 0xF800, 0, 0, kMasks565, 128, 256, 0x7800},
      {"32-bit plain edge", 0xFF8040, 128, 0x400000, 0x2000, 0x10, kMasks32, 0, 128, 0xBF6030},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zoruvu::translucent_edge_weight(row.alpha, row.t), row.k) << row.name;
    EXPECT_EQ(zoruvu::translucent_edge_pixel(row.d, row.alpha, row.r, row.g, row.b, row.m, row.t),
              row.expected)
        << row.name;
  }
}

TEST(TranslucentBlend, EveryPixelAtTheEndWeights) {
  // At T = 0 the entry comes through; at T = 256 the destination's channel bits do.
  for (const auto& m : {kMasks565, EdgeMasks{0x7C00, 0x03E0, 0x001F}}) {
    const zoruvu::SurfaceFormat<2> f(m.red, m.green, m.blue);
    for (uint32_t d = 0; d <= 0xFFFF; ++d) {
      const uint32_t e = (d * 40503u) & 0xFFFF;
      ASSERT_EQ(zoruvu::translucent_pixel(d, e & m.red, e & m.green, e & m.blue, f, 0),
                e & f.rgb_mask);
      ASSERT_EQ(zoruvu::translucent_pixel(d, e & m.red, e & m.green, e & m.blue, f, 256),
                d & f.rgb_mask);
    }
  }
  EXPECT_EQ(zoruvu::clamp_translucency(-5), 0u);
  EXPECT_EQ(zoruvu::clamp_translucency(1000), 256u);
}

class TranslucentBlitTest : public SurfaceTest {
 protected:
  void draw(int dx, int dy, int t) {
    DescSurface = dest_;
    Picture = picture_;
    DX = dx;
    DY = dy;
    Param1 = t;
    vek_Transparent();
  }
  void draw_rc(const RECT& r, int dx, int dy, int t) {
    DescSurface = dest_;
    Picture = picture_;
    DX = dx;
    DY = dy;
    Param1 = t;
    Param3 = reinterpret_cast<INT_PTR>(&r);
    vek_Transparent_rc();
  }
  tag_vek_Picture* picture_ = nullptr;
  IDirectDrawSurface* dest_ = nullptr;
};

// A 200 x 3 picture whose opaque pixels all lie in its first 50 columns, each holding its
// column number as its colour, key 0.
uint32_t column_colour(int x, int) { return x < 50 ? static_cast<uint32_t>(x + 1) : 0; }

TEST_F(TranslucentBlitTest, PictureFarLeftDrawsNothing) {
  picture_ = make_picture(200, 3, kXrgb8888, column_colour, 0);
  dest_ = make_surface(64, 8, kXrgb8888);
  fill(dest_, [](int, int) { return 0xABCDEFu; });
  draw(-100, 0, 0);
  for (int x = 0; x < 64; ++x) ASSERT_EQ(pixel(dest_, x, 0), 0xABCDEFu) << x;
  EXPECT_EQ(picture_->LineCount, 3u);  // scanned on first use
}

TEST_F(TranslucentBlitTest, RunsCutAtBothBordersKeepTheirOwnEntries) {
  picture_ = make_picture(200, 3, kXrgb8888, column_colour, 0);
  dest_ = make_surface(30, 8, kXrgb8888);
  draw(-10, 2, 0);  // every run straddles column 0 and runs past column 29
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 30; ++x) ASSERT_EQ(pixel(dest_, x, y + 2), uint32_t(x + 11)) << x << "," << y;
  }
  EXPECT_EQ(pixel(dest_, 0, 1), 0u);
  EXPECT_EQ(pixel(dest_, 0, 5), 0u);
}

// A host may leave fewer colour entries than its runs ask for: the pixels whose entries
// are missing keep the destination's colour, on every kernel path.
TEST_F(TranslucentBlitTest, RunsPastTheColourTableDrawNothing) {
  for (const bool portable : {false, true}) {
    for (const auto& format : {kRgb565, kXrgb8888}) {
      open_display(format);
      picture_ = make_picture(50, 4, format, [](int x, int y) { return x % 5 == 4 ? 0u : uint32_t(x + 2 * y + 1); }, 0);
      dest_ = make_surface(64, 8, format);
      picture_->LineScan();
      const uint32_t kept = 3 * 40 + 17;  // all of rows 0 ... 2 and 17 pixels of row 3
      ASSERT_EQ(picture_->PixelCount, 160u);
      picture_->PixelCount = kept;
      fill(dest_, [](int, int) { return 0u; });
      zoruvu::force_portable_effect_rows(portable);
      draw(0, 0, 0);
      zoruvu::force_portable_effect_rows(false);
      uint32_t drawn = 0;
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 50; ++x) {
          const uint32_t want = x % 5 == 4 || drawn >= kept ? 0u : uint32_t(x + 2 * y + 1);
          if (x % 5 != 4) ++drawn;
          ASSERT_EQ(pixel(dest_, x, y), want) << format.name << (portable ? " portable " : " ") << x << "," << y;
        }
      }
      free_picture(picture_);
      picture_ = nullptr;
    }
  }
}

TEST_F(TranslucentBlitTest, RowsAboveAndBelowAreLeftOut) {
  picture_ = make_picture(4, 6, kRgb565, [](int x, int y) { return uint32_t(y * 4 + x + 1); }, 0);
  dest_ = make_surface(4, 3, kRgb565);
  draw(0, -2, 0);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(pixel(dest_, 0, y), uint32_t((y + 2) * 4 + 1)) << y;
}

TEST_F(TranslucentBlitTest, RectangleFormPlacesItsCorner) {
  picture_ = make_picture(30, 30, kRgb565, [](int x, int y) { return uint32_t(y * 64 + x + 1); }, 0);
  dest_ = make_surface(40, 40, kRgb565);
  const RECT r{10, 10, 20, 20};
  draw_rc(r, 0, 0, 0);
  EXPECT_EQ(pixel(dest_, 0, 0), uint32_t(10 * 64 + 11));
  EXPECT_EQ(pixel(dest_, 9, 9), uint32_t(19 * 64 + 20));
  EXPECT_EQ(pixel(dest_, 10, 0), 0u);  // column 20 of the picture is not drawn
  EXPECT_EQ(pixel(dest_, 0, 10), 0u);  // nor is row 20
}

TEST_F(TranslucentBlitTest, HalfWeightsAndEndWeights) {
  picture_ = make_picture(2, 1, kRgb565, [](int, int) { return 0xF81Fu; }, 0);
  dest_ = make_surface(2, 1, kRgb565);
  fill(dest_, [](int, int) { return 0x07E0u; });
  draw(0, 0, 256);
  EXPECT_EQ(pixel(dest_, 0, 0), 0x07E0u);
  draw(0, 0, 128);
  EXPECT_EQ(pixel(dest_, 1, 0), 0x7BEFu);  // (0x07E0 * 128) >> 8 = 0x03F0 -> 0x03E0, ...
  draw(0, 0, 0);
  EXPECT_EQ(pixel(dest_, 1, 0), 0xF81Fu);
}

TEST_F(TranslucentBlitTest, FiveFiveFiveDestinationUsesFiveFiveFiveMasks) {
  // The entry comes from a 5-6-5 picture: its red 0xF800 shows through the 5-5-5 red mask
  // 0x7C00 as 0x7800 in both forms.
  picture_ = make_picture(1, 1, kRgb565, [](int, int) { return 0xF800u; }, 0x07E0);
  dest_ = make_surface(1, 1, kRgb555);
  draw(0, 0, 0);
  EXPECT_EQ(pixel(dest_, 0, 0), 0x7800u);
  set_pixel(dest_, 0, 0, 0);
  const RECT r{0, 0, 1, 1};
  draw_rc(r, 0, 0, 0);
  EXPECT_EQ(pixel(dest_, 0, 0), 0x7800u);
}

TEST_F(TranslucentBlitTest, EdgePointsAreBlendedWhateverParam1) {
  picture_ = make_picture(3, 3, kRgb565, [](int, int) { return 0u; }, 0);
  auto* points = static_cast<EdgePoint16*>(zoruvu::library_alloc(2 * sizeof(EdgePoint16)));
  points[0] = EdgePoint16{1, 0, 100, 0x3000, 0x0180, 0x0006};
  points[1] = EdgePoint16{1, 2, 100, 0x3000, 0x0180, 0x0006};
  picture_->Edges = points;
  picture_->EdgeCount = 2;
  dest_ = make_surface(3, 2, kRgb565);
  fill(dest_, [](int, int) { return 0xC618u; });
  draw(0, 0, 128);
  EXPECT_EQ(pixel(dest_, 1, 0), 0x9CF3u);
  EXPECT_EQ(pixel(dest_, 0, 0), 0xC618u);
  fill(dest_, [](int, int) { return 0xC618u; });
  const RECT r{1, 0, 2, 3};
  draw_rc(r, 1, 0, 0);
  EXPECT_EQ(pixel(dest_, 1, 0), 0x7BCFu);
}

TEST_F(TranslucentBlitTest, BadInputDrawsNothing) {
  picture_ = make_picture(2, 2, kRgb888, [](int, int) { return 0x102030u; }, 0);
  dest_ = make_surface(2, 2, kRgb888);
  zp_fail_next(ZP_OP_LOCK, 1, 1);  // the picture's scan works, the destination's lock fails
  draw(0, 0, 0);
  EXPECT_EQ(pixel(dest_, 0, 0), 0u);
  DescSurface = dest_;
  Picture = nullptr;
  vek_Transparent();
  tag_vek_Picture empty;
  Picture = &empty;
  vek_Transparent();
  Picture = picture_;
  Param3 = 0;
  vek_Transparent_rc();
  EXPECT_EQ(pixel(dest_, 0, 0), 0u);
  draw(0, 0, 0);
  EXPECT_EQ(pixel(dest_, 1, 1), 0x102030u);
  Picture = nullptr;
}

TEST_F(TranslucentBlitTest, SixteenBitPictureOnThirtyTwoBitDestinationReadsSixteenBitEntries) {
  // The tables are in the picture's format and used as they are, with the entry size of
  // the picture: red 0xF800 under the 32-bit red mask is 0, green 0x07E0 gives 0x0700.
  picture_ = make_picture(40, 1, kRgb565, [](int, int) { return 0xFFFFu; }, 0);
  dest_ = make_surface(40, 1, kXrgb8888);
  draw(0, 0, 0);
  EXPECT_EQ(pixel(dest_, 39, 0), 0x071Fu);
}

}  // namespace
