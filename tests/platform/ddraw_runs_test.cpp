// The opaque-run cache of keyed copies: the same bytes as the per-pixel select over random
// sprites, keys and rectangles, and a rebuild whenever the pixels or the key change.
#include <cstdlib>
#include <random>
#include <thread>

#include "ddraw/opaque_runs.h"
#include "ddraw/span_copy.h"
#include "ddraw_test_support.h"
#include "support/test_seed.h"

namespace ddraw_test {
namespace {

using zoruvu_test::test_seed;
using zp::ddraw::RunPolicy;

class DdrawRuns : public DdrawTest {
 protected:
  void SetUp() override {
    DdrawTest::SetUp();
    normal_mode();
  }
  void TearDown() override {
    zp::ddraw::set_run_policy(RunPolicy::kAuto);
    zp::ddraw::set_span_copy_portable_only(false);
    zp::ddraw::set_vector_walk_always(false);
    zp::ddraw::set_masked_rows_off(false);
    DdrawTest::TearDown();
  }

  // Keyed BltFast of `from` in `src` to (x, y) of a destination filled with a pattern, under
  // `policy`; returns the destination's bytes. A `from` that covers the whole source is
  // passed as a null rectangle when `whole_as_null` is set, which is the call a game makes
  // most and the one BltFast takes in one pass once the table is built.
  std::vector<uint8_t> keyed_blit(IDirectDrawSurface* src, IDirectDrawSurface* dst, RECT from,
                                  DWORD x, DWORD y, RunPolicy policy, bool whole_as_null = false) {
    {
      Pixels d(dst);
      for (LONG row = 0; row < static_cast<LONG>(d.desc().dwHeight); ++row)
        for (LONG col = 0; col < static_cast<LONG>(d.desc().dwWidth); ++col)
          d.set(col, row, static_cast<uint32_t>(row * 131 + col * 7));
    }
    zp::ddraw::set_run_policy(policy);
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof desc;
    src->GetSurfaceDesc(&desc);
    const bool whole = from.left == 0 && from.top == 0 &&
                       from.right == static_cast<LONG>(desc.dwWidth) &&
                       from.bottom == static_cast<LONG>(desc.dwHeight);
    RECT* rect = whole && whole_as_null ? nullptr : &from;
    EXPECT_EQ(dst->BltFast(x, y, src, rect, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    if (whole && whole_as_null) {  // again, now that the first call built the table
      Pixels d(dst);
      for (LONG row = 0; row < static_cast<LONG>(d.desc().dwHeight); ++row)
        for (LONG col = 0; col < static_cast<LONG>(d.desc().dwWidth); ++col)
          d.set(col, row, static_cast<uint32_t>(row * 131 + col * 7));
    }
    if (whole && whole_as_null)
      EXPECT_EQ(dst->BltFast(x, y, src, rect, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    return Pixels(dst).rows();
  }
};

// The run walks a keyed copy can take: the one it picks for the table (the masked walk for
// narrow surfaces where the CPU has AVX-512), the AVX2 walk on every table (it picks that
// one for long runs only), the portable walk, and the walk picked without masks.
struct RunWalkChoice {
  const char* name;
  bool portable_copy;
  bool vector_walk_always;
  bool masked_rows_off;
};
const RunWalkChoice kRunWalks[] = {
    {"the walk picked for the table", false, false, false},
    {"the AVX2 walk", false, true, true},
    {"the portable walk", true, false, true},
    {"the walk picked without masks", false, false, true},
};

void use_run_walk(const RunWalkChoice& walk) {
  zp::ddraw::set_span_copy_portable_only(walk.portable_copy);
  zp::ddraw::set_vector_walk_always(walk.vector_walk_always);
  zp::ddraw::set_masked_rows_off(walk.masked_rows_off);
}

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

// Every run walk against the per-pixel select, with the table's fragmented rows on (kAuto)
// and off (kRunsAlways).
TEST_F(DdrawRuns, RunsGiveTheSameBytesAsThePerPixelSelect) {
  const uint32_t seed = test_seed();
  SCOPED_TRACE(::testing::Message() << "seed " << seed << " (replay with ZORUVU_SEED)");
  std::mt19937 rng(seed);
  for (const RunWalkChoice& walk : kRunWalks) {
    SCOPED_TRACE(walk.name);
    use_run_walk(walk);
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
          // The whole sprite (untrimmed runs), as a rectangle and as a null one.
          if (clip <= 1) from = RECT{0, 0, w, h};
          const DWORD x = rng() % static_cast<uint32_t>(100 - (from.right - from.left) + 1);
          const DWORD y = rng() % static_cast<uint32_t>(24 - (from.bottom - from.top) + 1);
          const auto reference = keyed_blit(src, dst, from, x, y, RunPolicy::kPerPixel);
          EXPECT_EQ(keyed_blit(src, dst, from, x, y, RunPolicy::kAuto, clip == 1), reference)
              << f.name << " round " << round << " clip " << clip;
          EXPECT_EQ(keyed_blit(src, dst, from, x, y, RunPolicy::kRunsAlways), reference)
              << f.name << " round " << round << " clip " << clip;
        }
        release_surfaces();
      }
    }
  }
}

// The small sprites games draw most: discs of every width from 1 to 70, whose rows hold
// one run each (copied inline when short), whole and with a column trimmed at each side,
// through every run walk.
TEST_F(DdrawRuns, SmallDiscsGiveTheSameBytesAsThePerPixelSelect) {
  const uint32_t key = 0x1F;
  for (const Format& f : kAllFormats) {
    for (LONG size = 1; size <= 70; ++size) {
      IDirectDrawSurface* src = offscreen(size, size, DDSCAPS_SYSTEMMEMORY, &f);
      IDirectDrawSurface* dst = offscreen(100, 80, DDSCAPS_SYSTEMMEMORY, &f);
      {
        Pixels px(src);
        const double r = size / 2.0;
        for (LONG y = 0; y < size; ++y)
          for (LONG x = 0; x < size; ++x) {
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            px.set(x, y, dx * dx + dy * dy <= r * r ? 0x20u + static_cast<uint32_t>(x * 3 + y) : key);
          }
      }
      set_key(src, key);
      const RECT rects[] = {{0, 0, size, size}, {size > 2 ? 1 : 0, 0, size > 2 ? size - 1 : size, size}};
      for (const RECT& from : rects) {
        const auto reference = keyed_blit(src, dst, from, 7, 3, RunPolicy::kPerPixel);
        for (const RunWalkChoice& walk : kRunWalks) {
          use_run_walk(walk);
          for (const bool whole_as_null : {false, true}) {
            EXPECT_EQ(keyed_blit(src, dst, from, 7, 3, RunPolicy::kAuto, whole_as_null), reference)
                << f.name << " size " << size << " from column " << from.left << ", "
                << walk.name << (whole_as_null ? ", null rectangle" : "");
          }
        }
      }
      release_surfaces();
    }
  }
}

// Two threads copy from one source at once, right after its pixels changed: one of them
// rebuilds the table while the other waits for it, and both draw the per-pixel result.
TEST_F(DdrawRuns, KeyedCopiesFromOneSourceOnTwoThreads) {
  std::mt19937 rng(test_seed());
  IDirectDrawSurface* src = offscreen(90, 20, DDSCAPS_SYSTEMMEMORY, &kRgb565);
  IDirectDrawSurface* dst[2] = {offscreen(100, 24, DDSCAPS_SYSTEMMEMORY, &kRgb565),
                                offscreen(100, 24, DDSCAPS_SYSTEMMEMORY, &kRgb565)};
  random_sprite(src, rng, 0x1F, 0xFFFF);
  set_key(src, 0x1F);
  const RECT whole{0, 0, 90, 20};
  const auto reference = keyed_blit(src, dst[0], whole, 5, 2, RunPolicy::kPerPixel);
  ASSERT_EQ(keyed_blit(src, dst[1], whole, 5, 2, RunPolicy::kPerPixel), reference);
  // Both destinations hold the result already, so the copies below keep it only if they
  // copy exactly the sprite's opaque pixels; a stale table would change them.
  random_sprite(src, rng, 0x1F, 0xFFFF);
  const auto fresh = keyed_blit(src, dst[0], whole, 5, 2, RunPolicy::kPerPixel);
  ASSERT_EQ(keyed_blit(src, dst[1], whole, 5, 2, RunPolicy::kPerPixel), fresh);
  zp::ddraw::set_run_policy(RunPolicy::kAuto);
  for (int round = 0; round < 20; ++round) {
    { Pixels touch(src); }  // a write access: the table is stale
    std::thread threads[2];
    for (int t = 0; t < 2; ++t) {
      threads[t] = std::thread([&, t] {
        for (int i = 0; i < 25; ++i)
          EXPECT_EQ(dst[t]->BltFast(5, 2, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
      });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(Pixels(dst[0]).rows(), fresh) << "round " << round;
    EXPECT_EQ(Pixels(dst[1]).rows(), fresh) << "round " << round;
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

// ---- Every write path into a keyed surface, then every keyed copy from it ----------------

constexpr LONG kPictureW = 48, kPictureH = 6;
constexpr uint32_t kKey = 0x1F;
constexpr uint32_t kBackground = 0x42;

uint32_t value_mask(const Format& f) {
  return f.bits_per_pixel == 32 ? 0x00FFFFFFu : (1u << f.bits_per_pixel) - 1;
}
// A pixel value that is never the key.
uint32_t opaque_value(const Format& f, uint32_t seed) {
  const uint32_t v = (seed * 2654435761u >> 5) & value_mask(f);
  return v == kKey || v == kBackground ? v ^ 0x40 : v;
}

// What a keyed copy of `picture` must show: its pixels as they are now, read through a
// read-only lock so that reading does not count as a change.
std::vector<uint32_t> picture_now(IDirectDrawSurface* picture) {
  Pixels p(picture, DDLOCK_WAIT | DDLOCK_READONLY);
  EXPECT_TRUE(p.ok());
  EXPECT_EQ(p.width() * p.height(), kPictureW * kPictureH);
  return p.pixels();
}

IDirectDrawClipper* clipper_of(IDirectDraw* dd, std::initializer_list<RECT> rects) {
  std::vector<uint8_t> storage;
  IDirectDrawClipper* clipper = nullptr;
  EXPECT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
  EXPECT_EQ(clipper->SetClipList(make_region(storage, rects), 0), DD_OK);
  return clipper;
}

// The surfaces a write path works with: the keyed picture, another surface of its format
// (its own key pixels included) and the device; for the paths that change a flip chain, the
// chain's front buffer, which holds other pixels than the picture.
struct WriteScene {
  IDirectDraw* dd;
  IDirectDrawSurface* picture;
  IDirectDrawSurface* other;
  IDirectDrawSurface* front;
  const Format* format;
};

struct WritePath {
  const char* name;
  void (*write)(const WriteScene& scene);
  // 0: the picture is an off-screen surface. Otherwise it is the last back buffer of a
  // chain of this many, on a display of the picture's size and format.
  DWORD back_buffers = 0;
};

HRESULT fill_rect(IDirectDrawSurface* s, RECT r, DWORD colour) {
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof fx);
  fx.dwSize = sizeof fx;
  fx.dwFillColor = colour;
  return s->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Each writes over both key and opaque pixels of the picture.
const WritePath kWritePaths[] = {
    {"Lock", [](const WriteScene& s) {
       Pixels px(s.picture);
       for (LONG x = 3; x < 21; ++x) px.set(x, 2, opaque_value(*s.format, 900 + x));
       px.set(5, 4, kKey);
     }},
    {"GetDC and SetPixel", [](const WriteScene& s) {
       HDC dc = nullptr;
       ASSERT_EQ(s.picture->GetDC(&dc), DD_OK);
       for (int x = 2; x < 20; ++x) SetPixel(dc, x, 3, RGB(40 + 9 * x, 200, 7 * x));
       ASSERT_EQ(s.picture->ReleaseDC(dc), DD_OK);
     }},
    {"text through a DC", [](const WriteScene& s) {
       HDC dc = nullptr;
       ASSERT_EQ(s.picture->GetDC(&dc), DD_OK);
       SetBkMode(dc, OPAQUE);
       SetBkColor(dc, RGB(250, 250, 250));
       SetTextColor(dc, RGB(10, 120, 30));
       TextOutA(dc, 1, 0, "Wm", 2);
       ASSERT_EQ(s.picture->ReleaseDC(dc), DD_OK);
     }},
    {"BltFast of another surface", [](const WriteScene& s) {
       RECT from{0, 0, 16, 4};
       ASSERT_EQ(s.picture->BltFast(4, 1, s.other, &from, DDBLTFAST_WAIT), DD_OK);
     }},
    {"keyed BltFast of another surface", [](const WriteScene& s) {
       RECT from{0, 0, 16, 4};
       ASSERT_EQ(s.picture->BltFast(4, 1, s.other, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
                 DD_OK);
     }},
    {"Blt of another surface", [](const WriteScene& s) {
       RECT to{4, 1, 20, 5}, from{0, 0, 16, 4};
       ASSERT_EQ(s.picture->Blt(&to, s.other, &from, DDBLT_WAIT, nullptr), DD_OK);
     }},
    {"stretching Blt", [](const WriteScene& s) {
       RECT to{2, 0, 22, 6}, from{0, 0, 7, 3};
       ASSERT_EQ(s.picture->Blt(&to, s.other, &from, DDBLT_WAIT, nullptr), DD_OK);
     }},
    {"colour fill", [](const WriteScene& s) {
       ASSERT_EQ(fill_rect(s.picture, RECT{6, 1, 18, 4}, opaque_value(*s.format, 77)), DD_OK);
     }},
    {"colour fill through a clipper", [](const WriteScene& s) {
       IDirectDrawClipper* clipper = clipper_of(s.dd, {{0, 0, 9, 6}, {15, 2, 24, 4}});
       ASSERT_EQ(s.picture->SetClipper(clipper), DD_OK);
       ASSERT_EQ(fill_rect(s.picture, RECT{-4, -4, 30, 30}, opaque_value(*s.format, 78)), DD_OK);
       ASSERT_EQ(s.picture->SetClipper(nullptr), DD_OK);
       clipper->Release();
     }},
    {"scroll onto itself", [](const WriteScene& s) {
       RECT from{0, 0, 18, 4};
       ASSERT_EQ(s.picture->BltFast(3, 1, s.picture, &from, DDBLTFAST_WAIT), DD_OK);
     }},
    {"keyed copy onto itself, apart", [](const WriteScene& s) {
       RECT to{12, 3, 24, 6}, from{0, 0, 12, 3};
       ASSERT_EQ(s.picture->Blt(&to, s.picture, &from, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
     }},
    {"keyed copy onto itself, overlapping", [](const WriteScene& s) {
       RECT from{0, 0, 20, 5};
       ASSERT_EQ(s.picture->BltFast(2, 1, s.picture, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
                 DD_OK);
     }},
    // A flip hands the back buffer another buffer's memory: the old front's pixels.
    {"Flip", [](const WriteScene& s) { ASSERT_EQ(s.front->Flip(nullptr, DDFLIP_WAIT), DD_OK); }, 1},
    {"Flip through a chain of two", [](const WriteScene& s) {
       ASSERT_EQ(s.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
     }, 2},
    {"Flip to the picture as target", [](const WriteScene& s) {
       ASSERT_EQ(s.front->Flip(s.picture, DDFLIP_WAIT), DD_OK);
     }, 2},
    {"loss and Restore", [](const WriteScene& s) {
       zp_lose_video_surfaces();
       ASSERT_EQ(s.front->Restore(), DD_OK);
     }, 1},
};

// A keyed copy of a rectangle of the picture to (4, 2) of a destination of kPictureW + 8 by
// kPictureH + 4 pixels, by BltFast or by Blt, through a clipper on the destination (which
// shows {0, 0, 13, 10} and {17, 3, 40, 7}) or not.
struct KeyedCopy {
  const char* name;
  RECT from;
  bool blt_fast;
  bool clipped;
  bool null_rect = false;  // BltFast of the whole picture given as a null rectangle
};
const KeyedCopy kKeyedCopies[] = {
    {"BltFast", {0, 0, kPictureW, kPictureH}, true, false},
    {"BltFast of the whole picture by a null rectangle", {0, 0, kPictureW, kPictureH}, true, false, true},
    {"BltFast of a rectangle", {2, 1, 22, 6}, true, false},
    {"Blt", {0, 0, kPictureW, kPictureH}, false, false},
    {"Blt through a clipper", {0, 0, kPictureW, kPictureH}, false, true},
};

// The destination after a keyed copy of `picture` (its pixels as they are now) to (4, 2) of a
// destination filled with kBackground.
void expect_keyed_copy_of(IDirectDrawSurface* dest, const std::vector<uint32_t>& picture,
                          const KeyedCopy& copy, const Format& f) {
  Pixels d(dest);
  int wrong = 0;
  for (LONG y = 0; y < kPictureH + 4; ++y) {
    for (LONG x = 0; x < kPictureW + 8; ++x) {
      const LONG px = x - 4 + copy.from.left, py = y - 2 + copy.from.top;
      const bool inside = px >= copy.from.left && px < copy.from.right && py >= copy.from.top &&
                          py < copy.from.bottom;
      const bool visible = !copy.clipped || x < 13 || (x >= 17 && x < 40 && y >= 3 && y < 7);
      uint32_t expected = kBackground;
      if (inside && visible) {
        const uint32_t v = picture[static_cast<size_t>(py * kPictureW + px)];
        if ((v & value_mask(f)) != kKey) expected = v;
      }
      if (d.get(x, y) != expected && wrong++ < 3) {
        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << d.get(x, y)
                      << ", expected " << expected;
      }
    }
  }
}

TEST_F(DdrawRuns, KeyedCopiesSeeEveryWriteIntoTheirSource) {
  for (const RunPolicy policy : {RunPolicy::kAuto, RunPolicy::kRunsAlways}) {
    zp::ddraw::set_run_policy(policy);
    for (const Format& f : kAllFormats) {
      for (const WritePath& path : kWritePaths) {
        for (const KeyedCopy& copy : kKeyedCopies) {
          SCOPED_TRACE(::testing::Message() << f.name << ", " << path.name << ", then " << copy.name
                                            << (policy == RunPolicy::kAuto ? "" : ", runs on every row"));
          IDirectDrawSurface* picture = nullptr;
          IDirectDrawSurface* front = nullptr;
          if (path.back_buffers) {
            exclusive_mode(kPictureW, kPictureH, f);
            front = flip_chain(path.back_buffers, &picture);
            ASSERT_NE(picture, nullptr);
          } else {
            picture = offscreen(kPictureW, kPictureH, DDSCAPS_SYSTEMMEMORY, &f);
          }
          IDirectDrawSurface* other = offscreen(kPictureW, kPictureH, DDSCAPS_SYSTEMMEMORY, &f);
          IDirectDrawSurface* dest = offscreen(kPictureW + 8, kPictureH + 4, DDSCAPS_SYSTEMMEMORY, &f);
          {
            Pixels p(picture), o(other);
            for (LONG y = 0; y < kPictureH; ++y) {
              for (LONG x = 0; x < kPictureW; ++x) {
                // Long runs, and one row of single-pixel holes, which the table leaves to the
                // per-pixel select.
                const bool key = x >= 40 || x == 3 || (y == 1 && x % 2 == 0);
                p.set(x, y, key ? kKey : opaque_value(f, y * 64 + x));
                o.set(x, y, (x * y) % 4 == 1 ? kKey : opaque_value(f, 500 + y * 64 + x));
              }
            }
          }
          if (front) {
            // The front holds the other surface's pixels, so a flip brings new ones.
            RECT whole{0, 0, kPictureW, kPictureH};
            ASSERT_EQ(front->BltFast(0, 0, other, &whole, DDBLTFAST_WAIT), DD_OK);
          }
          set_key(picture, kKey);
          set_key(other, kKey);
          IDirectDrawClipper* clipper = nullptr;
          if (copy.clipped) {
            clipper = clipper_of(dd_, {{0, 0, 13, 10}, {17, 3, 40, 7}});
            ASSERT_EQ(dest->SetClipper(clipper), DD_OK);
            clipper->Release();
          }
          auto keyed_copy = [&] {
            {
              Pixels(dest).fill(kBackground);
            }
            RECT from = copy.from;
            if (copy.blt_fast) {
              ASSERT_EQ(dest->BltFast(4, 2, picture, copy.null_rect ? nullptr : &from,
                                      DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
                        DD_OK);
            } else {
              RECT to{4, 2, 4 + from.right - from.left, 2 + from.bottom - from.top};
              ASSERT_EQ(dest->Blt(&to, picture, &from, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
            }
          };
          keyed_copy();  // the run table is built from the pixels before the write
          path.write(WriteScene{dd_, picture, other, front, &f});
          keyed_copy();
          expect_keyed_copy_of(dest, picture_now(picture), copy, f);
          release_surfaces();
          if (front) normal_mode();
        }
      }
    }
  }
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
