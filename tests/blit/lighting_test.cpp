// The crystal, black-scale and multiply blits: their blends through the picture's own
// tables, the tables they build on first use, and the run walk of both forms.
#include <gtest/gtest.h>

#include "blit/narrow_rows_avx2.h"
#include "support/surface_fixture.h"
#include "zoruvu/effects.h"

namespace {

using namespace zoruvu_test;

class LightingTest : public SurfaceTest {
 protected:
  // One picture pixel p (keyed on `key`) drawn over one destination pixel d.
  uint32_t blend(void (*blit)(), const Format& f, uint32_t d, uint32_t p, uint32_t key) {
    picture_ = make_picture(2, 1, f, [&](int x, int) { return x == 0 ? p : key; }, key);
    dest_ = make_surface(1, 1, f);
    set_pixel(dest_, 0, 0, d);
    place(0, 0);
    blit();
    return pixel(dest_, 0, 0) & ((f.bits == 32) ? 0xFFFFFFFFu : (1u << f.bits) - 1u);
  }
  void place(int dx, int dy) {
    DescSurface = dest_;
    Picture = picture_;
    DX = dx;
    DY = dy;
  }
  tag_vek_Picture* picture_ = nullptr;
  IDirectDrawSurface* dest_ = nullptr;
};

TEST_F(LightingTest, WorkedExamples) {
  struct Row {
    const Format* format;
    uint32_t d, p, crystal, black_scale, multiply;
  } rows[] = {
      // p = 0x7800: fractions 123, 0, 0, so crystal weight 133; red of the crystal blend:
      // ((0x7800 * 133) >> 8) + 0x7800 = 0xB658, AND 0xF800 = 0xB000.
      {&kRgb565, 0x7BEF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7BEF},
      {&kRgb565, 0x7BEF, 0x7800, 0xB207, 0xB3EF, 0x3800},
      {&kRgb565, 0xFFFF, 0x7BEF, 0xF7FE, 0xFFFF, 0x73CE},
      {&kRgb565, 0x001F, 0xF800, 0xF800, 0xF81F, 0x0000},
      {&kRgb565, 0x7BEF, 0x7BEF, 0xB5D6, 0xB5D6, 0x39E7},
      {&kXrgb8888, 0x808080, 0x804020, 0xC08060, 0xC0A090, 0x402010},
      {&kRgb888, 0x808080, 0x804020, 0xC08060, 0xC0A090, 0x402010},
      // Multiply with pure black (the key being another colour) gives black.
      {&kRgb565, 0xFFFF, 0x0000, 0xFFFF, 0xFFFF, 0x0000},
  };
  for (const Row& row : rows) {
    const uint32_t key = row.p == 0x0821 ? 0x1234 : 0x0821;
    EXPECT_EQ(blend(vek_Crystal, *row.format, row.d, row.p, key), row.crystal)
        << row.format->name << " crystal of " << std::hex << row.p << " over " << row.d;
    EXPECT_EQ(blend(vek_BlackScale, *row.format, row.d, row.p, key), row.black_scale)
        << row.format->name << " black-scale of " << std::hex << row.p << " over " << row.d;
    EXPECT_EQ(blend(vek_Multiply, *row.format, row.d, row.p, key), row.multiply)
        << row.format->name << " multiply of " << std::hex << row.p << " over " << row.d;
  }
}

TEST_F(LightingTest, FirstCallBuildsOnlyItsOwnTable) {
  picture_ = make_picture(4, 4, kRgb565, [](int x, int) { return x ? 0x7BEFu : 0u; }, 0);
  dest_ = make_surface(4, 4, kRgb565);
  place(0, 0);
  vek_BlackScale();
  EXPECT_EQ(picture_->LineCount, 4u);
  EXPECT_NE(picture_->BlackScaleTable, nullptr);
  EXPECT_EQ(picture_->CrystalTable, nullptr);
  EXPECT_EQ(picture_->MultiplyTable, nullptr);
  uint32_t* kept = picture_->BlackScaleTable;
  vek_BlackScale();
  EXPECT_EQ(picture_->BlackScaleTable, kept);  // reused, not rebuilt
}

TEST_F(LightingTest, RunsOverTheLeftBorderKeepLaterWeights) {
  // Row 0 has a 2-pixel run at the left, row 1 a run at columns 5..7; hanging 4 columns
  // over the left border, the first run draws nothing and the second keeps its weights.
  picture_ = make_picture(8, 2, kRgb565, [](int x, int y) {
    if (y == 0) return x < 2 ? 0xF800u : 0u;
    return x >= 5 ? 0x001Fu : 0u;
  }, 0);
  dest_ = make_surface(8, 2, kRgb565);
  fill(dest_, [](int, int) { return 0x07E0u; });
  place(-4, 0);
  vek_Crystal();
  EXPECT_EQ(pixel(dest_, 0, 0), 0x07E0u);
  EXPECT_EQ(pixel(dest_, 1, 1), 0x001Fu);  // pure blue: crystal weight 0 replaces
  EXPECT_EQ(pixel(dest_, 3, 1), 0x001Fu);
  EXPECT_EQ(pixel(dest_, 4, 1), 0x07E0u);
}

TEST_F(LightingTest, MultiplyRectangleOverTheRightHalf) {
  picture_ = make_picture(8, 2, kXrgb8888, [](int, int) { return 0x808080u; }, 0);
  dest_ = make_surface(8, 2, kXrgb8888);
  fill(dest_, [](int, int) { return 0xFFFFFFu; });
  const RECT right_half{4, 0, 8, 2};
  Param3 = reinterpret_cast<INT_PTR>(&right_half);
  place(4, 0);
  vek_Multiply_rc();
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(pixel(dest_, x, 1), x < 4 ? 0xFFFFFFu : 0x7F7F7Fu) << x;
  }
  // The rectangle forms need their rectangle.
  Param3 = 0;
  fill(dest_, [](int, int) { return 0xFFFFFFu; });
  vek_Crystal_rc();
  vek_BlackScale_rc();
  vek_Multiply_rc();
  EXPECT_EQ(pixel(dest_, 5, 0), 0xFFFFFFu);
}

TEST_F(LightingTest, RectangleFormsWalkOnlyTheirRows) {
  picture_ = make_picture(4, 4, kRgb888, [](int, int y) { return 0x101010u * (y + 1); }, 0);
  dest_ = make_surface(4, 4, kRgb888);
  const RECT middle{0, 1, 4, 3};
  Param3 = reinterpret_cast<INT_PTR>(&middle);
  place(0, 0);
  vek_BlackScale_rc();
  // Over black the black-scale blend is the picture's colour itself.
  EXPECT_EQ(pixel(dest_, 2, 0) & 0xFFFFFF, 0x202020u);
  EXPECT_EQ(pixel(dest_, 2, 1) & 0xFFFFFF, 0x303030u);
  EXPECT_EQ(pixel(dest_, 2, 2) & 0xFFFFFF, 0u);
}

TEST_F(LightingTest, GrownPictureGetsAFullSizeTableAfterReLineScan) {
  picture_ = make_picture(4, 1, kRgb565, [](int x, int) { return x == 0 ? 0xFFFFu : 0u; }, 0);
  dest_ = make_surface(4, 1, kRgb565);
  place(0, 0);
  vek_BlackScale();
  ASSERT_EQ(picture_->PixelCount, 1u);
  fill(picture_->Surface, [](int, int) { return 0xFFFFu; });
  picture_->ReLineScan();
  vek_BlackScale();
  EXPECT_EQ(picture_->PixelCount, 4u);
  EXPECT_EQ(pixel(dest_, 3, 0), 0xFFFFu);
}

TEST_F(LightingTest, FailuresDrawNothing) {
  picture_ = make_picture(2, 1, kXrgb8888, [](int, int) { return 0x808080u; }, 0);
  dest_ = make_surface(2, 1, kXrgb8888);
  place(0, 0);
  zp_fail_next(ZP_OP_HEAP_ALLOC, 2, 1);  // runs and colours made, the crystal table not
  vek_Crystal();
  EXPECT_EQ(picture_->CrystalTable, nullptr);
  EXPECT_EQ(pixel(dest_, 0, 0), 0u);
  zp_clear_faults(ZP_OP_HEAP_ALLOC);
  zp_fail_next(ZP_OP_LOCK, 0, 1);  // the destination's lock (the picture is scanned)
  vek_Multiply();
  EXPECT_EQ(pixel(dest_, 0, 0), 0u);
  vek_Crystal();  // tries the table again
  EXPECT_EQ(pixel(dest_, 1, 0), 0x808080u);
}

// A host may leave fewer entries than its runs ask for (PixelCount cut below the runs'
// total): the pixels whose entries are missing keep the destination's colour, on every
// kernel path, and the others get what the whole tables give them.
TEST_F(LightingTest, RunsPastTheTablesDrawNothing) {
  struct Blit {
    const char* name;
    void (*draw)();
  } blits[] = {{"crystal", vek_Crystal}, {"black-scale", vek_BlackScale}, {"multiply", vek_Multiply}};
  for (const Blit& blit : blits) {
    for (const bool portable : {false, true}) {
      for (const Format& format : {kRgb565, kXrgb8888}) {
        const uint32_t grey = format.bits == 16 ? 0x7BEFu : 0x808080u;
        // Holes every fifth column make runs of four, which the span kernels draw.
        auto at = [](int x, int y) { return x % 5 == 4 ? 0u : uint32_t(0x10203 * (x + 2 * y + 1)); };
        picture_ = make_picture(50, 4, format, at, 0);
        IDirectDrawSurface* whole = make_surface(64, 8, format);
        dest_ = make_surface(64, 8, format);
        fill(whole, [&](int, int) { return grey; });
        fill(dest_, [&](int, int) { return grey; });
        zoruvu::force_portable_effect_rows(portable);
        std::swap(whole, dest_);
        place(0, 0);
        blit.draw();  // builds the tables and draws with all of them
        std::swap(whole, dest_);
        ASSERT_EQ(picture_->PixelCount, 160u);
        const uint32_t kept = 3 * 40 + 17;  // all of rows 0 ... 2 and 17 pixels of row 3
        picture_->PixelCount = kept;
        place(0, 0);
        blit.draw();
        zoruvu::force_portable_effect_rows(false);
        uint32_t index = 0;
        for (int y = 0; y < 4; ++y) {
          for (int x = 0; x < 50; ++x) {
            const bool opaque = x % 5 != 4;
            const uint32_t want = opaque && index < kept ? pixel(whole, x, y) : grey;
            index += opaque;
            ASSERT_EQ(pixel(dest_, x, y), want)
                << blit.name << " " << format.name << (portable ? " portable " : " ") << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
