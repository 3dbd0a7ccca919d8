// Where a game's display goes in a window or on the screen, and the way back from a pointer
// position, including desktops whose window units are larger than pixels (HiDPI), which the
// virtual X server of the real-window tests cannot show.
#include <gtest/gtest.h>

#include <cstring>

#include "window/display_fit.h"
#include "zoruvu_platform/control.h"

namespace {

using zp::Extent;
using zp::Viewport;

TEST(DisplayFit, ScalingRules) {
  struct Case {
    Extent game, output;
    ZpScaling rule;
    Viewport expected;
  };
  const Case cases[] = {
      // 4K: x4 with borders all round, or the aspect scale that fills the height.
      {{640, 480}, {3840, 2160}, ZP_SCALE_AUTO, {640, 120, 2560, 1920}},
      {{640, 480}, {3840, 2160}, ZP_SCALE_INTEGER, {640, 120, 2560, 1920}},
      {{640, 480}, {3840, 2160}, ZP_SCALE_ASPECT, {480, 0, 2880, 2160}},
      // Only x1 fits: AUTO takes the aspect scale, INTEGER stays unscaled.
      {{800, 600}, {1280, 1024}, ZP_SCALE_AUTO, {0, 32, 1280, 960}},
      {{800, 600}, {1280, 1024}, ZP_SCALE_INTEGER, {240, 212, 800, 600}},
      // Not even x1 fits: every rule shrinks, keeping the aspect (the width is tighter).
      {{1024, 768}, {800, 800}, ZP_SCALE_INTEGER, {0, 100, 800, 600}},
      // Odd border pixels go right and down.
      {{100, 100}, {301, 201}, ZP_SCALE_AUTO, {50, 0, 200, 200}},
      {{100, 100}, {303, 203}, ZP_SCALE_AUTO, {51, 1, 200, 200}},
      // A degenerate output keeps at least one pixel; empty sizes give nothing.
      {{640, 1}, {2, 100}, ZP_SCALE_ASPECT, {0, 49, 2, 1}},
      {{0, 480}, {1920, 1080}, ZP_SCALE_AUTO, {0, 0, 0, 0}},
      {{640, 480}, {0, 1080}, ZP_SCALE_AUTO, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.game.width << "x" << c.game.height << " in "
                                    << c.output.width << "x" << c.output.height << " rule "
                                    << c.rule);
    const Viewport v = zp::fit_display(c.game, c.output, c.rule);
    EXPECT_EQ(v.x, c.expected.x);
    EXPECT_EQ(v.y, c.expected.y);
    EXPECT_EQ(v.width, c.expected.width);
    EXPECT_EQ(v.height, c.expected.height);
  }
}

TEST(DisplayFit, PointerBackToTheGamePixel) {
  struct Case {
    int x, y;
    Extent window, output;
    POINT expected;
  };
  const Viewport doubled{320, 60, 1280, 960};  // 640 x 480 on 1920 x 1080
  const Extent game{640, 480};
  const Case cases[] = {
      {0, 0, {1920, 1080}, {1920, 1080}, {0, 0}},
      {1919, 1079, {1920, 1080}, {1920, 1080}, {639, 479}},
      {959, 539, {1920, 1080}, {1920, 1080}, {319, 239}},
      {-50, 2000, {1920, 1080}, {1920, 1080}, {0, 479}},  // captured outside the window
      // HiDPI at 200 %: the window is 960 x 540 units for 1920 x 1080 pixels.
      {480, 270, {960, 540}, {1920, 1080}, {320, 240}},
      {959, 539, {960, 540}, {1920, 1080}, {639, 479}},
      {160, 30, {960, 540}, {1920, 1080}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    const POINT p = zp::game_pixel_at(c.x, c.y, c.window, c.output, doubled, game);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// A scaled window is sized in output pixels: on a HiDPI desktop it asks for fewer units.
TEST(DisplayFit, WindowSizeForAScale) {
  EXPECT_EQ(zp::window_size_for_scale({640, 480}, 2, {640, 480}, {640, 480}), (Extent{1280, 960}));
  EXPECT_EQ(zp::window_size_for_scale({640, 480}, 2, {640, 480}, {1280, 960}), (Extent{640, 480}));
  EXPECT_EQ(zp::window_size_for_scale({640, 480}, 3, {}, {}), (Extent{1920, 1440}));
  EXPECT_EQ(zp::window_size_for_scale({1, 1}, 1, {100, 100}, {300, 300}), (Extent{1, 1}));
}

TEST(WindowConfig, RefusesValuesOutOfRange) {
  zp_reset();
  ZpWindowConfig defaults;
  zp_get_window_config(&defaults);
  EXPECT_EQ(defaults.scaling, ZP_SCALE_AUTO);
  EXPECT_EQ(defaults.window_scale, 1);
  EXPECT_FALSE(defaults.vsync);
  EXPECT_EQ(defaults.renderer, ZP_RENDERER_AUTO);
  EXPECT_FALSE(zp_set_window_config(nullptr));
  const auto refused = [&](auto change) {
    ZpWindowConfig config = defaults;
    change(config);
    return !zp_set_window_config(&config);
  };
  EXPECT_TRUE(refused([](ZpWindowConfig& c) { c.window_scale = 0; }));
  EXPECT_TRUE(refused([](ZpWindowConfig& c) { c.window_scale = 17; }));
  // A C caller may store any int in the enumeration fields.
  const auto store = [](auto& field, int value) { std::memcpy(&field, &value, sizeof value); };
  EXPECT_TRUE(refused([&](ZpWindowConfig& c) { store(c.scaling, 3); }));
  EXPECT_TRUE(refused([&](ZpWindowConfig& c) { store(c.renderer, -1); }));
  ZpWindowConfig chosen = defaults;
  chosen.window_scale = 16;
  chosen.scaling = ZP_SCALE_ASPECT;
  ASSERT_TRUE(zp_set_window_config(&chosen));
  ZpWindowConfig now;
  zp_get_window_config(&now);
  EXPECT_EQ(now.window_scale, 16);
  EXPECT_EQ(now.scaling, ZP_SCALE_ASPECT);
  zp_reset();
  zp_get_window_config(&now);
  EXPECT_EQ(now.window_scale, 1);
}

}  // namespace
