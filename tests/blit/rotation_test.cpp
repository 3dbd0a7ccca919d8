// vek_RotateAnyAngle against a straightforward per-pixel reference written from the rule
// (every offset of the clipped corner box mapped with doubles, rounded with floor and ceil
// and an integer remainder), on random pictures, pivots, angles and positions that hang over
// every border, in every pixel format, with the AVX2 and the portable row mapping; the
// rounding rule on its own; and the cases with a known answer: angle 0, quarter turns,
// Param3 0 and the surfaces it must not touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#if defined(__unix__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "blit/cpu_features.h"
#include "blit/rotate_fast.h"
#include "blit/rotate_nearest.h"
#include "blit/rotate_walk.h"
#include "support/rotation_reference.h"
#include "support/surface_fixture.h"

namespace zoruvu_test {
namespace {

struct Turn {
  int32_t cx, cy;
  uint32_t degrees;
  bool keyed;
  int64_t dx, dy;
};

class Rotation : public SurfaceTest {
 protected:
  void TearDown() override {
    zoruvu::force_portable_rotation(false);
    zoruvu::force_avx2_rotation(false);
    SurfaceTest::TearDown();
  }

  static void set_turn(const Turn& t) {
    Param1 = t.cx;
    Param2 = t.cy;
    Param3 = t.keyed ? 1 : 0;
    Param4 = static_cast<INT_PTR>(t.degrees);
    DX = static_cast<INT_PTR>(t.dx);
    DY = static_cast<INT_PTR>(t.dy);
  }

  // Runs one turn on fresh surfaces and compares every destination pixel with the reference.
  void expect_as_reference(const Format& f, int w, int h, int W, int H, const Turn& t,
                           std::mt19937& rng) {
    const uint32_t mask = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
    std::vector<uint32_t> src(static_cast<size_t>(w) * h), dst(static_cast<size_t>(W) * H);
    const uint32_t key = rng() & mask;
    for (auto& p : src) p = rng() % 3 == 0 ? key : rng() & mask;
    for (auto& p : dst) p = rng() & mask;
    source_picture(w, h, f, [&](int x, int y) { return src[y * w + x]; }, key);
    IDirectDrawSurface* d = destination_surface(W, H, f, 0);
    fill(d, [&](int x, int y) { return dst[y * W + x]; });
    set_turn(t);
    vek_RotateAnyAngle();
    const std::vector<uint32_t> want =
        turned(dst, W, H, src, w, h, {t.cx, t.cy, t.degrees, t.keyed ? key : 0xFFFFFFFFu, t.dx, t.dy});
    const std::vector<uint32_t> got = all_pixels(d);
    for (size_t k = 0; k < want.size(); ++k) {
      if (got[k] != want[k]) {
        ADD_FAILURE() << f.name << " " << w << "x" << h << " pivot " << t.cx << "," << t.cy
                      << " angle " << t.degrees << " at " << t.dx << "," << t.dy << ": pixel "
                      << k % W << "," << k / W << " is " << std::hex << got[k] << ", want "
                      << want[k];
        return;
      }
    }
  }
};

TEST(RotationRounding, RuleExamples) {
  struct Case {
    double v;
    int64_t want;
  } cases[] = {
      {2.45, 2}, {2.5, 3}, {2.0, 2}, {0.0, 0}, {-0.0, 0}, {0.5, 1}, {0.49, 0},
      {-2.3, -3}, {-0.05, -1}, {-2.7, -3}, {-1e-12, -1}, {7.96, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zoruvu::round_mapped(c.v), c.want) << c.v;
    EXPECT_EQ(zoruvu::round_mapped(c.v), rounded_by_rule(c.v)) << c.v;
  }
}

// sample_index is the rule restricted to 0 .. size - 1, with -1 for everything else.
TEST(RotationRounding, SampleIndexIsTheRuleInsideThePicture) {
  std::mt19937_64 rng(7);
  constexpr int32_t size = 300;
  auto check = [&](double v) {
    const int64_t r = rounded_by_rule(v);
    const int32_t want = r >= 0 && r < size ? static_cast<int32_t>(r) : -1;
    ASSERT_EQ(zoruvu::sample_index(v, size), want) << std::hexfloat << v;
  };
  for (int k = 0; k < 200000; ++k) {
    const double whole = static_cast<double>(static_cast<int>(rng() % 320) - 10);
    const double tenth = static_cast<double>(rng() % 10) / 10.0;
    double v = whole + tenth;
    const int ulps = static_cast<int>(rng() % 9) - 4;  // near every tenth, both sides
    for (int u = 0; u < std::abs(ulps); ++u) v = std::nextafter(v, ulps < 0 ? -1e9 : 1e9);
    check(v);
    check(std::ldexp(static_cast<double>(rng() >> 11), -53) * 320.0 - 10.0);
  }
}

// Near a whole number n >= 1 the rule rounds to n on both sides, however close the value
// comes (ten times a value just below n never rounds up to 10 n): the AVX-512 kernel takes
// its estimate there and maps exactly only near halves and 0.
TEST(RotationRounding, NearWholeNumbersTheRuleRoundsToThem) {
  std::mt19937_64 rng(9);
  constexpr int32_t size = 1 << 14;
  for (int k = 0; k < 100000; ++k) {
    const double n = static_cast<double>(k < 64 ? (int64_t{1} << (k % 14)) : 1 + static_cast<int64_t>(rng() % (size - 2)));
    double below = n, above = n;
    const int ulps = 1 + static_cast<int>(rng() % 64);
    for (int u = 0; u < ulps; ++u) {
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, 1e9);
    }
    ASSERT_EQ(zoruvu::sample_index(below, size), n) << std::hexfloat << below;
    ASSERT_EQ(zoruvu::sample_index(above, size), n) << std::hexfloat << above;
    const double near = std::ldexp(static_cast<double>(1 + rng() % 16384), -16);  // up to 1/4 away
    ASSERT_EQ(zoruvu::sample_index(n - near, size), n) << std::hexfloat << n - near;
    ASSERT_EQ(zoruvu::sample_index(n + near, size), n) << std::hexfloat << n + near;
  }
}

// The AVX2 mapping gives the portable one's indices for every column, on random turns.
TEST(RotationRows, Avx2MappingEqualsPortable) {
  if (!zoruvu::processor_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(11);
  for (int run = 0; run < 2000; ++run) {
    const uint32_t degrees = rng() % 5 == 0 ? (rng() % 8) * 45 : rng() % 720;
    const double theta = degrees * 0.017453292519943295;
    const zoruvu::Rotation r{static_cast<double>(static_cast<int>(rng() % 200) - 50),
                             static_cast<double>(static_cast<int>(rng() % 200) - 50),
                             std::cos(theta), std::sin(theta),
                             static_cast<int32_t>(1 + rng() % 150),
                             static_cast<int32_t>(1 + rng() % 150)};
    const int64_t j = static_cast<int>(rng() % 400) - 200;
    const int64_t i0 = static_cast<int>(rng() % 400) - 200;
    const int n = static_cast<int>(rng() % 70);
    const auto t = zoruvu::row_terms(r, j);
    std::vector<int32_t> ax(n + 1, 77), ay(n + 1, 77), px(n + 1, 77), py(n + 1, 77);
    zoruvu::map_row_avx2(r, t, i0, n, ax.data(), ay.data());
    zoruvu::map_row_portable(r, t, i0, n, px.data(), py.data());
    ASSERT_EQ(ax, px) << "run " << run;
    ASSERT_EQ(ay, py) << "run " << run;
    ASSERT_EQ(ax[n], 77) << "nothing written past n";
  }
}

#if defined(__unix__)
// A picture of w x h pixels of `bytes` bytes whose last pixel ends its memory, the page
// after it unreadable, with random pixels and the key at every third pixel.
class GuardedPicture {
 public:
  GuardedPicture(int32_t w, int32_t h, int bytes, uint32_t key, std::mt19937& rng)
      : page_(static_cast<size_t>(sysconf(_SC_PAGESIZE))) {
    const size_t size = static_cast<size_t>(w) * h * bytes;
    mapped_ = (size + page_ - 1) / page_ * page_ + page_;
    memory_ = static_cast<std::byte*>(mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    EXPECT_NE(memory_, MAP_FAILED);
    std::byte* const guard = memory_ + mapped_ - page_;
    EXPECT_EQ(mprotect(guard, page_, PROT_NONE), 0);
    pixels_ = guard - size;
    for (size_t k = 0; k < size; ++k) pixels_[k] = static_cast<std::byte>(rng());
    for (int32_t k = 0; k < w * h; k += 3) std::memcpy(pixels_ + static_cast<size_t>(k) * bytes, &key, bytes);
  }
  ~GuardedPicture() { munmap(memory_, mapped_); }
  const std::byte* pixels() const { return pixels_; }

 private:
  size_t page_, mapped_ = 0;
  std::byte* memory_ = nullptr;
  std::byte* pixels_ = nullptr;
};

// Turns the AVX-512 kernel must serve: whole degrees (multiples of 90 among them, where every
// mapped value is whole), and angles no whole degree reaches: tiny ones, and ones a hair
// from a quarter turn, where a group's columns or rows spread over the most.
double kernel_test_angle(std::mt19937& rng) {
  constexpr double kDegree = 0.017453292519943295;
  constexpr double kQuarter = 1.5707963267948966;
  switch (rng() % 6) {
    case 0: return (rng() % 8) * 90 * kDegree;
    case 1: return std::ldexp(1.0, -static_cast<int>(10 + rng() % 40)) * (rng() % 2 ? 1 : -1);
    case 2: return (rng() % 4) * kQuarter + std::ldexp(1.0, -static_cast<int>(10 + rng() % 40)) * (rng() % 2 ? 1 : -1);
    case 3: return std::ldexp(static_cast<double>(rng() >> 11), -53) * 4 * kQuarter;
    default: return (rng() % 360) * kDegree;
  }
}

// The portable mapping and copy of columns i0 .. i0 + n - 1 of one row.
void draw_exact_row(int bytes, const zoruvu::Rotation& r, const zoruvu::RowTerms& t, int64_t i0, int n,
                    std::byte* out, const std::byte* src, uint32_t key) {
  for (int k = 0; k < n; k += 64) {
    const int m = std::min(64, n - k);
    std::byte* at = out + static_cast<size_t>(k) * bytes;
    if (bytes == 2) zoruvu::rotate_columns_exact<2>(r, t, i0 + k, m, at, src, r.w * 2, key);
    else zoruvu::rotate_columns_exact<4>(r, t, i0 + k, m, at, src, r.w * 4, key);
  }
}

// The AVX-512 row kernels on their own, one row and two neighbouring rows at a time,
// against the portable mapping and copy, on random turns of pictures whose last pixel ends
// their memory: no window or gather reads past the picture, every row's last group is cut
// to the row, and nothing is written past it.
TEST(RotationRows, Avx512KernelsEqualThePortableMappingUpToTheLastByte) {
  if (!zoruvu::processor_has_avx512()) GTEST_SKIP() << "no AVX-512 on this processor";
  std::mt19937 rng(512);
  for (const int bytes : {2, 4}) {
    for (int run = 0; run < 400; ++run) {
      // Small pictures take the gathers; from 16 columns on, the windows.
      const int32_t w = 1 + static_cast<int32_t>(rng() % (run % 2 ? 40 : 90));
      const int32_t h = 1 + static_cast<int32_t>(rng() % (run % 3 ? 40 : 90));
      const uint32_t key = bytes == 2 ? 0x1234u : 0x00123456u;
      const GuardedPicture picture(w, h, bytes, key, rng);
      const std::byte* const src = picture.pixels();
      const double theta = kernel_test_angle(rng);
      const zoruvu::Rotation r{static_cast<double>(rng() % (w + 1)), static_cast<double>(rng() % (h + 1)),
                               std::cos(theta), std::sin(theta), w, h};
      zoruvu::LaneSteps steps;
      zoruvu::lane_steps_avx512(r, bytes, &steps);
      const int64_t i0 = -static_cast<int64_t>(rng() % 40);
      const int n = 1 + static_cast<int>(rng() % 200);
      const auto row_bytes = static_cast<size_t>(n + 8) * bytes;  // 8 pixels of guard
      for (int64_t j = -30; j < h + 30; ++j) {
        const auto t = zoruvu::row_terms(r, j), next = zoruvu::row_terms(r, j + 1);
        std::vector<std::byte> fast(row_bytes), fast_next(row_bytes);
        for (auto& b : fast) b = static_cast<std::byte>(rng());
        for (auto& b : fast_next) b = static_cast<std::byte>(rng());
        std::vector<std::byte> exact = fast, exact_next = fast_next;
        draw_exact_row(bytes, r, t, i0, n, exact.data(), src, key);
        draw_exact_row(bytes, r, next, i0, n, exact_next.data(), src, key);
        std::vector<std::byte> one = fast;
        const int64_t drawn = bytes == 2
            ? zoruvu::rotate_row_fast_avx512<2>(steps, r, t, i0, n, one.data(), src, w * 2, key)
            : zoruvu::rotate_row_fast_avx512<4>(steps, r, t, i0, n, one.data(), src, w * 4, key);
        ASSERT_EQ(drawn, n);
        ASSERT_EQ(one, exact) << bytes << "-byte pixels, one row, " << w << "x" << h << " at " << std::hexfloat
                              << theta << " radians, pivot " << r.cx << "," << r.cy << ", row " << j;
        if (steps.pair_window_rows == 0) continue;
        const int64_t pair = bytes == 2
            ? zoruvu::rotate_row_pair_avx512<2>(steps, r, t, next, i0, n, fast.data(), fast_next.data(), src, w * 2, key)
            : zoruvu::rotate_row_pair_avx512<4>(steps, r, t, next, i0, n, fast.data(), fast_next.data(), src, w * 4, key);
        ASSERT_EQ(pair, n);
        ASSERT_EQ(fast, exact) << bytes << "-byte pixels, pair's first row, " << w << "x" << h << " at "
                               << std::hexfloat << theta << " radians, pivot " << r.cx << "," << r.cy << ", row " << j;
        ASSERT_EQ(fast_next, exact_next) << bytes << "-byte pixels, pair's second row, " << w << "x" << h << " at "
                                         << std::hexfloat << theta << " radians, pivot " << r.cx << "," << r.cy
                                         << ", row " << j + 1;
      }
    }
  }
}
#endif

class RotationFormats : public Rotation, public ::testing::WithParamInterface<Format> {};

// The row kernels a turn can take: the best the processor runs (AVX-512 where it has it),
// the AVX2 one, and the portable exact mapping.
struct Kernel {
  const char* name;
  bool portable, avx2_only;
};
const Kernel kKernels[] = {
    {"the best kernel", false, false},
    {"the AVX2 kernel", false, true},
    {"the portable mapping", true, false},
};

void use(const Kernel& k) {
  zoruvu::force_portable_rotation(k.portable);
  zoruvu::force_avx2_rotation(k.avx2_only);
}

TEST_P(RotationFormats, RandomTurnsMatchThePerPixelReference) {
  const Format f = GetParam();
  open_display(f);
  std::mt19937 rng(0xC0FFEE);
  for (const Kernel& kernel : kKernels) {
    SCOPED_TRACE(kernel.name);
    use(kernel);
    for (int run = 0; run < 40; ++run) {
      const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
      const int W = 1 + static_cast<int>(rng() % 70), H = 1 + static_cast<int>(rng() % 70);
      Turn t;
      const bool outside = rng() % 6 == 0;  // pivots off the picture, too
      t.cx = static_cast<int32_t>(rng() % (w + 1)) + (outside ? static_cast<int>(rng() % 60) - 30 : 0);
      t.cy = static_cast<int32_t>(rng() % (h + 1)) + (outside ? static_cast<int>(rng() % 60) - 30 : 0);
      t.degrees = rng() % 4 == 0 ? (rng() % 9) * 45 : rng() % 1000;
      t.keyed = rng() % 2 == 0;
      t.dx = static_cast<int>(rng() % (W + 2 * w)) - w - 10;  // over every border
      t.dy = static_cast<int>(rng() % (H + 2 * h)) - h - 10;
      expect_as_reference(f, w, h, W, H, t, rng);
      if (HasFailure()) return;
    }
  }
}

// Pictures large enough for the windows and the row pairs (16 columns and more, up to 120),
// turned by any angle and hanging over every border of the destination, against the
// per-pixel reference.
TEST_P(RotationFormats, LargePicturesOverEveryBorderMatchThePerPixelReference) {
  const Format f = GetParam();
  open_display(f);
  std::mt19937 rng(0xB16);
  for (const Kernel& kernel : kKernels) {
    SCOPED_TRACE(kernel.name);
    use(kernel);
    for (int run = 0; run < 12; ++run) {
      const int w = 16 + static_cast<int>(rng() % 105), h = 16 + static_cast<int>(rng() % 105);
      const int W = 40 + static_cast<int>(rng() % 120), H = 40 + static_cast<int>(rng() % 120);
      Turn t;
      t.cx = static_cast<int32_t>(rng() % (w + 1));
      t.cy = static_cast<int32_t>(rng() % (h + 1));
      t.degrees = rng() % 3 == 0 ? (rng() % 8) * 45 + (rng() % 2) * 15 : rng() % 360;
      t.keyed = rng() % 4 != 0;
      t.dx = static_cast<int>(rng() % (W + w)) - w;  // over every border, and inside
      t.dy = static_cast<int>(rng() % (H + h)) - h;
      expect_as_reference(f, w, h, W, H, t, rng);
      if (HasFailure()) return;
    }
  }
}

// The fast kernels (fixed-point estimates, exact mapping near every rounding boundary) and
// the portable exact mapping give the same bytes on a large picture at many angles,
// including the whole-numbered ones where every group falls back to the exact mapping.
TEST_P(RotationFormats, FastKernelEqualsThePortableMapping) {
  const Format f = GetParam();
  if (!zoruvu::processor_has_avx2()) GTEST_SKIP() << "no AVX2 on this processor";
  open_display(f);
  const uint32_t mask = f.bits == 32 ? 0xFFFFFFFFu : (1u << f.bits) - 1;
  std::mt19937 rng(0xFA57);
  std::vector<uint32_t> src(203 * 150);
  for (auto& p : src) p = rng() % 4 == 0 ? 0x1234u & mask : rng() & mask;
  source_picture(203, 150, f, [&](int x, int y) { return src[y * 203 + x]; }, 0x1234u & mask);
  IDirectDrawSurface* fast = destination_surface(300, 260, f, 0x5555u & mask);
  IDirectDrawSurface* exact = destination_surface(300, 260, f, 0x5555u & mask);
  std::vector<uint32_t> angles;
  for (uint32_t a = 0; a < 360; a += 15) angles.push_back(a);
  for (uint32_t a = 1; a < 720; a += 37) angles.push_back(a);
  for (const Kernel& kernel : {kKernels[0], kKernels[1]}) {
    for (uint32_t a : angles) {
      set_turn({101, 75, a, a % 2 == 0, 48 + static_cast<int>(a % 9), 55 - static_cast<int>(a % 7)});
      use(kernel);
      DescSurface = fast;
      vek_RotateAnyAngle();
      use(kKernels[2]);
      DescSurface = exact;
      vek_RotateAnyAngle();
      ASSERT_EQ(pixel_bytes(fast), pixel_bytes(exact)) << f.name << " at " << a << " degrees, " << kernel.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllFormats, RotationFormats, ::testing::ValuesIn(kAllFormats),
                         FormatName());

constexpr uint32_t kKey = 0x001F;
constexpr uint32_t kBackground = 0x0841;

uint32_t keyed_sprite(int x, int y) {
  return (x * 7 + y * 3) % 5 == 0 ? kKey : static_cast<uint32_t>(0x8000 | (y << 6) | x);
}

// Angle 0 is a keyed one-to-one copy; the box's extra column and row stay untouched.
TEST_F(Rotation, AngleZeroCopiesOneToOne) {
  const int w = 9, h = 6;
  source_picture(w, h, kRgb565, keyed_sprite, kKey);
  IDirectDrawSurface* d = destination_surface(20, 12, kRgb565, kBackground);
  for (const auto [cx, cy] : {std::pair{0, 0}, {4, 3}, {9, 6}}) {
    fill(d, [](int, int) { return kBackground; });
    set_turn({cx, cy, 0, true, 3, 2});
    vek_RotateAnyAngle();
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 20; ++x) {
        const bool inside = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h;
        const uint32_t s = inside ? keyed_sprite(x - 3, y - 2) : kKey;
        ASSERT_EQ(pixel(d, x, y), s == kKey ? kBackground : s)
            << "pivot " << cx << "," << cy << " at " << x << "," << y;
      }
    }
  }
}

// Quarter and half turns about the centre c of a square picture of side n = 2c map pixel
// points exactly: 90 degrees (counter-clockwise on the screen) takes the offset (i, j) from
// the picture point (n - j, i), 180 from (n - i, n - j), 270 from (j, n - i), so the turned
// picture lands one pixel to the right or below where the point turn puts its far edge.
// sin and cos of these angles are off by about 1e-16, so a mapped coordinate that is
// exactly 0 may come out just below it and, by the rounding rule, be skipped: such pixels,
// found by mapping them with the angle's sin and cos as the rule does, keep the background;
// every other pixel with a source point shows that point.
TEST_F(Rotation, QuarterTurnsMatchTheExactRotation) {
  constexpr int n = 8, side = n + 2;
  source_picture(n, n, kRgb565, pattern_pixel, 0xFFFF);
  IDirectDrawSurface* d = destination_surface(side, side, kRgb565, kBackground);
  struct Case {
    uint32_t degrees;
    int (*sx)(int i, int j);
    int (*sy)(int i, int j);
  } cases[] = {
      {0, [](int i, int) { return i; }, [](int, int j) { return j; }},
      {90, [](int, int j) { return n - j; }, [](int i, int) { return i; }},
      {180, [](int i, int) { return n - i; }, [](int, int j) { return n - j; }},
      {270, [](int, int j) { return j; }, [](int i, int) { return n - i; }},
      {360, [](int i, int) { return i; }, [](int, int j) { return j; }},
  };
  for (const Case& c : cases) {
    fill(d, [](int, int) { return kBackground; });
    set_turn({n / 2, n / 2, c.degrees, false, 0, 0});
    vek_RotateAnyAngle();
    const double theta = static_cast<double>(c.degrees) * 0.017453292519943295;
    const double si = std::sin(theta), co = std::cos(theta), centre = n / 2;
    int skipped = 0;
    for (int j = 0; j < side; ++j) {
      for (int i = 0; i < side; ++i) {
        const int sx = c.sx(i, j), sy = c.sy(i, j);
        const bool noise_skipped =
            rounded_by_rule(centre + (i - centre) * co - (j - centre) * si) < 0 ||
            rounded_by_rule(centre + (j - centre) * co + (i - centre) * si) < 0;
        const bool inside = sx >= 0 && sx < n && sy >= 0 && sy < n;
        if (inside && noise_skipped) {
          ASSERT_TRUE(sx == 0 || sy == 0) << "only an exact 0 can come out below it";
          ++skipped;
        }
        ASSERT_EQ(pixel(d, i, j), inside && !noise_skipped ? pattern_pixel(sx, sy) & 0xFFFF : kBackground)
            << c.degrees << " degrees at " << i << "," << j;
      }
    }
    EXPECT_LT(skipped, n) << c.degrees << " degrees: at most a part of one row or column";
  }
}

// Param3 0 draws the key pixels too; only a 32-bit pixel of all ones cannot be drawn.
TEST_F(Rotation, UnkeyedDrawsKeyPixelsButNotAllOnesAt32Bits) {
  open_display(kXrgb8888);
  source_picture(2, 1, kXrgb8888, [](int x, int) { return x == 0 ? 0x123456u : 0xFFFFFFFFu; },
                 0x123456);
  IDirectDrawSurface* d = destination_surface(4, 2, kXrgb8888, 0x0A0B0C);
  set_turn({0, 0, 0, false, 1, 1});
  vek_RotateAnyAngle();
  EXPECT_EQ(pixel(d, 1, 1), 0x123456u);
  EXPECT_EQ(pixel(d, 2, 1), 0x0A0B0Cu);
  set_turn({0, 0, 0, true, 1, 0});
  vek_RotateAnyAngle();
  EXPECT_EQ(pixel(d, 1, 0), 0x0A0B0Cu) << "keyed: the key pixel is skipped";
}

// Without Param3 a 16-bit pixel of all ones is drawn too, by every kernel, on a picture large
// enough for the windows and the row pairs.
TEST_F(Rotation, UnkeyedDrawsAllOnesAt16Bits) {
  for (const Format& f : {kRgb565, kRgb555}) {
    open_display(f);
    for (const Kernel& kernel : kKernels) {
      use(kernel);
      const uint32_t ones = f.bits == 16 ? 0xFFFFu : 0x7FFFu;
      source_picture(40, 30, f, [&](int, int) { return ones; }, ones);
      IDirectDrawSurface* d = destination_surface(80, 80, f, kBackground);
      set_turn({20, 15, 30, false, 20, 25});
      vek_RotateAnyAngle();
      EXPECT_EQ(pixel(d, 40, 40), ones) << f.name << ", " << kernel.name << ": the pivot's pixel";
      std::vector<uint32_t> src(40 * 30, ones), dst(80 * 80, kBackground);
      EXPECT_EQ(all_pixels(d), turned(dst, 80, 80, src, 40, 30, {20, 15, 30, 0xFFFFFFFFu, 20, 25}))
          << f.name << ", " << kernel.name;
    }
  }
}

// Boxes wholly off the surface, pivots far away, positions at the ends of the word, a
// picture of another bit count and a missing picture all leave the destination as it was
// (AddressSanitizer watches the reads and writes).
TEST_F(Rotation, NothingOutsideTheSurfacesIsTouched) {
  source_picture(16, 16, kRgb565, pattern_pixel, kKey);
  IDirectDrawSurface* d = destination_surface(10, 10, kRgb565, kBackground);
  const Turn turns[] = {
      {8, 8, 45, true, 40, 0},          {8, 8, 45, true, -40, 0},
      {8, 8, 45, true, 0, 40},          {8, 8, 45, true, 0, -40},
      {INT32_MAX, INT32_MIN, 30, false, 0, 0},
      {8, 8, 30, false, INT32_MAX, INT32_MIN},
      {8, 8, 30, false, INT32_MIN, INT32_MAX},
  };
  for (const Turn& t : turns) {
    set_turn(t);
    vek_RotateAnyAngle();
    for (uint32_t p : all_pixels(d)) ASSERT_EQ(p, kBackground) << t.cx << "," << t.cy << " at " << t.dx << "," << t.dy;
  }
  source_picture(4, 4, kXrgb8888, pattern_pixel, 0);
  set_turn({0, 0, 0, false, 0, 0});
  vek_RotateAnyAngle();
  for (uint32_t p : all_pixels(d)) ASSERT_EQ(p, kBackground) << "32-bit picture, 16-bit surface";
  Picture = nullptr;
  vek_RotateAnyAngle();
}

// The conservative column spans, of one row and of two neighbouring rows, never leave out a
// column the full box would draw in any of their rows.
TEST(RotationSpans, SpansHoldEveryMappedColumn) {
  std::mt19937 rng(3);
  for (int run = 0; run < 3000; ++run) {
    const uint32_t degrees = rng() % 720;
    const double theta = degrees * 0.017453292519943295;
    const zoruvu::Rotation r{static_cast<double>(static_cast<int>(rng() % 120) - 10),
                             static_cast<double>(static_cast<int>(rng() % 120) - 10),
                             std::cos(theta), std::sin(theta),
                             static_cast<int32_t>(1 + rng() % 100),
                             static_cast<int32_t>(1 + rng() % 100)};
    zoruvu::RotatedBox box = zoruvu::corner_box(r);
    if (!zoruvu::clip_box(&box, 20, 20, 200, 200)) continue;
    for (int64_t j = box.min_y; j <= box.max_y; ++j) {
      for (const int rows : {1, 2}) {
        const auto span = zoruvu::mapped_columns(r, box, j, rows);
        for (int64_t row = j; row < j + rows && row <= box.max_y; ++row) {
          const auto t = zoruvu::row_terms(r, row);
          for (int64_t i = box.min_x; i <= box.max_x; ++i) {
            if (i >= span.first && i <= span.last) continue;
            const double di = static_cast<double>(i) - r.cx;
            const bool mapped = zoruvu::sample_index(zoruvu::source_x(r, t, di), r.w) >= 0 &&
                                zoruvu::sample_index(zoruvu::source_y(r, t, di), r.h) >= 0;
            ASSERT_FALSE(mapped) << "run " << run << " rows " << j << " + " << rows << ", row " << row
                                 << " column " << i;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
