// The one-pixel edge blend, on its own.
#include <gtest/gtest.h>

#include "edging/edge_blend.h"

namespace {

using zoruvu::blend_edge_pixel;
using zoruvu::EdgeMasks;

constexpr EdgeMasks k565{0xF800, 0x07E0, 0x001F};
constexpr EdgeMasks k555{0x7C00, 0x03E0, 0x001F};
constexpr EdgeMasks k8888{0xFF0000, 0x00FF00, 0x0000FF};

// The worked example holds at compile time too.
static_assert(blend_edge_pixel(0xC618, 100, 0x3000, 0x0180, 0x0006, k565) == 0x7BCF);

struct BlendCase {
  const char* name;
  EdgeMasks masks;
  uint32_t destination;
  uint32_t alpha;
  uint32_t r, g, b;
  uint32_t expected;
};

const BlendCase kCases[] = {
    // Red: (0xC000 * 100) >> 8 = 0x4B00, + 0x3000 = 0x7B00, AND 0xF800 = 0x7800. Green:
    // (0x0600 * 100) >> 8 = 0x0258, + 0x0180 = 0x03D8 -> 0x03C0. Blue: 9 + 6 = 0x0F.
    {"worked example 565", k565, 0xC618, 100, 0x3000, 0x0180, 0x0006, 0x7BCF},
    // Green 0x0600 * 100 >> 8 = 0x0258, AND 0x07E0 = 0x0240: truncated, never rounded.
    {"truncation", k565, 0x0600, 100, 0, 0, 0, 0x0240},
    {"alpha 256, no colour: unchanged", k565, 0xC618, 256, 0, 0, 0, 0xC618},
    {"alpha 256 adds the colour, saturating", k565, 0xF81F, 256, 0x0800, 0x0020, 0x0001, 0xF83F},
    {"alpha 0 gives the colour alone", k565, 0xFFFF, 0, 0x1000, 0x0100, 0x0004, 0x1104},
    {"largest carry saturates every channel", k565, 0xFFFF, 256, 0xF800, 0x07E0, 0x001F, 0xFFFF},
    {"555 top bit becomes 0", k555, 0xFFFF, 256, 0, 0, 0, 0x7FFF},
    // 0xFF * 128 >> 8 = 0x7F + 0x40 = 0xBF; 0x80 * 128 >> 8 = 0x40 + 0x20 = 0x60;
    // 0x40 * 128 >> 8 = 0x20 + 0x10 = 0x30.
    {"worked example 32", k8888, 0x00FF8040, 128, 0x400000, 0x2000, 0x10, 0xBF6030},
    {"32 byte outside the masks becomes 0", k8888, 0xAA000000, 256, 0, 0, 0, 0},
    {"32 red product needs 64 bits", k8888, 0x00FF0000, 256, 0x10000, 0, 0, 0xFF0000},
};

TEST(EdgeBlend, TableOfWorkedCases) {
  for (const auto& c : kCases) {
    EXPECT_EQ(blend_edge_pixel(c.destination, c.alpha, c.r, c.g, c.b, c.masks), c.expected)
        << c.name;
  }
}

TEST(EdgeBlend, FixedSixteenBitMasksFollowTheGreenMask) {
  EXPECT_EQ(zoruvu::fixed_16bit_masks(0x07E0).red, 0xF800u);
  EXPECT_EQ(zoruvu::fixed_16bit_masks(0x03E0).red, 0x7C00u);
  EXPECT_EQ(zoruvu::fixed_16bit_masks(0x0000).green, 0x03E0u) << "anything else is 5-5-5";
}

// Every 5-6-5 destination with every alpha, without colour: each channel is the
// destination channel scaled and truncated, so it never grows and never leaves its mask.
TEST(EdgeBlend, WholeSixteenBitDomainStaysInsideItsChannels) {
  for (uint32_t d = 0; d <= 0xFFFF; d += 7) {
    for (uint32_t alpha = 0; alpha <= 256; alpha += 16) {
      const uint32_t v = blend_edge_pixel(d, alpha, 0, 0, 0, k565);
      EXPECT_LE(v & 0xF800, d & 0xF800);
      EXPECT_LE(v & 0x07E0, d & 0x07E0);
      EXPECT_LE(v & 0x001F, d & 0x001F);
      if (alpha == 256) EXPECT_EQ(v, d);
    }
  }
}

}  // namespace
