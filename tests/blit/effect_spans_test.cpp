// The span walk and the masked span kernels against the run walk with the reference row
// kernels: random run tables (short runs with small gaps as in fragmented sprites, runs
// touching each other, long runs, and now and then a run out of order or overlapping the
// one before), random colours and weights, random windows and destination positions that
// cut runs at every border. Every byte of the destination must match, including 32 guard
// bytes after each row, and the tables end exactly at the end of their allocation, so
// AddressSanitizer catches any read past them. The seed is printed on failure; a seed on
// the command line replays one. Then the blits themselves: with AVX2 (spans) and with the
// portable kernels (runs) on a fragmented picture, every destination pixel the same.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blit/effect_rows.h"
#include "blit/marked_spans.h"
#include "blit/narrow_rows.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/run_spans.h"
#include "blit/run_walk.h"
#include "blit/narrow_rows_avx512.h"
#include "blit/span_rows_avx2.h"
#include "blit/span_rows_avx512.h"
#include "support/surface_fixture.h"
#include "support/test_seed.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"

namespace {

using namespace zoruvu;
using zoruvu_test::test_seed;

constexpr uint32_t kSeed = 0x5BA25EEDu;  // the fixed seed of the random cases
constexpr int kGuard = 32;
constexpr uint8_t kGuardByte = 0xA5;

// A picture's run table with its colour and weight tables, each allocated at its exact size.
template <class Entry>
struct Tables {
  std::vector<LineRun> lines;
  std::unique_ptr<Entry[]> colours;
  std::unique_ptr<uint32_t[]> crystal;
  std::unique_ptr<ChannelWeights[]> weights;
  uint32_t pixels = 0;
};

// What the colour and weight tables hold: what the scans make of a picture (components
// inside their masks, weights 0 to 256), or any values a host may have written.
enum class TableValues { kScanned, kAnyHost };

// The run table: consistent with the colour table, or, as a host may leave it, with now and
// then a run of length 0 or less and a colour table shorter than the runs ask for.
enum class Host { kConsistent, kInconsistent };

template <class Entry, class Fmt>
Tables<Entry> random_tables(std::mt19937& random, const Fmt& f, TableValues values,
                            Host host = Host::kConsistent) {
  Tables<Entry> t;
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int rows = 1 + below(12);
  const bool wide = below(4) == 0;
  for (int y = 0; y < rows; ++y) {
    int x = below(20) - 5;
    const int runs = below(40);
    for (int r = 0; r < runs; ++r) {
      const int kind = below(20);
      int length = kind == 0 ? 60 + below(wide ? 1300 : 200) : 1 + below(kind < 10 ? 5 : 30);
      if (host == Host::kInconsistent && kind == 3) length = -below(3);
      int at = x;
      if (kind == 1) at = x - below(8) - 1;  // overlapping or out of order
      t.lines.push_back(LineRun{at, y, length});
      x = std::max(x, at + length) + (below(3) == 0 ? 0 : 1 + below(kind == 2 ? 40 : 6));
    }
  }
  if (below(8) == 0 && !t.lines.empty()) t.lines.push_back(LineRun{3, 0, 4});  // a row above
  for (const LineRun& run : t.lines) t.pixels += static_cast<uint32_t>(std::max(run.Length, 0));
  if (host == Host::kInconsistent) t.pixels -= static_cast<uint32_t>(below(static_cast<int>(t.pixels / 3) + 1));
  t.colours.reset(new Entry[t.pixels]);
  t.crystal.reset(new uint32_t[t.pixels]);
  t.weights.reset(new ChannelWeights[t.pixels]);
  using Component = decltype(Entry::R);
  for (uint32_t i = 0; i < t.pixels; ++i) {
    const uint32_t p = static_cast<uint32_t>(random());
    const bool any = values == TableValues::kAnyHost;
    auto component = [&](uint32_t mask) {
      return static_cast<Component>(any ? random() : p & mask);
    };
    t.colours[i] = Entry{component(f.red_mask), component(f.green_mask), component(f.blue_mask)};
    auto weight = [&] {
      return static_cast<uint32_t>(any ? (random() % 2 ? random() : random() % 1024) : random() % 257);
    };
    t.crystal[i] = weight();
    const uint32_t wr = weight(), wg = weight(), wb = weight();
    t.weights[i] = ChannelWeights{wr, wg, wb};
  }
  return t;
}

// A destination of random pixels, each row followed by guard bytes.
struct Destination {
  int width, height, bytes;
  ptrdiff_t pitch;
  std::vector<std::byte> pixels;
  std::byte* at(int64_t x, int64_t y) { return pixels.data() + y * pitch + x * bytes; }
};

Destination random_destination(std::mt19937& random, int bytes) {
  Destination d{1 + static_cast<int>(random() % 90), 1 + static_cast<int>(random() % 14), bytes, 0, {}};
  d.pitch = static_cast<ptrdiff_t>(d.width) * bytes + kGuard;
  d.pixels.resize(static_cast<size_t>(d.pitch) * d.height);
  for (auto& b : d.pixels) b = static_cast<std::byte>(random());
  for (int y = 0; y < d.height; ++y) {
    std::memset(d.pixels.data() + y * d.pitch + d.width * bytes, kGuardByte, kGuard);
  }
  return d;
}

Placement random_placement(std::mt19937& random, const Destination& d) {
  const int32_t dx = static_cast<int32_t>(random() % 120) - 40;
  const int32_t dy = static_cast<int32_t>(random() % 16) - 4;
  if (random() % 3 == 0) return whole_picture_placement(dx, dy, d.width, d.height);
  const int32_t left = static_cast<int32_t>(random() % 60) - 10;
  const int32_t top = static_cast<int32_t>(random() % 8) - 2;
  const RECT r{left, top, left + static_cast<int32_t>(random() % 200),
               top + static_cast<int32_t>(random() % 14)};
  return window_placement(r, dx, dy, d.width, d.height);
}

enum class Effect { kTranslucent, kCrystal, kBlackScale, kMultiply };

const char* effect_name(Effect e) {
  return e == Effect::kTranslucent ? "translucent"
         : e == Effect::kCrystal   ? "crystal"
         : e == Effect::kBlackScale ? "black-scale"
                                    : "multiply";
}

// Which span kernels draw: AVX2 for all, or AVX-512 where there is one (translucent spans
// of 32-bit pixels).
enum class SpanIsa { kAvx2, kAvx512 };

template <class Fmt, class Entry>
void check_spans(const char* format, const Fmt& f, unsigned seed, TableValues values,
                 Host host = Host::kConsistent, SpanIsa isa = SpanIsa::kAvx2) {
  constexpr int B = Fmt::kBytes;
  NarrowLayout L;
  ASSERT_TRUE(narrow_rows_apply(f.red_mask, f.green_mask, f.blue_mask, f.red_mask,
                                f.green_mask, f.blue_mask, &L));
  std::mt19937 random(seed);
  for (int round = 0; round < 400; ++round) {
    const auto t = random_tables<Entry>(random, f, values, host);
    Destination expected = random_destination(random, B);
    Destination actual = expected;
    const Placement at = random_placement(random, expected);
    const uint32_t alpha = std::vector<uint32_t>{0, 1, 128, 255, 256}[random() % 5];
    const Entry* colours = t.colours.get();
    const uint32_t* crystal = t.crystal.get();
    const ChannelWeights* weights = t.weights.get();
    for (Effect effect : {Effect::kTranslucent, Effect::kCrystal, Effect::kBlackScale, Effect::kMultiply}) {
      // The narrow translucent kernels rely on components inside their masks.
      if (effect == Effect::kTranslucent && values != TableValues::kScanned) continue;
      // For a consistent table, walk_runs itself.
      walk_runs_within(t.lines.data(), static_cast<uint32_t>(t.lines.size()), at, t.pixels,
                [&](int64_t x, int64_t y, uint64_t first, int n) {
                  std::byte* row = expected.at(x, y);
                  switch (effect) {
                    case Effect::kTranslucent: translucent_row(row, colours + first, n, f, alpha); break;
                    case Effect::kCrystal: crystal_row(row, colours + first, crystal + first, n, f); break;
                    case Effect::kBlackScale: black_scale_row(row, colours + first, weights + first, n, f); break;
                    case Effect::kMultiply: multiply_row(row, weights + first, n, f); break;
                  }
                });
      walk_marked_spans(
          t.lines.data(), static_cast<uint32_t>(t.lines.size()), at, t.pixels,
          [&](int64_t x, int64_t y, uint64_t first, int n) {
            std::byte* row = actual.at(x, y);
            switch (effect) {
              case Effect::kTranslucent: translucent_row_avx2<B>(row, colours + first, n, L, alpha); break;
              case Effect::kCrystal: crystal_row_avx2<B>(row, colours + first, crystal + first, n, L); break;
              case Effect::kBlackScale: black_scale_row_avx2<B>(row, colours + first, weights + first, n, L); break;
              case Effect::kMultiply: multiply_row_avx2<B>(row, weights + first, n, L); break;
            }
          },
          [&](int64_t x, int64_t y, uint64_t first, int n, const SpanMask& mask, uint64_t readable) {
            std::byte* row = actual.at(x, y);
            switch (effect) {
              case Effect::kTranslucent:
                if constexpr (B == 4) {
                  if (isa == SpanIsa::kAvx512) {
                    translucent_span32_avx512(row, colours + first, n, mask, L, alpha);
                    break;
                  }
                }
                translucent_span_avx2<B>(row, colours + first, n, mask, readable, L, alpha);
                break;
              case Effect::kCrystal:
                crystal_span_avx2<B>(row, colours + first, crystal + first, n, mask, readable, L);
                break;
              case Effect::kBlackScale:
                black_scale_span_avx2<B>(row, colours + first, weights + first, n, mask, readable, L);
                break;
              case Effect::kMultiply:
                multiply_span_avx2<B>(row, weights + first, n, mask, readable, L);
                break;
            }
          });
      ASSERT_EQ(std::memcmp(expected.pixels.data(), actual.pixels.data(), expected.pixels.size()), 0)
          << format << " " << effect_name(effect) << (isa == SpanIsa::kAvx512 ? " (AVX-512)" : "")
          << (values == TableValues::kAnyHost ? " (host tables)" : "") << " round " << round
          << " seed " << seed;
    }
    for (int y = 0; y < actual.height; ++y) {
      for (int g = 0; g < kGuard; ++g) {
        ASSERT_EQ(static_cast<uint8_t>(*(actual.at(actual.width, y) + g)), kGuardByte)
            << format << " guard, row " << y << " round " << round << " seed " << seed;
      }
    }
  }
}

void check_span_formats(unsigned seed, TableValues v, SpanIsa isa = SpanIsa::kAvx2) {
  const Host h = Host::kConsistent;
  check_spans<Rgb565, PixelRGB16>("5-6-5", Rgb565{}, seed, v, h, isa);
  check_spans<Rgb555, PixelRGB16>("5-5-5", Rgb555{}, seed, v, h, isa);
  check_spans<SurfaceFormat<2>, PixelRGB16>("16-bit blue high", SurfaceFormat<2>(0x001F, 0x07E0, 0xF800), seed, v, h, isa);
  check_spans<SurfaceFormat<4>, PixelRGB32>("8-8-8", SurfaceFormat<4>(0xFF0000, 0xFF00, 0xFF), seed, v, h, isa);
  check_spans<SurfaceFormat<4>, PixelRGB32>("32-bit spaced", SurfaceFormat<4>(0x3F00000, 0xFC00, 0x7F), seed, v, h, isa);
  check_spans<SurfaceFormat<4>, PixelRGB32>("32-bit blue high", SurfaceFormat<4>(0xFF, 0xFF00, 0xFF0000), seed, v, h, isa);
  check_spans<SurfaceFormat<4>, PixelRGB32>("32-bit overlapping masks", SurfaceFormat<4>(0xFF00, 0xFF00, 0xFF), seed, v, h, isa);
}

TEST(EffectSpans, MaskedSpansMatchTheRunWalkWithReferenceKernels) {
  if (!effect_avx2_enabled()) GTEST_SKIP() << "no AVX2 on this machine";
  check_span_formats(test_seed(kSeed), TableValues::kScanned);
}

TEST(EffectSpans, Avx512SpansMatchTheRunWalkWithReferenceKernels) {
  if (!effect_avx512_enabled()) GTEST_SKIP() << "no AVX-512 on this machine";
  check_span_formats(test_seed(kSeed), TableValues::kScanned, SpanIsa::kAvx512);
  check_spans<SurfaceFormat<4>, PixelRGB32>("8-8-8", SurfaceFormat<4>(0xFF0000, 0xFF00, 0xFF), test_seed(kSeed),
                                            TableValues::kScanned, Host::kInconsistent, SpanIsa::kAvx512);
}

// The lighting kernels, rows and spans, for tables a host has filled with anything:
// components outside their masks, weights of any 32 bits.
TEST(EffectSpans, LightingSpansMatchForAnyHostTable) {
  if (!effect_avx2_enabled()) GTEST_SKIP() << "no AVX2 on this machine";
  check_span_formats(test_seed(kSeed), TableValues::kAnyHost);
}

// Run tables that ask for more colour entries than there are, or hold runs of length 0 or
// less: the marked walk draws only pixels whose entries exist, as walk_runs_within does.
TEST(EffectSpans, MarkedSpansKeepToTheTablesAHostGives) {
  if (!effect_avx2_enabled()) GTEST_SKIP() << "no AVX2 on this machine";
  const unsigned seed = test_seed(kSeed);
  check_spans<Rgb565, PixelRGB16>("5-6-5", Rgb565{}, seed, TableValues::kScanned,
                                  Host::kInconsistent);
  check_spans<SurfaceFormat<4>, PixelRGB32>("8-8-8", SurfaceFormat<4>(0xFF0000, 0xFF00, 0xFF), seed,
                                            TableValues::kScanned, Host::kInconsistent);
}

// Columns at the ends of the 32-bit range, where the marked walk's column differences would
// wrap: a run far to the left of a span's first column is not taken into the span.
TEST(EffectSpans, MarkedSpansAtTheEndsOfTheColumnRange) {
  struct Case {
    const char* name;
    std::vector<LineRun> lines;
    int64_t dx;  // where column 0 lands
  } cases[] = {
      {"span near the top, a run at the bottom of the range",
       {{INT32_MAX - 1000, 0, 1000}, {INT32_MIN + 5, 0, 5}, {INT32_MIN + 12, 0, 3}},
       -(INT32_MAX - 1010)},
      {"spans just inside the 32-bit tests",
       {{INT32_MAX - 2 * kSpanPixels - 10, 0, 4}, {INT32_MAX - 2 * kSpanPixels - 5, 0, 4}, {INT32_MAX - 2 * kSpanPixels, 0, 4}},
       -(INT32_MAX - 2 * kSpanPixels - 20)},
      {"spans at the bottom of the range",
       {{INT32_MIN, 0, 4}, {INT32_MIN + 5, 0, 4}, {INT32_MIN + 10, 0, 4}, {INT32_MIN + 16, 1, 2}},
       5 - int64_t{INT32_MIN}},
  };
  for (const Case& c : cases) {
    std::vector<int> expected(1100, -1), actual(1100, -1);  // entry drawn at each column
    const Placement at{-kUnbounded, -kUnbounded, kUnbounded, kUnbounded, c.dx, 0, 1100, 2};
    walk_runs(c.lines.data(), static_cast<uint32_t>(c.lines.size()), at,
              [&](int64_t x, int64_t, uint64_t first, int n) {
                for (int k = 0; k < n; ++k) expected[x + k] = static_cast<int>(first) + k;
              });
    walk_marked_spans(
        c.lines.data(), static_cast<uint32_t>(c.lines.size()), at, 4000,
        [&](int64_t x, int64_t, uint64_t first, int n) {
          for (int k = 0; k < n; ++k) actual[x + k] = static_cast<int>(first) + k;
        },
        [&](int64_t x, int64_t, uint64_t first, int n, const SpanMask& mask, uint64_t) {
          for (int k = 0, e = 0; k < n; ++k) {
            if (span_bits(mask, k, 1)) actual[x + k] = static_cast<int>(first) + e++;
          }
        });
    EXPECT_EQ(expected, actual) << c.name;
  }
}

// Both ways of packing marks to toggles agree, and both clear what they read.
TEST(EffectSpans, MarksPackAlikeOnEveryProcessor) {
  std::mt19937 random(test_seed(kSeed));
  for (int round = 0; round < 200; ++round) {
    SpanMarks a;
    for (int c = 0; c < SpanMarks::kColumns; ++c) {
      a.starts[c] = random() % 3 == 0;
      a.ends[c] = random() % 3 == 0;
    }
    SpanMarks b = a;
    const int at = 64 * static_cast<int>(random() % (SpanMarks::kColumns / 64));
    uint64_t expected = 0;
    for (int c = 0; c < 64; ++c) expected |= uint64_t{(a.starts[at + c] ^ a.ends[at + c]) & 1u} << c;
    ASSERT_EQ(take_toggles(a, at), expected) << "round " << round;
    ASSERT_EQ(take_toggles_portable(b, at), expected) << "round " << round;
    for (int c = 0; c < 64; ++c) {
      ASSERT_EQ(a.starts[at + c] | a.ends[at + c] | b.starts[at + c] | b.ends[at + c], 0) << c;
    }
  }
}

// The mask of a span from its marks: touching runs, runs across words, the last column.
TEST(EffectSpans, MasksFromMarks) {
  SpanMarks marks;
  std::memset(&marks, 0, sizeof marks);
  SpanMask mask;
  std::memset(&mask, 0, sizeof mask);
  const std::vector<std::pair<int, int>> runs = {{0, 3}, {3, 2}, {7, 1}, {60, 8}, {130, 200}, {1000, 24}};
  for (const auto& [begin, length] : runs) {
    marks.starts[begin] = 1;
    marks.ends[begin + length] = 1;
  }
  mask_from_marks(marks, kSpanPixels, mask);
  for (int c = 0; c < kSpanPixels; ++c) {
    bool opaque = false;
    for (const auto& [begin, length] : runs) opaque |= c >= begin && c < begin + length;
    ASSERT_EQ(span_bits(mask, c, 1), opaque ? 1u : 0u) << "column " << c;
  }
  for (int c = 0; c < SpanMarks::kColumns; ++c) {
    ASSERT_EQ(marks.starts[c] | marks.ends[c], 0) << "mark left at column " << c;
  }
}

// The blits on a fragmented picture (key holes of one to a few pixels) give the same
// pixels through the span kernels as through the portable run kernels; placed wholly on the
// destination, the whole-picture blits replay the table's span plan.
class EffectSpanBlitTest : public zoruvu_test::SurfaceTest {
 protected:
  void TearDown() override {
    force_portable_effect_rows(false);
    SurfaceTest::TearDown();
  }
};

TEST_F(EffectSpanBlitTest, FragmentedPicturesDrawAsWithThePortableKernels) {
  if (!effect_avx2_enabled()) GTEST_SKIP() << "no AVX2 on this machine";
  using zoruvu_test::pixel;
  const unsigned seed = test_seed(kSeed);
  struct Blit {
    const char* name;
    void (*draw)();
  } blits[] = {{"vek_Transparent", vek_Transparent}, {"vek_Transparent_rc", vek_Transparent_rc},
               {"vek_Crystal", vek_Crystal},         {"vek_Crystal_rc", vek_Crystal_rc},
               {"vek_BlackScale", vek_BlackScale},   {"vek_BlackScale_rc", vek_BlackScale_rc},
               {"vek_Multiply", vek_Multiply},       {"vek_Multiply_rc", vek_Multiply_rc}};
  struct Place {
    int dx, dy;
    RECT window;
  } places[] = {{5, 3, {0, 0, 150, 40}}, {-37, -6, {10, 4, 140, 33}}, {60, 20, {3, 0, 97, 40}}};
  for (const auto& format : zoruvu_test::kAllFormats) {
    open_display(format);
    std::mt19937 random(seed);
    std::vector<uint32_t> colours(150 * 40);
    for (auto& c : colours) c = random() % 5 == 0 ? 0 : (static_cast<uint32_t>(random()) | 1u);
    tag_vek_Picture* picture = make_picture(150, 40, format, [&](int x, int y) {
      return y % 9 == 4 ? (static_cast<uint32_t>(x) | 1u) : colours[y * 150 + x];  // some rows solid
    }, 0);
    IDirectDrawSurface* dest = make_surface(170, 50, format);
    auto draw_with = [&](bool portable, const Blit& b, const Place& at) {
      zoruvu_test::fill(dest, [](int x, int y) { return static_cast<uint32_t>(x * 2654435761u + y * 40503u); });
      force_portable_effect_rows(portable);
      DescSurface = dest;
      Picture = picture;
      DX = at.dx;
      DY = at.dy;
      Param1 = 100;
      Param3 = reinterpret_cast<INT_PTR>(&at.window);
      b.draw();
      std::vector<uint32_t> out;
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 170; ++x) out.push_back(pixel(dest, x, y));
      return out;
    };
    for (const Blit& b : blits) {
      for (const Place& at : places) {
        const auto runs = draw_with(true, b, at);
        const auto spans = draw_with(false, b, at);
        ASSERT_EQ(runs, spans) << format.name << " " << b.name << " at " << at.dx << "," << at.dy
                               << " seed " << seed;
      }
    }
    free_picture(picture);
  }
}

}  // namespace
