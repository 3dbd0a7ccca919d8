// The opaque-run cache of keyed copies: the same bytes as the per-pixel select over random
// sprites, keys and rectangles, and a rebuild whenever the pixels or the key change.
#include <cstdlib>
#include <random>

#include "ddraw/opaque_runs.h"
#include "ddraw/span_copy.h"
#include "ddraw_test_support.h"

namespace ddraw_test {
namespace {

using zp::ddraw::RunPolicy;

// ZORUVU_SEED replays a failing seed.
uint32_t test_seed() {
  const char* text = std::getenv("ZORUVU_SEED");
  return text ? static_cast<uint32_t>(std::strtoul(text, nullptr, 0)) : 20261222u;
}

class DdrawRuns : public DdrawTest {
 protected:
  void SetUp() override {
    DdrawTest::SetUp();
    normal_mode();
  }
  void TearDown() override {
    zp::ddraw::set_run_policy(RunPolicy::kAuto);
    zp::ddraw::set_span_copy_portable_only(false);
    DdrawTest::TearDown();
  }

  // Keyed BltFast of `from` in `src` to (x, y) of a destination filled with `background`,
  // under `policy`; returns the destination's bytes.
  std::vector<uint8_t> keyed_blit(IDirectDrawSurface* src, IDirectDrawSurface* dst, RECT from,
                                  DWORD x, DWORD y, RunPolicy policy) {
    {
      Pixels d(dst);
      for (LONG row = 0; row < static_cast<LONG>(d.desc().dwHeight); ++row)
        for (LONG col = 0; col < static_cast<LONG>(d.desc().dwWidth); ++col)
          d.set(col, row, static_cast<uint32_t>(row * 131 + col * 7));
    }
    zp::ddraw::set_run_policy(policy);
    EXPECT_EQ(dst->BltFast(x, y, src, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    return Pixels(dst).rows();
  }
};

// A sprite of random blobs: runs of key and opaque pixels of random length, some rows with
// single-pixel holes, so that both the run path and the fragmented rows are exercised.
void random_sprite(IDirectDrawSurface* s, std::mt19937& rng, uint32_t key, uint32_t value_mask) {
  Pixels px(s);
  const LONG w = static_cast<LONG>(px.desc().dwWidth);
  const LONG h = static_cast<LONG>(px.desc().dwHeight);
  for (LONG y = 0; y < h; ++y) {
    const bool fragmented = rng() % 3 == 0;
    LONG x = 0;
    bool opaque = rng() % 2 == 0;
    while (x < w) {
      const LONG run = fragmented ? 1 + static_cast<LONG>(rng() % 3)
                                  : 1 + static_cast<LONG>(rng() % 40);
      for (LONG i = 0; i < run && x < w; ++i, ++x) {
        uint32_t v = rng() & value_mask;
        if (v == key) v ^= 1;
        px.set(x, y, opaque ? v : key);
      }
      opaque = !opaque;
    }
  }
}

// Both run copies (the CPU's and the portable one) against the per-pixel select, with the
// table's fragmented rows on (kAuto) and off (kRunsAlways).
TEST_F(DdrawRuns, RunsGiveTheSameBytesAsThePerPixelSelect) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  for (const bool portable_copy : {false, true}) {
    zp::ddraw::set_span_copy_portable_only(portable_copy);
    for (const Format& f : kAllFormats) {
      const uint32_t value_mask =
          f.bits_per_pixel == 32 ? 0xFFFFFFFFu : (1u << f.bits_per_pixel) - 1;
      for (int round = 0; round < 12; ++round) {
        const LONG w = 1 + static_cast<LONG>(rng() % 90);
        const LONG h = 1 + static_cast<LONG>(rng() % 20);
        IDirectDrawSurface* src = offscreen(w, h, DDSCAPS_SYSTEMMEMORY, &f);
        IDirectDrawSurface* dst = offscreen(100, 24, DDSCAPS_SYSTEMMEMORY, &f);
        // For 32 bits the key's top byte differs from the pixels' at random: it takes no part.
        const uint32_t key = rng() & value_mask & (f.bits_per_pixel == 32 ? 0x00FFFFFFu : ~0u);
        random_sprite(src, rng, key, value_mask);
        set_key(src, key | (f.bits_per_pixel == 32 ? (rng() & 0xFF000000u) : 0u));
        for (int clip = 0; clip < 6; ++clip) {
          RECT from;
          from.left = static_cast<LONG>(rng() % static_cast<uint32_t>(w));
          from.top = static_cast<LONG>(rng() % static_cast<uint32_t>(h));
          from.right =
              from.left + 1 + static_cast<LONG>(rng() % static_cast<uint32_t>(w - from.left));
          from.bottom =
              from.top + 1 + static_cast<LONG>(rng() % static_cast<uint32_t>(h - from.top));
          if (clip == 0) from = RECT{0, 0, w, h};  // the whole sprite: untrimmed runs
          const DWORD x = rng() % static_cast<uint32_t>(100 - (from.right - from.left) + 1);
          const DWORD y = rng() % static_cast<uint32_t>(24 - (from.bottom - from.top) + 1);
          const auto reference = keyed_blit(src, dst, from, x, y, RunPolicy::kPerPixel);
          EXPECT_EQ(keyed_blit(src, dst, from, x, y, RunPolicy::kAuto), reference)
              << f.name << " round " << round << " clip " << clip;
          EXPECT_EQ(keyed_blit(src, dst, from, x, y, RunPolicy::kRunsAlways), reference)
              << f.name << " round " << round << " clip " << clip;
        }
        release_surfaces();
      }
    }
  }
}

TEST_F(DdrawRuns, NewPixelsAndNewKeysAreSeen) {
  IDirectDrawSurface* src = offscreen(64, 4, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  IDirectDrawSurface* dst = offscreen(64, 4, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  {
    Pixels(src).fill(0x1111);
  }
  set_key(src, 0x1111);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(Pixels(dst).get(10, 2), 0u) << "all transparent";

  // Lock, write, unlock: the next keyed copy sees the new pixel.
  {
    Pixels(src).set(10, 2, 0x2222);
  }
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(Pixels(dst).get(10, 2), 0x2222u);
  EXPECT_EQ(Pixels(dst).get(11, 2), 0u);

  // A new key: the old key colour now shows.
  set_key(src, 0x2222);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(Pixels(dst).get(11, 2), 0x1111u);

  // Drawing through a DC counts as a change too.
  HDC dc = nullptr;
  ASSERT_EQ(src->GetDC(&dc), DD_OK);
  ASSERT_EQ(src->ReleaseDC(dc), DD_OK);
  {
    Pixels(dst).fill(0);
  }
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(Pixels(dst).get(10, 2), 0u);
  EXPECT_EQ(Pixels(dst).get(11, 2), 0x1111u);
}

TEST_F(DdrawRuns, AReadOnlyLockKeepsTheRunsAndAWritingLockDropsThem) {
  IDirectDrawSurface* src = offscreen(32, 4, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  IDirectDrawSurface* dst = offscreen(32, 4, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  {
    Pixels(src).fill(0x1111);
  }
  set_key(src, 0x1111);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  const uint64_t built = zp::ddraw::run_table_builds();

  DDSURFACEDESC desc{};
  desc.dwSize = sizeof(desc);
  ASSERT_EQ(src->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
  ASSERT_EQ(src->Unlock(nullptr), DD_OK);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(zp::ddraw::run_table_builds(), built);

  ASSERT_EQ(src->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  ASSERT_EQ(src->Unlock(nullptr), DD_OK);
  ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  EXPECT_EQ(zp::ddraw::run_table_builds(), built + 1);
}

TEST_F(DdrawRuns, ARunSpanningTheWholeRowIsTrimmedAtBothEnds) {
  IDirectDrawSurface* src = offscreen(40, 1, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  {
    Pixels px(src);
    for (LONG x = 0; x < 40; ++x) px.set(x, 0, x == 0 || x == 39 ? 0u : 0x100u + x);
  }
  set_key(src, 0);
  IDirectDrawSurface* dst = offscreen(40, 1, DDSCAPS_SYSTEMMEMORY, &kXrgb8888);
  RECT from{5, 0, 30, 1};
  ASSERT_EQ(dst->BltFast(0, 0, src, &from, DDBLTFAST_SRCCOLORKEY), DD_OK);
  Pixels d(dst);
  for (LONG x = 0; x < 40; ++x) EXPECT_EQ(d.get(x, 0), x < 25 ? 0x105u + x : 0u) << x;
}

}  // namespace
}  // namespace ddraw_test
