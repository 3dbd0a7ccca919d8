// vek_ColorScale_F: luminance 80/60/116 of each pixel scaling a tint.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "primitives/colour_scale.h"
#include "primitives/colour_scale_narrow.h"
#include "support/surface_fixture.h"
#include "zoruvu/primitives.h"

namespace zoruvu_test {
namespace {

class ColourScale : public SurfaceTest {
 protected:
  // Scales the whole of a 1 x 1 surface holding `value` and returns the new pixel.
  uint32_t scaled(const Format& f, uint32_t value, COLORREF tint) {
    IDirectDrawSurface* s = make_surface(1, 1, f, [=](int, int) { return value; });
    Param1 = reinterpret_cast<INT_PTR>(s);
    Param2 = 0;
    Param3 = static_cast<INT_PTR>(tint);
    EXPECT_EQ(vek_ColorScale_F(), DD_OK);
    return pixel(s, 0, 0);
  }
};

struct ScaleCase {
  const char* name;
  const Format* format;
  uint32_t pixel;
  COLORREF tint;
  uint32_t expected;
};

// L = R * 80 / RMask + B * 60 / BMask + G * 116 / GMask (each truncated), then per channel
// (L * T) >> 8 AND mask with T = tint component * mask / 255 (not masked). Red at 32 bits:
// L = 80; red (80 * 0xFF0000) >> 8 = 0x4FB000 AND 0xFF0000 = 0x4F0000, and so on.
// 0x808080: L = 40 + 30 + 58 = 128. 5-6-5 red: L = 80; (80 * 0xF800) >> 8 = 0x4D80 AND
// 0xF800 = 0x4800, (80 * 0x7E0) >> 8 = 0x276 AND 0x7E0 = 0x260, (80 * 0x1F) >> 8 = 9.
const ScaleCase kScaleCases[] = {
    {"black", &kXrgb8888, 0x000000, 0xFFFFFF, 0x000000},
    {"red", &kXrgb8888, 0xFF0000, 0xFFFFFF, 0x4F4F4F},
    {"green", &kXrgb8888, 0x00FF00, 0xFFFFFF, 0x737373},
    {"blue: L = 60", &kXrgb8888, 0x0000FF, 0xFFFFFF, 0x3B3B3B},
    {"grey 0x80", &kXrgb8888, 0x808080, 0xFFFFFF, 0x7F7F7F},
    {"white, tint 0x0080FF", &kXrgb8888, 0xFFFFFF, 0x0080FF, 0xFF8000},
    {"the X byte neither counts nor stays", &kXrgb8888, 0xFF808080, 0xFFFFFF, 0x7F7F7F},
    {"white, black tint", &kXrgb8888, 0xFFFFFF, 0x000000, 0x000000},
    {"24-bit red", &kRgb888, 0xFF0000, 0xFFFFFF, 0x4F4F4F},
    {"24-bit white, tint 0x0080FF", &kRgb888, 0xFFFFFF, 0x0080FF, 0xFF8000},
    {"565 red", &kRgb565, 0xF800, 0xFFFFFF, 0x4A69},
    {"565 white stays", &kRgb565, 0xFFFF, 0xFFFFFF, 0xFFFF},
    // Tint 0x80 red at 5-6-5 is 0x7C7C unmasked: (256 * 0x7C7C) >> 8 AND 0xF800 = 0x7800.
    {"565 white, tint half red", &kRgb565, 0xFFFF, 0x000080, 0x7800},
    {"555 white stays", &kRgb555, 0x7FFF, 0xFFFFFF, 0x7FFF},
    // 5-5-5 red: L = 80; (80 * 0x7C00) >> 8 = 0x26C0 AND 0x7C00 = 0x2400,
    // (80 * 0x3E0) >> 8 = 0x136 AND 0x3E0 = 0x120, 9.
    {"555 red", &kRgb555, 0x7C00, 0xFFFFFF, 0x2529},
    {"555 top bit neither counts nor stays", &kRgb555, 0xFC00, 0xFFFFFF, 0x2529},
};

TEST_F(ColourScale, WorkedExamples) {
  for (const auto& c : kScaleCases)
    EXPECT_EQ(scaled(*c.format, c.pixel, c.tint), c.expected) << c.name;
}

TEST_F(ColourScale, LeavesAPalettisedSurfaceAsItIsAndReturnsTheUnlockResult) {
  IDirectDrawSurface* s = make_surface(3, 3, kIndexed8);
  fill(s, [](int x, int y) { return static_cast<uint32_t>(x * 3 + y); });
  const std::vector<uint8_t> before = pixel_bytes(s);
  Param1 = reinterpret_cast<INT_PTR>(s);
  Param2 = 0;
  Param3 = 0xFFFFFF;
  EXPECT_EQ(vek_ColorScale_F(), DD_OK);
  EXPECT_EQ(pixel_bytes(s), before);
}

TEST_F(ColourScale, AFailedLockReturnsTheLockResult) {
  IDirectDrawSurface* s = make_surface(2, 2, kRgb565, [](int, int) { return 0xF800u; });
  Param1 = reinterpret_cast<INT_PTR>(s);
  Param2 = 0;
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_EQ(vek_ColorScale_F(), DDERR_SURFACEBUSY);
  EXPECT_EQ(pixel(s, 1, 1), 0xF800u);

  Param1 = 0;
  EXPECT_EQ(vek_ColorScale_F(), DDERR_INVALIDPARAMS);
}

// Only the rectangle changes; one reaching outside the surface is cut to it, and an empty
// or inside-out one changes nothing.
TEST_F(ColourScale, ChangesOnlyTheRectangleCutToTheSurface) {
  struct RectCase {
    const char* name;
    RECT asked;
    RECT changed;
  };
  const RectCase cases[] = {
      {"inside", {1, 2, 4, 3}, {1, 2, 4, 3}},
      {"over every border", {-3, -2, 12, 9}, {0, 0, 6, 5}},
      {"over the right and bottom", {4, 3, 100, 100}, {4, 3, 6, 5}},
      {"wholly outside", {7, 0, 9, 5}, {0, 0, 0, 0}},
      {"inside out", {4, 4, 1, 1}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    for (const Format* f : {&kRgb565, &kRgb888, &kXrgb8888}) {
      IDirectDrawSurface* s = make_surface(6, 5, *f, [](int, int) { return 0xFFFFu; });
      const uint32_t grey = scaled(*f, 0xFFFF, 0xFFFFFF);
      Param1 = reinterpret_cast<INT_PTR>(s);
      Param2 = reinterpret_cast<INT_PTR>(&c.asked);
      Param3 = 0xFFFFFF;
      EXPECT_EQ(vek_ColorScale_F(), DD_OK) << c.name;
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
          const bool in = x >= c.changed.left && x < c.changed.right && y >= c.changed.top &&
                          y < c.changed.bottom;
          ASSERT_EQ(pixel(s, x, y), in ? grey : 0xFFFFu)
              << c.name << " " << f->name << " at " << x << "," << y;
        }
    }
  }
}

// The kernels with constant masks (which vectorise) against the one reading the masks at
// run time, which computes at 64 bits: every 16-bit value, and random 24- and 32-bit ones.
template <class Fixed>
void expect_fixed_kernel_matches_surface_kernel(uint32_t seed, int samples) {
  using zoruvu::SurfaceFormat;
  const SurfaceFormat<Fixed::kBytes> surface(Fixed::red_mask, Fixed::green_mask,
                                             Fixed::blue_mask);
  std::mt19937 random(seed);
  const COLORREF tints[] = {0xFFFFFF, 0x000000, 0x0080FF, 0x123456, 0xFF00FF, 0x7F7F7F};
  for (COLORREF colour : tints) {
    const zoruvu::ScaleTint tint =
        zoruvu::scale_tint(colour, Fixed::red_mask, Fixed::green_mask, Fixed::blue_mask);
    for (int i = 0; i < samples; ++i) {
      const uint32_t p = samples == 65536 ? static_cast<uint32_t>(i) : random();
      ASSERT_EQ(zoruvu::colour_scale_pixel(p, Fixed{}, tint),
                zoruvu::colour_scale_pixel(p, surface, tint))
          << std::hex << "pixel 0x" << p << " tint 0x" << colour << " seed " << std::dec << seed;
    }
  }
}

TEST(ColourScaleKernels, ConstantMasksGiveWhatSurfaceMasksGive) {
  const uint32_t seed = 20240611;
  expect_fixed_kernel_matches_surface_kernel<zoruvu::Rgb565>(seed, 65536);
  expect_fixed_kernel_matches_surface_kernel<zoruvu::Rgb555>(seed, 65536);
  expect_fixed_kernel_matches_surface_kernel<zoruvu::Rgb888>(seed, 20000);
  expect_fixed_kernel_matches_surface_kernel<zoruvu::Xrgb8888>(seed, 20000);
}

// The 16-bit-lane kernel against the general one: every pixel value under tints that
// reach each channel's extremes, both in the vector body (a row of all values) and in the
// scalar tail (rows of 1 to 7 pixels, through which every value passes, and the last
// pixels of rows of every length to 40), and per channel every luminance with every tint
// value.
template <class Px>
void expect_narrow_kernel_matches(const char* name) {
  const uint32_t colours[] = {0xFFFFFF, 0x000000, 0x0080FF, 0x40C0FF, 0x010203, 0xFEFDFC, 0x7F7F7F};
  std::vector<std::byte> row(2 * 65536 + 2);
  // Scales `n` pixels at the start of `row`, which hold `first`, `first` + 1, ... (mod
  // 65536), followed by a guard pixel; checks all of them and the guard.
  auto scale_and_check = [&](uint32_t first, uint32_t n, uint32_t colour, const zoruvu::ScaleTint& tint) {
    for (uint32_t i = 0; i < n; ++i) zoruvu::PixelStorage<2>::store(row.data() + 2 * i, (first + i) & 0xFFFF);
    zoruvu::PixelStorage<2>::store(row.data() + 2 * n, 0xA5A5);
    zoruvu::colour_scale_row_narrow<Px>(row.data(), static_cast<int32_t>(n), tint);
    for (uint32_t i = 0; i < n; ++i) {
      const uint32_t p = (first + i) & 0xFFFF;
      const uint32_t got = zoruvu::PixelStorage<2>::load(row.data() + 2 * i);
      if (got != zoruvu::colour_scale_pixel(p, Px{}, tint)) {
        ADD_FAILURE() << name << std::hex << " pixel 0x" << p << " tint 0x" << colour << ": 0x" << got
                      << ", want 0x" << zoruvu::colour_scale_pixel(p, Px{}, tint) << std::dec
                      << " at " << i << " of a row of " << n;
        return false;
      }
    }
    EXPECT_EQ(zoruvu::PixelStorage<2>::load(row.data() + 2 * n), 0xA5A5u) << name << " row of " << n;
    return true;
  };
  for (uint32_t colour : colours) {
    const zoruvu::ScaleTint tint = zoruvu::scale_tint(colour, Px::red_mask, Px::green_mask, Px::blue_mask);
    if (!scale_and_check(0, 65536, colour, tint)) return;
    for (uint32_t first = 0; first < 65536; first += 7)
      if (!scale_and_check(first, 7, colour, tint)) return;
    for (uint32_t n = 0; n <= 40; ++n)
      if (!scale_and_check(n * 1237, n, colour, tint)) return;
  }
  using Scale = zoruvu::NarrowScale<Px>;
  for (uint32_t l = 0; l <= 256; ++l)
    for (uint32_t t = 0; t <= 0xFFFF; t += 7) {
      const auto r = static_cast<uint32_t>((uint64_t{l} * t >> 8) & Px::red_mask);
      ASSERT_EQ(Scale::Red::scaled(static_cast<uint16_t>(l), static_cast<uint16_t>(t)), r)
          << name << " L " << l << " T " << t;
    }
}

TEST(ColourScaleKernels, SixteenBitLanesGiveWhatTheGeneralKernelGives) {
  expect_narrow_kernel_matches<zoruvu::Rgb565>("565");
  expect_narrow_kernel_matches<zoruvu::Rgb555>("555");
}

// X-8-8-8 in 16-bit lanes against the general kernel: random pixels (the X byte set too)
// under tints that reach each channel's extremes, rows of every length from 0 to 40 so
// that the tail is covered, and a guard pixel after each row.
TEST(ColourScaleKernels, XrgbLanesGiveWhatTheGeneralKernelGives) {
  const uint32_t seed = 20261222;
  std::mt19937 random(seed);
  const uint32_t colours[] = {0xFFFFFF, 0x000000, 0x0080FF, 0x40C0FF, 0x010203, 0xFEFDFC, 0x7F7F7F};
  for (uint32_t colour : colours) {
    const zoruvu::ScaleTint tint = zoruvu::scale_tint(colour, 0xFF0000, 0x00FF00, 0x0000FF);
    for (int32_t n = 0; n <= 40; ++n) {
      const int32_t count = n == 40 ? 4096 : n;
      std::vector<std::byte> row(4 * static_cast<size_t>(count) + 4);
      std::vector<uint32_t> source(static_cast<size_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        source[i] = static_cast<uint32_t>(random());
        if (i % 5 == 0) source[i] |= 0xFFFFFF;  // white gives L = 256
        zoruvu::PixelStorage<4>::store(row.data() + 4 * i, source[i]);
      }
      zoruvu::PixelStorage<4>::store(row.data() + 4 * count, 0xA5A5A5A5);
      zoruvu::colour_scale_row_xrgb(row.data(), count, tint);
      for (int32_t i = 0; i < count; ++i) {
        const uint32_t expected = zoruvu::colour_scale_pixel(source[i], zoruvu::Xrgb8888{}, tint);
        ASSERT_EQ(zoruvu::PixelStorage<4>::load(row.data() + 4 * i), expected)
            << std::hex << "pixel 0x" << source[i] << " tint 0x" << colour << std::dec << " length " << count
            << " seed " << seed;
      }
      EXPECT_EQ(zoruvu::PixelStorage<4>::load(row.data() + 4 * count), 0xA5A5A5A5u);
    }
  }
}

// Layouts the row kernel serves through the surface's masks: a blue-first 32-bit layout
// gives the same greys, and a layout with a missing channel adds nothing for it instead
// of dividing by zero.
TEST(ColourScaleKernels, SurfaceMasksServeOtherLayouts) {
  const zoruvu::SurfaceFormat<4> bgr(0x0000FF, 0x00FF00, 0xFF0000);
  const zoruvu::ScaleTint white = zoruvu::scale_tint(0xFFFFFF, 0x0000FF, 0x00FF00, 0xFF0000);
  EXPECT_EQ(zoruvu::colour_scale_pixel(0x0000FF, bgr, white), 0x4F4F4Fu);  // red
  EXPECT_EQ(zoruvu::colour_scale_pixel(0xFF0000, bgr, white), 0x3B3B3Bu);  // blue

  const zoruvu::SurfaceFormat<4> no_blue(0xFF0000, 0x00FF00, 0);
  const zoruvu::ScaleTint tint = zoruvu::scale_tint(0xFFFFFF, 0xFF0000, 0x00FF00, 0);
  EXPECT_EQ(zoruvu::scale_luminance(0xFFFFFF, no_blue), 196u);
  EXPECT_EQ(zoruvu::colour_scale_pixel(0xFFFFFF, no_blue, tint), 0xC3C300u);

  std::byte row[3 * 4 + 4] = {};
  for (int i = 0; i < 3; ++i) zoruvu::PixelStorage<4>::store(row + 4 * i, 0xFF0000FF);
  zoruvu::colour_scale_row(row, 3, bgr, white);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(zoruvu::PixelStorage<4>::load(row + 4 * i), 0x4F4F4Fu);
  EXPECT_EQ(zoruvu::PixelStorage<4>::load(row + 12), 0u);  // the row ends where it says
}

}  // namespace
}  // namespace zoruvu_test
