// The Alpha values automatic amendment gives the members of an outline run, as functions of
// the run's length n, the member's place k (0 at the run's first, left or top, point) and
// the weights a and b of the neighbouring steps.
//
// The rules keep their mixed arithmetic: integer divisions truncate; h = n / 2, ha = a / 2
// and hb = b / 2 are single-precision reals, the corrections of the three-point ramps are
// computed in double precision and the shading of runs closed or open at both ends in single
// precision, each real truncated toward zero. Every quotient here is a ratio of small
// integers (denominators n + 2, 2a, 2b or 3), so its truncation is that of the exact
// fraction for any run shorter than 2^17 points whatever the compiler keeps in registers
// (x87 extended precision on 32-bit Windows, SSE elsewhere); and no product is added to
// afterwards, so a fused multiply-add can never apply.
#pragma once

#include <cstdint>

namespace zoruvu {

// Truncation toward zero of a real known to lie well within int32.
constexpr int32_t trunc_real(double v) { return static_cast<int32_t>(v); }

// Pass 1: a run of n >= 3 points open at one end gets a ramp rising toward that end.
// Open at the end (right or bottom): A = 256 (k + 1) / (n + 1); open at the start (left or
// top): A = 256 (n - k) / (n + 1). Only three-point runs are corrected toward the ends, with
// j = k + 1 for the end-open ramp: 43, 170, 256 (and 256, 170, 43); n = 4 gives 51, 102, 153,
// 204.
constexpr uint32_t ramp_toward_end(uint32_t n, uint32_t k) {
  const uint32_t A = static_cast<uint32_t>(256ull * (k + 1) / (n + 1));
  if (n != 3) return A;
  const float h = n * 0.5f;
  const uint32_t j = k + 1;
  if (j > h) return A + trunc_real((j - static_cast<double>(h)) * (256 - A) / h);
  if (j < h) return A - trunc_real((static_cast<double>(h) - j) * A / h);
  return A;
}

constexpr uint32_t ramp_toward_start(uint32_t n, uint32_t k) {
  const uint32_t A = static_cast<uint32_t>(256ull * (n - k) / (n + 1));
  if (n != 3) return A;
  const float h = n * 0.5f;
  if (k < h) return A + trunc_real((static_cast<double>(h) - k) * (256 - A) / h);
  if (k > h) return A - trunc_real((k - static_cast<double>(h)) * A / h);
  return A;
}

// Pass 2, a run closed at both ends (the outline goes on through opaque pixels there).
// When the neighbouring steps are long (a + b >= n) the run peaks at its middle:
// 128 (k + 1) / (h + 1) up to the middle, 128 (n - k) / (h + 1) after it (n = 3: 51, 102,
// 51; n = 4: 42, 85, 85, 42). Otherwise ramps of a and b points rise from each end to a
// middle of 128.
constexpr uint32_t closed_run_alpha(uint32_t n, uint32_t k, uint32_t a, uint32_t b) {
  const float h = n * 0.5f;
  if (static_cast<int64_t>(a) + b >= n) {
    const float peak = k < h ? static_cast<float>(128 * (k + 1)) : static_cast<float>(128 * (n - k));
    return static_cast<uint32_t>(trunc_real(peak / (h + 1.0f)));
  }
  if (k < a) return static_cast<uint32_t>(128ull * (k + 1) / (a + 1ull));
  if (k >= n - b) return static_cast<uint32_t>(128ull * (n - k) / (b + 1ull));
  return 128;
}

// Pass 2, a run open at both ends, with long neighbouring steps (a + b >= n): from
// q = min(128 (a + b) / n, 256) in the middle the run rises toward both ends,
// q + (h - k) (256 - q) / (h + 1) before the middle and q + (k - h + 1) (256 - q) / (h + 1)
// from it (n = 4, a = b = 2: 213, 170, 170, 213).
constexpr uint32_t open_run_alpha(uint32_t n, uint32_t k, uint32_t a, uint32_t b) {
  const float h = n * 0.5f;
  uint64_t q64 = 128 * (static_cast<uint64_t>(a) + b) / n;
  const uint32_t q = q64 > 256 ? 256u : static_cast<uint32_t>(q64);
  const float rise = static_cast<float>(256 - q);
  if (k < h) return q + trunc_real((h - k) * rise / (h + 1.0f));
  return q + trunc_real((k - h + 1.0f) * rise / (h + 1.0f));
}

// Pass 2, a run open at both ends with short neighbouring steps (a + b < n): a ramp falling
// from 128 over the first a points (k < a; a vertical run's ramp takes k <= a), one rising
// to 128 over the last b points, the middle unchanged; 128 is then added to every member.
// The ramps are bent toward their ends when they are shorter than 8 points.
constexpr uint32_t falling_ramp(uint32_t a, uint32_t k) {
  const uint32_t A = static_cast<uint32_t>(128ull * (a + 1ull - k) / (a + 1ull));
  const float ha = a * 0.5f;
  if (!(ha < 4.0f)) return A;
  if (k < ha) return A + trunc_real((ha - k) * static_cast<float>(128 - A) / ha);
  if (k > ha) return A - trunc_real((k - ha) * static_cast<float>(A) / ha);
  return A;
}

constexpr uint32_t rising_ramp(uint32_t b, uint32_t d) {
  const uint32_t A = static_cast<uint32_t>(128ull * (d + 1) / (b + 1ull));
  const float hb = b * 0.5f;
  if (!(hb < 4.0f)) return A;
  if (d > hb) return A + trunc_real((d - hb) * static_cast<float>(128 - A) / hb);
  if (d < hb) return A - trunc_real((hb - d) * static_cast<float>(A) / hb);
  return A;
}

enum class RunDirection { kHorizontal, kVertical };

// The Alpha of member k of a run open at both ends whose Alpha is now `current`.
constexpr uint32_t open_short_steps_alpha(RunDirection direction, uint32_t n, uint32_t k,
                                          uint32_t a, uint32_t b, uint32_t current) {
  const bool vertical = direction == RunDirection::kVertical;
  const bool falling = vertical ? k <= a : k < a;
  // The rising ramp's first member: n - b, or n - b - 1 on a vertical run (never one of the
  // falling ramp's members).
  const int64_t m = static_cast<int64_t>(n) - b - (vertical ? 1 : 0);
  const bool rising = !falling && static_cast<int64_t>(k) >= m;
  uint32_t A = current;
  if (falling) {
    A = falling_ramp(a, k);
  } else if (rising) {
    A = rising_ramp(b, static_cast<uint32_t>(k - m));
  }
  return A + 128;
}

}  // namespace zoruvu
