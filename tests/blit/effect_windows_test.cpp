// The rectangle forms of the effect blits with a window that reaches past the picture,
// through the public calls: what they draw is what the whole-picture form draws of the
// part of the picture inside the window, and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "support/edge_tables.h"
#include "support/surface_fixture.h"
#include "zoruvu/effects.h"

namespace zoruvu_test {
namespace {

constexpr int kWidth = 10, kHeight = 6;  // the picture
constexpr int kDestWidth = 24, kDestHeight = 16;
constexpr int kX = 3, kY = 2;            // where the window's corner is placed

// Key pixels (0) on a diagonal pattern, opaque pixels that differ in every channel.
uint32_t picture_pixel(const Format& f, int x, int y) {
  return (x * 3 + y) % 5 == 0 ? 0u : (pattern_pixel(x, y) | 0x010101u) & f.rgb_mask();
}
uint32_t background(int x, int y) { return pattern_pixel(y, x) ^ 0x5A5A5Au; }

struct Blit {
  const char* name;
  void (*window_form)();
  void (*whole_form)();
};

const Blit kBlits[] = {
    {"Transparent", vek_Transparent_rc, vek_Transparent},
    {"Crystal", vek_Crystal_rc, vek_Crystal},
    {"BlackScale", vek_BlackScale_rc, vek_BlackScale},
    {"Multiply", vek_Multiply_rc, vek_Multiply},
};

class EffectWindows : public SurfaceTest {
 protected:
  // A keyed picture with edge points on three of its key pixels, one at the right edge of
  // the window "past the left".
  tag_vek_Picture* picture(const Format& f) {
    tag_vek_Picture* p = make_picture(kWidth, kHeight, f,
                                      [&](int x, int y) { return picture_pixel(f, x, y); }, 0);
    give_edges(p, {{0, 0, 128, 0x10, 0x10, 0x10}, {3, 1, 96, 0x08, 0x18, 0x08}, {8, 1, 64, 0x20, 0x20, 0x20}},
               f.bits == 16);
    return p;
  }
  IDirectDrawSurface* destination(const Format& f) {
    return make_surface(kDestWidth, kDestHeight, f,
                        [&](int x, int y) { return background(x, y) & f.rgb_mask(); });
  }
  static void draw(void (*blit)(), IDirectDrawSurface* d, tag_vek_Picture* p, int x, int y,
                   const RECT* window) {
    DescSurface = d;
    Picture = p;
    DX = x;
    DY = y;
    Param1 = 100;  // the translucent blit's destination weight
    Param3 = reinterpret_cast<INT_PTR>(window);
    blit();
  }
};

TEST_F(EffectWindows, WindowsReachingPastThePictureDrawOnlyWhatTheyCover) {
  const struct {
    const char* name;
    RECT window;
  } windows[] = {
      {"past every side", {-4, -3, kWidth + 4, kHeight + 3}},
      {"past the right and bottom", {6, 2, kWidth + 10, kHeight + 6}},
      {"past the left", {-5, 0, 3, kHeight}},
      {"past the top", {0, -7, kWidth, 2}},
      {"wholly to the right", {kWidth + 2, 0, kWidth + 8, kHeight}},
  };
  for (const Format& f : {kRgb565, kRgb888, kXrgb8888}) {
    for (const Blit& blit : kBlits) {
      for (const auto& w : windows) {
        SCOPED_TRACE(std::string(f.name) + " " + blit.name + " window " + w.name);
        IDirectDrawSurface* by_window = destination(f);
        IDirectDrawSurface* whole = destination(f);
        draw(blit.window_form, by_window, picture(f), kX, kY, &w.window);
        // The whole picture where the window puts it: picture point (px, py) lands on
        // (px - left + kX, py - top + kY).
        draw(blit.whole_form, whole, picture(f), kX - w.window.left, kY - w.window.top, nullptr);
        const std::vector<uint32_t> drawn = all_pixels(by_window);
        const std::vector<uint32_t> reference = all_pixels(whole);
        int blended = 0;  // covered pixels the blit changed
        for (int y = 0; y < kDestHeight; ++y) {
          for (int x = 0; x < kDestWidth; ++x) {
            const int px = x - kX + w.window.left, py = y - kY + w.window.top;
            const bool covered = px >= w.window.left && px < w.window.right && py >= w.window.top &&
                                 py < w.window.bottom && px >= 0 && px < kWidth && py >= 0 &&
                                 py < kHeight;
            const size_t i = static_cast<size_t>(y) * kDestWidth + x;
            const uint32_t untouched = background(x, y) & f.rgb_mask();
            const uint32_t expected = covered ? reference[i] : untouched;
            ASSERT_EQ(drawn[i], expected) << "at " << x << "," << y;
            blended += covered && drawn[i] != untouched;
          }
        }
        if (w.window.left < kWidth) EXPECT_GT(blended, 0) << "the window shows part of the picture";
      }
    }
  }
}

}  // namespace
}  // namespace zoruvu_test
