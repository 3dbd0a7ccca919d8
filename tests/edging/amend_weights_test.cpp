// The Alpha rules of automatic amendment on their own: the worked values, and the real-valued
// steps against exact fractions, so that no compiler's way of keeping reals (x87 registers,
// SSE, fused multiply-add) can change a result.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "edging/amend_weights.h"

namespace zoruvu {
namespace {

std::vector<uint32_t> run_of(uint32_t n, uint32_t (*alpha)(uint32_t, uint32_t)) {
  std::vector<uint32_t> out;
  for (uint32_t k = 0; k < n; ++k) out.push_back(alpha(n, k));
  return out;
}

using Values = std::vector<uint32_t>;

TEST(AmendWeights, RampsRiseTowardTheOpenEnd) {
  EXPECT_EQ(run_of(3, ramp_toward_end), (Values{43, 170, 256}));
  EXPECT_EQ(run_of(3, ramp_toward_start), (Values{256, 170, 43}));
  EXPECT_EQ(run_of(4, ramp_toward_end), (Values{51, 102, 153, 204}));
  EXPECT_EQ(run_of(4, ramp_toward_start), (Values{204, 153, 102, 51}));
  EXPECT_EQ(run_of(7, ramp_toward_end), (Values{32, 64, 96, 128, 160, 192, 224}));
}

TEST(AmendWeights, RunsClosedAtBothEnds) {
  auto closed = [](uint32_t n, uint32_t a, uint32_t b) {
    Values out;
    for (uint32_t k = 0; k < n; ++k) out.push_back(closed_run_alpha(n, k, a, b));
    return out;
  };
  // Long neighbouring steps (a + b >= n): a peak in the middle.
  EXPECT_EQ(closed(3, 2, 1), (Values{51, 102, 51}));
  EXPECT_EQ(closed(4, 2, 2), (Values{42, 85, 85, 42}));
  // Short ones: 128 (k + 1) / (a + 1) over the first a points, 128 (n - k) / (b + 1) over
  // the last b, 128 between.
  EXPECT_EQ(closed(6, 2, 1), (Values{42, 85, 128, 128, 128, 64}));
  EXPECT_EQ(closed(4, 1, 1), (Values{64, 128, 128, 64}));
}

TEST(AmendWeights, RunsOpenAtBothEnds) {
  Values long_steps;
  for (uint32_t k = 0; k < 4; ++k) long_steps.push_back(open_run_alpha(4, k, 2, 2));
  EXPECT_EQ(long_steps, (Values{213, 170, 170, 213}));
  // q = 128 * 4 / 3 = 170; h = 1.5: 170 + 1.5 * 86 / 2.5 = 221, then 170 + 0.5 * 86 / 2.5 = 187.
  Values q170;
  for (uint32_t k = 0; k < 3; ++k) q170.push_back(open_run_alpha(3, k, 2, 2));
  EXPECT_EQ(q170, (Values{221, 187, 221}));
  EXPECT_EQ(open_run_alpha(3, 0, 9, 9), 256u) << "q is at most 256";

  // Short steps: ramps from the ends, the middle keeps its Alpha, then + 128.
  auto short_steps = [](RunDirection d, uint32_t n, uint32_t a, uint32_t b, uint32_t current) {
    Values out;
    for (uint32_t k = 0; k < n; ++k) out.push_back(open_short_steps_alpha(d, n, k, a, b, current));
    return out;
  };
  // a = b = 1, horizontal: k = 0 falls from 128, k = n - 1 rises to 64 - 64 = 0.
  EXPECT_EQ(short_steps(RunDirection::kHorizontal, 5, 1, 1, 0), (Values{256, 128, 128, 128, 128}));
  EXPECT_EQ(short_steps(RunDirection::kHorizontal, 5, 1, 1, 7), (Values{256, 135, 135, 135, 128}));
  // The vertical falling ramp takes k <= a and the rising one starts one point earlier.
  EXPECT_EQ(short_steps(RunDirection::kVertical, 4, 1, 1, 0), (Values{256, 128, 128, 256}));
  EXPECT_EQ(short_steps(RunDirection::kVertical, 4, 0, 0, 5), (Values{256, 133, 133, 256}));
  // Ramps of 8 points or more are straight.
  EXPECT_EQ(falling_ramp(8, 3), 128u * 6 / 9);
  EXPECT_EQ(rising_ramp(8, 3), 128u * 4 / 9);
}

// The real-valued rules as exact fractions of integers: p / q truncated for p, q > 0.
uint32_t exact_closed(uint32_t n, uint32_t k) {
  // 128 (k + 1) / (n / 2 + 1) = 256 (k + 1) / (n + 2), k < n / 2 meaning 2k < n.
  return 2 * k < n ? 256 * (k + 1) / (n + 2) : 256 * (n - k) / (n + 2);
}

uint32_t exact_open(uint32_t n, uint32_t k, uint32_t q) {
  // (h - k) (256 - q) / (h + 1) = (n - 2k) (256 - q) / (n + 2); (k - h + 1) = (2k - n + 2) / 2.
  return 2 * k < n ? q + (n - 2 * k) * (256 - q) / (n + 2) : q + (2 * k - n + 2) * (256 - q) / (n + 2);
}

uint32_t exact_falling(uint32_t a, uint32_t k) {
  const uint32_t A = 128 * (a + 1 - k) / (a + 1);
  if (a >= 8 || a == 0) return A;
  // (ha - k) (128 - A) / ha = (a - 2k) (128 - A) / a.
  if (2 * k < a) return A + (a - 2 * k) * (128 - A) / a;
  if (2 * k > a) return A - (2 * k - a) * A / a;
  return A;
}

TEST(AmendWeights, RealStepsEqualExactFractions) {
  std::vector<uint32_t> lengths;
  for (uint32_t n = 3; n <= 300; ++n) lengths.push_back(n);
  for (uint32_t n : {1000u, 4097u, 30001u, 131069u}) lengths.push_back(n);
  for (uint32_t n : lengths) {
    // Every member of the shorter runs; of the long ones both ends, the middle and a sample.
    std::vector<uint32_t> members;
    for (uint32_t k = 0; k < n; k += n <= 300 ? 1 : 997) members.push_back(k);
    for (uint32_t k : {n / 2 - 1, n / 2, n / 2 + 1, n - 2, n - 1}) members.push_back(k);
    for (uint32_t k : members) {
      ASSERT_EQ(closed_run_alpha(n, k, n, n), exact_closed(n, k)) << n << " " << k;
      for (uint32_t ab : {n, n + 1, 2 * n, 3 * n / 2}) {
        const uint32_t q = std::min<uint32_t>(128 * ab / n, 256);
        ASSERT_EQ(open_run_alpha(n, k, ab / 2, ab - ab / 2), exact_open(n, k, q)) << n << " " << k;
      }
    }
  }
  for (uint32_t a = 0; a < 12; ++a)
    for (uint32_t k = 0; k <= a; ++k) ASSERT_EQ(falling_ramp(a, k), exact_falling(a, k)) << a << " " << k;
  for (uint32_t b = 0; b < 12; ++b)
    for (uint32_t d = 0; d <= b; ++d) {
      // The rising ramp is the falling one read backwards: d + 1 = b + 1 - (b - d).
      const uint32_t A = 128 * (d + 1) / (b + 1);
      uint32_t expected = A;
      if (b > 0 && b < 8) {
        if (2 * d > b) expected = A + (2 * d - b) * (128 - A) / b;
        if (2 * d < b) expected = A - (b - 2 * d) * A / b;
      }
      ASSERT_EQ(rising_ramp(b, d), expected) << b << " " << d;
    }
}

}  // namespace
}  // namespace zoruvu
