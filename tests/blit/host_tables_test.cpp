// Tables a host wrote. A picture's colour (PixelRGB), weight and edge tables are public
// fields that a host may fill itself, and every blend is defined for any value it finds
// there: a component with bits outside its channel's mask takes part in the products and the
// sums as it stands, and only the result is cut to the mask. A bit below the mask can carry
// into the channel, one above can land in it once weighted down, and one above or below may
// spill into a neighbouring channel unless the result is masked.
//
// First the one-pixel functions on worked examples of such components; then every call that
// walks the tables (the translucent and lighting blits and their _rc forms, and the edge
// drawers behind vek_BltFast, vek_ReflexBlt and vek_BltFastEx), in every pixel format, on
// every kernel the machine can run, with tables inside the masks and with stray bits,
// against the reference: the one-pixel functions over the run and edge walks (for the edge
// drawers, their record walk). Every byte of the destination is compared, the padding after
// each row and the byte outside the masks of 32-bit pixels included.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blit/effect_rows.h"
#include "blit/lighting_blend.h"
#include "blit/marked_spans.h"
#include "blit/narrow_rows_avx2.h"
#include "blit/narrow_rows_avx512.h"
#include "blit/run_walk.h"
#include "blit/span_plan.h"
#include "blit/translucent_blend.h"
#include "core/pixel_format.h"
#include "edging/edge_blend.h"
#include "edging/edge_paths.h"
#include "edging/edge_spans.h"
#include "support/edge_tables.h"
#include "support/locked_pixels.h"
#include "support/surface_fixture.h"
#include "support/test_seed.h"
#include "zoruvu/blit.h"
#include "zoruvu/effects.h"

namespace zoruvu_test {
namespace {

using zoruvu::EdgeMasks;

constexpr EdgeMasks k565{0xF800, 0x07E0, 0x001F};
constexpr EdgeMasks k8888{0xFF0000, 0x00FF00, 0x0000FF};

zoruvu::SurfaceFormat<4> format_of(const EdgeMasks& m) { return {m.red, m.green, m.blue}; }

TEST(HostTableBlends, TranslucentPixelsOfStrayComponents) {
  struct Row {
    const char* name;
    EdgeMasks m;
    uint32_t d, r, g, b, t, expected;
  } rows[] = {
      // Green: (0x0021 * 255) >> 8 = 0x20; the entry's in-mask part alone, 0x0020, gives
      // (0x20 * 255) >> 8 = 0x1F, which the mask makes 0.
      {"a bit below the green mask carries into it", k565, 0x0000, 0, 0x0021, 0, 1, 0x0020},
      // Green: 0xFFE0 AND 0x07E0; nothing of the entry's bits above reaches red.
      {"bits above the green mask stay out of red", k565, 0x0000, 0, 0xFFE0, 0, 0, 0x07E0},
      // Blue: (0x0100 * 128) >> 8 = 0x80.
      {"8-8-8: a bit above blue lands in it", k8888, 0x000000, 0, 0, 0x100, 128, 0x000080},
      // Green: (0x01FF * 255) >> 8 = 0x01FD, AND 0xFF00 = 0x0100.
      {"8-8-8: bits below green carry into it", k8888, 0x000000, 0, 0x1FF, 0, 1, 0x000100},
      // Red: (0xFF000000 * 128) >> 8 = 0x7F800000 (the product needs 64 bits), AND 0xFF0000.
      {"8-8-8: an X byte in the red entry, and the X byte of the result 0", k8888, 0xFF000000,
       0xFF000000, 0, 0, 128, 0x800000},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zoruvu::translucent_pixel(row.d, row.r, row.g, row.b, format_of(row.m), row.t),
              row.expected)
        << row.name;
  }
}

TEST(HostTableBlends, EdgePointsOfStrayComponents) {
  struct Row {
    const char* name;
    EdgeMasks m;
    uint32_t d, alpha, r, g, b, t, expected;
  } rows[] = {
      // Green: (0x07E0 * 255) >> 8 = 0x07D8, + 0x0008 = 0x07E0; without the stray bit
      // 0x07D8 AND 0x07E0 = 0x07C0.
      {"a bit below the green mask carries into it", k565, 0x07E0, 255, 0, 0x0008, 0, 0, 0x07E0},
      {"a bit above the green mask saturates it", k565, 0x0000, 256, 0, 0x0800, 0, 0, 0x07E0},
      // At T = 128 the colour is weighted first: (0x0800 * 128) >> 8 = 0x0400.
      {"weighted down, a bit above green lands in it", k565, 0x0000, 256, 0, 0x0800, 0, 128, 0x0400},
      {"8-8-8: an X byte in the red colour saturates red alone", k8888, 0, 256, 0xFF000000, 0, 0, 0,
       0xFF0000},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zoruvu::translucent_edge_pixel(row.d, row.alpha, row.r, row.g, row.b, row.m, row.t),
              row.expected)
        << row.name;
    if (row.t == 0) {
      EXPECT_EQ(zoruvu::blend_edge_pixel(row.d, row.alpha, row.r, row.g, row.b, row.m), row.expected)
          << row.name;
    }
  }
}

TEST(HostTableBlends, LightingOfStrayComponents) {
  struct Row {
    const char* name;
    EdgeMasks m;
    uint32_t d, r, g, b, wr, wg, wb, expected;
  } rows[] = {
      // Green: ((0x07E0 * 255) >> 8) + 0x0008 = 0x07E0.
      {"a bit below the green mask carries into it", k565, 0x07E0, 0, 0x0008, 0, 255, 255, 255, 0x07E0},
      {"a bit above the green mask drops out", k565, 0x0000, 0, 0x0800, 0, 0, 0, 0, 0x0000},
      // Blue: 0 + 0x01FF, AND 0xFF; red and green keep the destination (weight 256).
      {"8-8-8: bits above blue drop out", k8888, 0x102030, 0, 0, 0x1FF, 256, 256, 0, 0x1020FF},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zoruvu::black_scale_pixel(row.d, row.r, row.g, row.b, row.wr, row.wg, row.wb,
                                        format_of(row.m)),
              row.expected)
        << row.name;
    if (row.wr == row.wg && row.wg == row.wb) {
      EXPECT_EQ(zoruvu::crystal_pixel(row.d, row.r, row.g, row.b, row.wr, format_of(row.m)), row.expected)
          << row.name;
    }
  }
}

// ---- The calls, on every kernel.

constexpr uint32_t kSeed = 0x05EE57A7u;  // the fixed seed of the random tables
constexpr int kPictureWidth = 150, kPictureHeight = 40;
// A destination whose rows have padding at every pixel size (171 * 3 = 513 bytes, stored in
// 516; 171 * 2 in 344).
constexpr int kDestWidth = 171, kDestHeight = 50;

// The kernels a test can ask for, fastest first.
struct Level {
  const char* name;
  bool avx2_at_most, portable, walk_runs;
  zoruvu::EdgePaths edges;
};

constexpr Level kLevels[] = {
    {"fastest", false, false, false, zoruvu::EdgePaths::kFastest},
    {"fastest, runs walked", false, false, true, zoruvu::EdgePaths::kFastest},
    {"AVX2 at most", true, false, false, zoruvu::EdgePaths::kNoSpans},
    {"portable", false, true, true, zoruvu::EdgePaths::kWalkOnly},
};

void use_level(const Level& level) {
  zoruvu::force_avx2_effect_rows(level.avx2_at_most);
  zoruvu::force_portable_effect_rows(level.portable);
  zoruvu::force_span_walk(level.walk_runs);
  zoruvu::force_edge_paths(level.edges);
}

// What the host wrote into the tables.
enum class Values { kInsideMasks, kStrayBits };

const char* values_name(Values v) { return v == Values::kInsideMasks ? "inside the masks" : "stray bits"; }

// A component for a channel of mask m in a word of `word_bits`: inside the mask, or with
// bits below it, above it, or anything at all.
uint32_t host_component(std::mt19937& rng, uint32_t m, Values values, int word_bits) {
  const uint32_t word = word_bits == 16 ? 0xFFFFu : 0xFFFFFFFFu;
  const uint32_t inside = static_cast<uint32_t>(rng()) & m;
  if (values == Values::kInsideMasks) return inside;
  const uint32_t below = (m & (0u - m)) - 1;  // the bits under the mask's lowest
  switch (rng() % 4) {
    case 0: return inside;
    case 1: return inside | (static_cast<uint32_t>(rng()) & below);
    case 2: return (inside | (static_cast<uint32_t>(rng()) & ~(m | below))) & word;
    default: return static_cast<uint32_t>(rng()) & word;
  }
}

uint32_t host_weight(std::mt19937& rng, Values values) {
  if (values == Values::kInsideMasks || rng() % 2) return static_cast<uint32_t>(rng() % 257);
  return rng() % 2 ? static_cast<uint32_t>(rng() % 1024) : static_cast<uint32_t>(rng());
}

// The picture's tables rewritten as a host would: every colour entry and weight, and an edge
// table in row order (about a third of the pixels, in runs of adjacent records, so that the
// span forms apply).
template <class Entry>
void write_host_tables(tag_vek_Picture* p, const Format& f, Values values, std::mt19937& rng) {
  const int word_bits = f.bits == 16 ? 16 : 32;
  auto* colours = static_cast<Entry*>(p->PixelRGB);
  for (uint32_t i = 0; i < p->PixelCount; ++i) {
    using Component = decltype(Entry::R);
    colours[i] = Entry{static_cast<Component>(host_component(rng, f.red, values, word_bits)),
                       static_cast<Component>(host_component(rng, f.green, values, word_bits)),
                       static_cast<Component>(host_component(rng, f.blue, values, word_bits))};
    p->CrystalTable[i] = host_weight(rng, values);
  }
  for (uint32_t* table : {p->BlackScaleTable, p->MultiplyTable})
    for (uint32_t i = 0; i < 3 * p->PixelCount; ++i) table[i] = host_weight(rng, values);
  std::vector<EdgeRecord> edges;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = static_cast<int>(rng() % 4); x < kPictureWidth; x += 1 + static_cast<int>(rng() % 6)) {
      for (const int end = std::min(kPictureWidth, x + 1 + static_cast<int>(rng() % 5)); x < end; ++x) {
        edges.push_back(EdgeRecord{x, y, static_cast<uint32_t>(rng() % 257),
                                   host_component(rng, f.red, values, word_bits),
                                   host_component(rng, f.green, values, word_bits),
                                   host_component(rng, f.blue, values, word_bits)});
      }
    }
  }
  give_edges(p, edges, f.bits == 16);
}

// A surface's memory as stored, rows with their padding.
struct RawImage {
  ptrdiff_t pitch = 0;
  std::vector<std::byte> bytes;
  std::byte* at(int64_t x, int64_t y, int pixel_bytes) { return bytes.data() + y * pitch + x * pixel_bytes; }
};

// The first byte where two images differ, as the pixel holding it and both values.
::testing::AssertionResult same_bytes(const RawImage& actual, const RawImage& expected, int pixel_bytes) {
  for (size_t i = 0; i < expected.bytes.size(); ++i) {
    if (actual.bytes[i] == expected.bytes[i]) continue;
    const int64_t y = static_cast<int64_t>(i) / expected.pitch, offset = static_cast<int64_t>(i) % expected.pitch;
    const int64_t x = offset / pixel_bytes;
    std::ostringstream text;
    if (x >= kDestWidth) {
      text << "padding byte " << offset << " of row " << y << " written";
    } else {
      uint32_t a = 0, e = 0;
      std::memcpy(&a, actual.bytes.data() + y * expected.pitch + x * pixel_bytes, static_cast<size_t>(pixel_bytes));
      std::memcpy(&e, expected.bytes.data() + y * expected.pitch + x * pixel_bytes, static_cast<size_t>(pixel_bytes));
      text << "pixel (" << x << ", " << y << ") is 0x" << std::hex << a << ", not 0x" << e;
    }
    return ::testing::AssertionFailure() << text.str();
  }
  return ::testing::AssertionSuccess();
}

RawImage read_raw(IDirectDrawSurface* s) {
  LockedPixels lock(s);
  EXPECT_TRUE(lock.ok());
  RawImage image;
  image.pitch = lock.desc().lPitch;
  const auto* memory = static_cast<const std::byte*>(lock.desc().lpSurface);
  image.bytes.assign(memory, memory + image.pitch * lock.height());
  return image;
}

void write_raw(IDirectDrawSurface* s, const RawImage& image) {
  LockedPixels lock(s);
  ASSERT_TRUE(lock.ok());
  ASSERT_EQ(lock.desc().lPitch, image.pitch);
  std::memcpy(lock.desc().lpSurface, image.bytes.data(), image.bytes.size());
}

enum class Call {
  kTransparent, kTransparentRc, kCrystal, kCrystalRc, kBlackScale, kBlackScaleRc, kMultiply,
  kMultiplyRc, kBltFast, kReflexBlt, kBltFastEx
};

struct CallInfo {
  Call call;
  const char* name;
  void (*draw)();
  bool window;  // an _rc form: Param3 holds the rectangle
};

constexpr CallInfo kCalls[] = {
    {Call::kTransparent, "vek_Transparent", vek_Transparent, false},
    {Call::kTransparentRc, "vek_Transparent_rc", vek_Transparent_rc, true},
    {Call::kCrystal, "vek_Crystal", vek_Crystal, false},
    {Call::kCrystalRc, "vek_Crystal_rc", vek_Crystal_rc, true},
    {Call::kBlackScale, "vek_BlackScale", vek_BlackScale, false},
    {Call::kBlackScaleRc, "vek_BlackScale_rc", vek_BlackScale_rc, true},
    {Call::kMultiply, "vek_Multiply", vek_Multiply, false},
    {Call::kMultiplyRc, "vek_Multiply_rc", vek_Multiply_rc, true},
    {Call::kBltFast, "vek_BltFast", vek_BltFast, false},
    {Call::kReflexBlt, "vek_ReflexBlt", vek_ReflexBlt, false},
    {Call::kBltFastEx, "vek_BltFastEx", vek_BltFastEx, true},
};

bool draws_edges_only(Call c) { return c == Call::kBltFast || c == Call::kReflexBlt || c == Call::kBltFastEx; }

// Where a call draws: inside the destination (the whole-picture forms replay the run
// table's span plan), over the top left or the bottom right, and a small window.
struct Place {
  int dx, dy;
  RECT window;
  uint32_t t;  // Param1 of the translucent blits
};

constexpr Place kPlaces[] = {
    {5, 3, {0, 0, kPictureWidth, kPictureHeight}, 128},
    {-37, -6, {10, 4, 140, 33}, 1},
    {60, 20, {3, 0, 97, 40}, 100},
    {12, 7, {20, 10, 61, 30}, 255},
    {0, 0, {0, 0, kPictureWidth, kPictureHeight}, 0},
};

// The reference of an effect call: the run walk with the reference row kernels, and for
// the translucent blits the edge walk with the one-pixel edge blend, over `image`.
template <class Fmt, class Entry>
void reference_effect(const tag_vek_Picture& p, Call call, const Place& at, const Fmt& fmt,
                      RawImage& image) {
  const zoruvu::Placement placement =
      kCalls[static_cast<int>(call)].window
          ? zoruvu::window_placement(at.window, at.dx, at.dy, kDestWidth, kDestHeight)
          : zoruvu::whole_picture_placement(at.dx, at.dy, kDestWidth, kDestHeight);
  const auto* colours = static_cast<const Entry*>(p.PixelRGB);
  const auto* black_scale = reinterpret_cast<const zoruvu::ChannelWeights*>(p.BlackScaleTable);
  const auto* multiply = reinterpret_cast<const zoruvu::ChannelWeights*>(p.MultiplyTable);
  const uint32_t t = at.t;
  zoruvu::walk_runs_within(p.Lines, p.LineCount, placement, p.PixelCount,
                           [&](int64_t x, int64_t y, uint64_t first, int n) {
    std::byte* row = image.at(x, y, Fmt::kBytes);
    switch (call) {
      case Call::kTransparent:
      case Call::kTransparentRc: zoruvu::translucent_row(row, colours + first, n, fmt, t); break;
      case Call::kCrystal:
      case Call::kCrystalRc: zoruvu::crystal_row(row, colours + first, p.CrystalTable + first, n, fmt); break;
      case Call::kBlackScale:
      case Call::kBlackScaleRc: zoruvu::black_scale_row(row, colours + first, black_scale + first, n, fmt); break;
      default: zoruvu::multiply_row(row, multiply + first, n, fmt); break;
    }
  });
  if (call != Call::kTransparent && call != Call::kTransparentRc) return;
  const EdgeMasks masks{fmt.red_mask, fmt.green_mask, fmt.blue_mask};
  auto blend = [&](int64_t x, int64_t y, const auto& e) {
    std::byte* px = image.at(x, y, Fmt::kBytes);
    Fmt::store(px, zoruvu::translucent_edge_pixel(Fmt::load(px), e.Alpha, e.R, e.G, e.B, masks, t));
  };
  if constexpr (sizeof(Entry) == sizeof(PixelRGB16)) {
    zoruvu::walk_edge_points(static_cast<const EdgePoint16*>(p.Edges), p.EdgeCount, placement, blend);
  } else {
    zoruvu::walk_edge_points(static_cast<const EdgePoint32*>(p.Edges), p.EdgeCount, placement, blend);
  }
}

// The format traits an effect call blends with: at 16 bits the whole-picture forms take the
// fixed masks the green mask chooses, everything else the destination's own.
template <class Fn>
void with_reference_format(const Format& f, bool window, Fn&& fn) {
  if (f.bits == 16) {
    if (window) fn(zoruvu::SurfaceFormat<2>(f.red, f.green, f.blue), PixelRGB16{});
    else if (f.green == 0x07E0) fn(zoruvu::Rgb565{}, PixelRGB16{});
    else fn(zoruvu::Rgb555{}, PixelRGB16{});
  } else if (f.bits == 24) {
    fn(zoruvu::SurfaceFormat<3>(f.red, f.green, f.blue), PixelRGB32{});
  } else {
    fn(zoruvu::SurfaceFormat<4>(f.red, f.green, f.blue), PixelRGB32{});
  }
}

class HostTables : public SurfaceTest {
 protected:
  void TearDown() override {
    use_level(kLevels[0]);
    SurfaceTest::TearDown();
  }

  // The destination's memory after `call` at `at`, drawn from `before`.
  RawImage drawn(const CallInfo& c, const Place& at, const RawImage& before) {
    write_raw(dest_, before);
    clear_parameter_block();
    DescSurface = dest_;
    Picture = picture_;
    DX = at.dx;
    DY = at.dy;
    RECT window = at.window;
    if (draws_edges_only(c.call)) {
      Param1 = 1;  // the keyed copy, and with it the edges
      if (c.window) Param3 = reinterpret_cast<INT_PTR>(&window);
    } else {
      Param1 = static_cast<INT_PTR>(at.t);
      Param3 = reinterpret_cast<INT_PTR>(&window);
    }
    c.draw();
    return read_raw(dest_);
  }

  // Draws every call at every place on every kernel, three times over (the span forms of
  // the host's tables are made when a table is met again, and used from then on), and
  // compares each destination with the reference's.
  void check_calls(const Format& f, Values values, std::mt19937& rng) {
    for (const CallInfo& c : kCalls) {
      for (const Place& at : kPlaces) {
        RawImage before = read_raw(dest_);
        for (std::byte& b : before.bytes) b = static_cast<std::byte>(rng());
        RawImage expected;
        if (draws_edges_only(c.call)) {
          use_level(kLevels[std::size(kLevels) - 1]);  // the record walk
          expected = drawn(c, at, before);
        } else {
          expected = before;
          with_reference_format(f, c.window, [&](const auto& fmt, auto entry) {
            reference_effect<std::decay_t<decltype(fmt)>, decltype(entry)>(*picture_, c.call, at, fmt, expected);
          });
        }
        for (const Level& level : kLevels) {
          use_level(level);
          for (int draw = 1; draw <= 3; ++draw) {
            const RawImage actual = drawn(c, at, before);
            ASSERT_TRUE(same_bytes(actual, expected, static_cast<int>(f.bits / 8)))
                << f.name << " " << c.name << " at " << at.dx << "," << at.dy << ", T " << at.t
                << ", tables with " << values_name(values) << ", " << level.name << " kernels, draw "
                << draw << ", seed " << seed_;
          }
        }
      }
    }
  }

  tag_vek_Picture* picture_ = nullptr;
  IDirectDrawSurface* dest_ = nullptr;
  unsigned seed_ = 0;
};

TEST_F(HostTables, EveryCallDrawsTheReferencePixelsOnEveryKernel) {
  seed_ = test_seed(kSeed);
  for (const Format& f : kAllFormats) {
    open_display(f);
    std::mt19937 rng(seed_);
    // About a fifth of the pixels hold the key (single holes, so runs of a few pixels), and
    // every ninth row is solid.
    const DWORD key = 0x0821 & f.rgb_mask();
    std::vector<uint32_t> pixels(kPictureWidth * kPictureHeight);
    for (uint32_t& v : pixels) v = rng() % 5 == 0 ? key : (static_cast<uint32_t>(rng()) & f.rgb_mask()) | 0x20;
    picture_ = make_picture(kPictureWidth, kPictureHeight, f, [&](int x, int y) {
      return y % 9 == 4 ? (static_cast<uint32_t>(x) << 8 | 0x20) & f.rgb_mask() : pixels[y * kPictureWidth + x];
    }, key);
    picture_->LineScan();
    picture_->CrystalScan();
    picture_->BlackScaleScan();
    picture_->MultiplyScan();
    ASSERT_GT(picture_->LineCount, zoruvu::kPlannedRunsMin) << f.name;
    dest_ = make_surface(kDestWidth, kDestHeight, f);
    ASSERT_TRUE(in_format(dest_, f));
    for (Values values : {Values::kInsideMasks, Values::kStrayBits}) {
      if (f.bits == 16) write_host_tables<PixelRGB16>(picture_, f, values, rng);
      else write_host_tables<PixelRGB32>(picture_, f, values, rng);
      ASSERT_GE(picture_->EdgeCount, zoruvu::kSpannedRecordsMin);
      check_calls(f, values, rng);
      if (HasFatalFailure()) return;
    }
    free_picture(picture_);
  }
}

}  // namespace
}  // namespace zoruvu_test
