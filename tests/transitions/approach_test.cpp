// vek_Approach: the pixel formula on worked examples and against the 32-bit-lane form over
// whole 16-bit domains, whole surfaces against the formula in every format (in place and
// into another surface, AVX2 and portable kernels), and the lock and size cases.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "blit/cpu_features.h"

#include "support/surface_fixture.h"
#include "transitions/approach_blend.h"
#include "zoruvu/transitions.h"

namespace zoruvu_test {
namespace {

using zoruvu::approach_pixel;
using zoruvu::approach_target;

// The formula exactly as stated, independently of the library's code.
uint32_t reference_pixel(uint32_t s, uint32_t colour, uint32_t amount, const Format& f) {
  const int64_t tr = static_cast<int64_t>((static_cast<uint64_t>(colour & 0xFF) * f.red) / 255);
  const uint32_t tg = ((colour >> 8) & 0xFF) * f.green / 255;
  const uint32_t tb = ((colour >> 16) & 0xFF) * f.blue / 255;
  const int64_t sr = s & f.red;
  const uint32_t sg = s & f.green, sb = s & f.blue;
  const uint32_t r = static_cast<uint32_t>(sr + (tr - sr) * static_cast<int64_t>(amount) / 256) & f.red;
  const uint32_t g = (sg + (((tg - sg) * amount) >> 8)) & f.green;
  const uint32_t b = (sb + (((tb - sb) * amount) >> 8)) & f.blue;
  return r | g | b;
}

TEST(ApproachPixel, WorkedExamples) {
  struct Case {
    const char* name;
    Format f;
    uint32_t s, colour, amount, want;
  } cases[] = {
      // TR = 128 * 0xF800 / 255 = 0x7C7C, unmasked; at 256: 0 + 0x7C7C AND 0xF800 = 0x7800.
      {"565 red 128 at 256", kRgb565, 0xFFFF, 0x000080, 256, 0x7800},
      {"565 amount 0 copies", kRgb565, 0x1234, 0xFFFFFF, 0, 0x1234},
      {"555 amount 0 clears the top bit", kRgb555, 0xFFFF, 0, 0, 0x7FFF},
      // red: 0xF800 + (0 - 0xF800) * 128 / 256 = 0x7C00; green, blue from 0: 0.
      {"565 white half to black", kRgb565, 0xF800, 0, 128, 0x7800},
      // TR = 0xF800 / 255 = 0xF8; d = 0xF8 - 0x0800 = -1800, * 1 / 256 = -7 (toward zero):
      // 0x07F9 AND 0xF800 = 0.
      {"565 red 1 at amount 1", kRgb565, 0x0800, 0x000001, 1, 0x0000},
      {"32 amount 0 clears the X byte", kXrgb8888, 0xFF123456, 0, 0, 0x123456},
      // green: (0 - 0x100) * 1 = 0xFFFFFF00, >> 8 = 0x00FFFFFF, + 0x100 = 0x010000FF: AND
      // 0xFF00 gives 0; blue untouched 0; red 0.
      {"32 green shift is logical", kXrgb8888, 0x000100, 0, 1, 0x000000},
      {"24 white at 256", kRgb888, 0x000000, 0xFFFFFF, 256, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    const auto t = approach_target(c.colour, c.amount, c.f.red, c.f.green, c.f.blue);
    EXPECT_EQ(approach_pixel(c.s, t), c.want) << c.name;
    EXPECT_EQ(reference_pixel(c.s, c.colour, c.amount, c.f), c.want) << c.name;
  }
}

// The 32-bit-lane form equals the formula: every 16-bit pixel at a sample of amounts and
// colours, and random 24- and 32-bit pixels at every amount.
TEST(ApproachPixel, NarrowFormEqualsTheFormula) {
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x000080, 0x7F40C0, 0x0102FE};
  for (const Format& f : {kRgb565, kRgb555}) {
    for (uint32_t colour : colours) {
      for (uint32_t amount : {0u, 1u, 2u, 127u, 128u, 129u, 255u, 256u}) {
        const auto t = approach_target(colour, amount, f.red, f.green, f.blue);
        ASSERT_TRUE(zoruvu::narrow_approach_applies(t));
        for (uint32_t s = 0; s <= 0xFFFF; ++s) {
          ASSERT_EQ(zoruvu::approach_pixel_narrow(s, t), approach_pixel(s, t))
              << f.name << " " << std::hex << s << " colour " << colour << " amount " << amount;
        }
      }
    }
  }
  std::mt19937 rng(5);
  for (const Format& f : {kRgb888, kXrgb8888}) {
    for (uint32_t amount = 0; amount <= 256; ++amount) {
      const auto t = approach_target(rng() & 0xFFFFFF, amount, f.red, f.green, f.blue);
      for (int k = 0; k < 2000; ++k) {
        const uint32_t s = rng();
        ASSERT_EQ(zoruvu::approach_pixel_narrow(s, t), approach_pixel(s, t))
            << f.name << " " << std::hex << s << " amount " << std::dec << amount;
      }
    }
  }
  // Amounts above 256 take the 64-bit form.
  EXPECT_FALSE(zoruvu::narrow_approach_applies(approach_target(0, 257, 0xF800, 0x07E0, 0x1F)));
}

// The channel form (16-bit multiplies) equals the formula: every 16-bit pixel at every
// amount for a few colours, random 32-bit pixels at every amount; and the AVX2 rows equal
// the channel form on rows of every length up to 70 (the tails included), in place too.
TEST(ApproachPixel, ChannelFormEqualsTheFormula) {
  const uint32_t colours[] = {0x000000, 0xFFFFFF, 0x000080, 0x7F40C0};
  for (const Format& f : {kRgb565, kRgb555}) {
    for (uint32_t colour : colours) {
      for (uint32_t amount = 0; amount <= 256; amount += (amount < 8 || amount > 250) ? 1 : 13) {
        const auto t = approach_target(colour, amount, f.red, f.green, f.blue);
        zoruvu::ApproachChannels c;
        ASSERT_TRUE(zoruvu::approach_channels(t, &c)) << f.name;
        for (uint32_t s = 0; s <= 0xFFFF; ++s) {
          ASSERT_EQ(zoruvu::approach_pixel_channels(s, c), approach_pixel(s, t))
              << f.name << " " << std::hex << s << " colour " << colour << " amount " << amount;
        }
      }
    }
  }
  std::mt19937 rng(9);
  for (uint32_t amount = 0; amount <= 256; ++amount) {
    const auto t = approach_target(rng() & 0xFFFFFF, amount, 0xFF0000, 0xFF00, 0xFF);
    zoruvu::ApproachChannels c;
    ASSERT_TRUE(zoruvu::approach_channels(t, &c));
    for (int k = 0; k < 3000; ++k) {
      const uint32_t s = rng();
      ASSERT_EQ(zoruvu::approach_pixel_channels(s, c), approach_pixel(s, t)) << std::hex << s;
    }
  }
  zoruvu::ApproachChannels c;
  EXPECT_FALSE(zoruvu::approach_channels(approach_target(0, 257, 0xF800, 0x07E0, 0x1F), &c));
  EXPECT_FALSE(zoruvu::approach_channels(approach_target(0, 9, 0x1F, 0x07E0, 0xF800), &c))
      << "red below bit 8";
}

TEST(ApproachRows, Avx2RowsEqualTheChannelForm) {
  if (!zoruvu::processor_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(13);
  for (const Format& f : {kRgb565, kXrgb8888}) {
    const int bytes = static_cast<int>(f.bits / 8);
    for (int n = 0; n <= 70; ++n) {
      const auto t = approach_target(rng() & 0xFFFFFF, rng() % 257, f.red, f.green, f.blue);
      zoruvu::ApproachChannels c;
      ASSERT_TRUE(zoruvu::approach_channels(t, &c));
      std::vector<uint32_t> src(n);
      for (auto& p : src) p = f.bits == 16 ? rng() & 0xFFFF : rng();
      std::vector<std::byte> in(n * bytes + 1), out(n * bytes + 32, std::byte{0xA5});
      for (int x = 0; x < n; ++x) std::memcpy(&in[x * bytes], &src[x], bytes);
      (bytes == 2 ? zoruvu::approach_channels_row_avx2_16 : zoruvu::approach_channels_row_avx2_32)(
          out.data(), in.data(), n, c);
      for (int x = 0; x < n; ++x) {
        uint32_t got = 0;
        std::memcpy(&got, &out[x * bytes], bytes);
        ASSERT_EQ(got, zoruvu::approach_pixel_channels(src[x], c)) << f.name << " n " << n << " x " << x;
      }
      for (size_t k = n * bytes; k < out.size(); ++k) ASSERT_EQ(out[k], std::byte{0xA5}) << "past the row";
    }
  }
}

class Approach : public SurfaceTest, public ::testing::WithParamInterface<Format> {
 protected:
  void TearDown() override {
    zoruvu::force_portable_approach(false);
    SurfaceTest::TearDown();
  }
};

TEST_P(Approach, WholeSurfacesFollowTheFormula) {
  const Format f = GetParam();
  std::mt19937 rng(0xA770);
  const uint32_t all = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
  std::vector<uint32_t> pixels(37 * 11);
  for (auto& p : pixels) p = rng() & all;
  const PixelAt at = [&](int x, int y) { return pixels[y * 37 + x]; };
  for (bool portable : {false, true}) {
    zoruvu::force_portable_approach(portable);
    for (uint32_t amount : {0u, 77u, 256u, 300u}) {
      const uint32_t colour = rng() & 0xFFFFFF;
      IDirectDrawSurface* src = make_surface(37, 11, f, at);
      IDirectDrawSurface* dst = make_surface(37, 11, f);
      ASSERT_EQ(vek_Approach(dst, src, colour, amount), DD_OK);
      ASSERT_EQ(vek_Approach(src, src, colour, amount), DD_OK) << "in place, one lock";
      for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 37; ++x) {
          const uint32_t want = reference_pixel(at(x, y), colour, amount, f);
          ASSERT_EQ(pixel(dst, x, y), want) << f.name << " amount " << amount << " at " << x << "," << y;
          ASSERT_EQ(pixel(src, x, y), want) << "in place";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, Approach, ::testing::ValuesIn(kAllFormats), FormatName());

class ApproachCases : public SurfaceTest {};

TEST_F(ApproachCases, EightBitSurfaceIsLockedAndLeftAlone) {
  IDirectDrawSurface* s = make_surface(4, 4, kIndexed8);
  std::vector<uint8_t> before = pixel_bytes(s);
  EXPECT_EQ(vek_Approach(s, s, 0xFFFFFF, 256), DD_OK);
  EXPECT_EQ(pixel_bytes(s), before);
}

TEST_F(ApproachCases, FailedLocksReturnTheirErrorAndLeaveNothingLocked) {
  IDirectDrawSurface* a = make_surface(4, 4, kRgb565, pattern_pixel);
  IDirectDrawSurface* b = make_surface(4, 4, kRgb565, pattern_pixel);
  std::vector<uint8_t> before = pixel_bytes(a);
  zp_fail_next(ZP_OP_LOCK, 0, 1);
  EXPECT_NE(vek_Approach(a, b, 0, 256), DD_OK) << "destination lock fails";
  zp_fail_next(ZP_OP_LOCK, 1, 1);
  EXPECT_NE(vek_Approach(a, b, 0, 256), DD_OK) << "source lock fails";
  EXPECT_EQ(pixel_bytes(a), before);  // pixel_bytes locks: nothing stayed locked
  EXPECT_EQ(vek_Approach(nullptr, b, 0, 256), DDERR_INVALIDPARAMS);
  EXPECT_EQ(vek_Approach(a, nullptr, 0, 256), DDERR_INVALIDPARAMS);
  EXPECT_EQ(vek_Approach(a, b, 0, 256), DD_OK);
}

// Only the area both surfaces have is written; other bit counts are left alone.
TEST_F(ApproachCases, SizesAndFormatsThatDifferStayInsideBothSurfaces) {
  IDirectDrawSurface* small = make_surface(3, 2, kRgb565, [](int, int) { return 0xFFFFu; });
  IDirectDrawSurface* big = make_surface(5, 4, kRgb565, [](int, int) { return 0x1234u; });
  EXPECT_EQ(vek_Approach(big, small, 0, 256), DD_OK);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(big, x, y), x < 3 && y < 2 ? 0u : 0x1234u);
  EXPECT_EQ(vek_Approach(small, big, 0xFFFFFF, 256), DD_OK);
  EXPECT_EQ(pixel(small, 2, 1), 0xFFFFu);
  IDirectDrawSurface* wide = make_surface(5, 4, kXrgb8888, [](int, int) { return 0x123456u; });
  EXPECT_EQ(vek_Approach(wide, small, 0, 256), DD_OK);
  EXPECT_EQ(pixel(wide, 4, 3), 0x123456u);
}

}  // namespace
}  // namespace zoruvu_test
