// Pictures for the outline builders' tests (muting and amendment): random shapes over a
// key colour from a fixed seed, and the literal rules those builders follow, written pixel
// by pixel as a reference for the builders' faster scans.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "support/formats.h"

namespace zoruvu_test {

// The seed of the random pictures: fixed, unless --gtest_random_seed=N gives another.
inline uint32_t shape_seed() {
  const int32_t given = GTEST_FLAG_GET(random_seed);
  return given != 0 ? static_cast<uint32_t>(given) : 0x0DD5EEDu;
}

// A picture's pixels, row by row, with the format's key for transparent ones.
struct PixelGrid {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Blobs of opaque colour with holes: each pixel is transparent with a probability that
// varies smoothly over the picture, so runs, steps, single pixels and large areas all occur.
inline PixelGrid random_shape(int w, int h, const Format& f, uint32_t key, uint32_t seed) {
  std::mt19937 random(seed);
  PixelGrid g{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h)};
  const double cx = std::uniform_real_distribution<double>(0, w)(random);
  const double cy = std::uniform_real_distribution<double>(0, h)(random);
  const double r = std::uniform_real_distribution<double>(1, w + h)(random) / 2;
  std::uniform_real_distribution<double> unit(0, 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double inside = dx * dx + dy * dy < r * r ? 0.9 : 0.25;
      uint32_t v = static_cast<uint32_t>(random()) & f.rgb_mask();
      if (v == key) v ^= f.blue;
      g.pixels[static_cast<size_t>(y) * w + x] = unit(random) < inside ? v : key;
    }
  return g;
}

}  // namespace zoruvu_test
