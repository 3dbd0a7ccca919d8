/*
 * Works out where a game's picture lands in an output and takes pointer positions back through the
 * same rectangle. fit_display chooses between a whole multiple and an aspect-keeping fit, and
 * game_pixel_at undoes the result by way of source_pixel_at. Products are taken in 64 bits, so
 * that large sizes do not overflow before the division.
 */
#include "window/display_fit.h"

#include <algorithm>
#include <cstdint>

namespace zp {
namespace {

int64_t scaled(int64_t value, int64_t numerator, int64_t denominator) {
  return denominator > 0 ? value * numerator / denominator : 0;
}

}  // namespace

int whole_scale_that_fits(Extent game, Extent output) {
  if (game.empty() || output.empty()) return 0;
  return std::min(output.width / game.width, output.height / game.height);
}

Viewport fit_display(Extent game, Extent output, ZpScaling rule) {
  if (game.empty() || output.empty()) return {};
  const int whole = whole_scale_that_fits(game, output);
  // The smallest multiple the rule accepts, 0 for a rule that takes none. A 640x480 game in
  // 1000x800 fits once: ZP_SCALE_INTEGER shows it at 640x480, while ZP_SCALE_AUTO falls through to
  // the aspect fit and gets 1000x750.
  const int least_whole = rule == ZP_SCALE_INTEGER ? 1 : rule == ZP_SCALE_AUTO ? 2 : 0;
  int64_t width, height;
  if (least_whole > 0 && whole >= least_whole) {
    width = int64_t{game.width} * whole;
    height = int64_t{game.height} * whole;
  } else if (int64_t{output.width} * game.height <= int64_t{output.height} * game.width) {
    width = output.width;  // the width is the tighter axis
    // An extreme aspect can round down to 0; one pixel is kept so that the viewport does not
    // become empty.
    height = std::max<int64_t>(1, scaled(output.width, game.height, game.width));
  } else {
    height = output.height;
    width = std::max<int64_t>(1, scaled(output.height, game.width, game.height));
  }
  return {static_cast<int>((output.width - width) / 2),
          static_cast<int>((output.height - height) / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

int source_pixel_at(int offset, int shown, int source) {
  if (shown <= 0 || source <= 0) return 0;
  if (offset < 0) return 0;
  if (offset >= shown) return source - 1;
  // Doubling both sides keeps the half pixel in integers. With 2 source pixels shown on 4, offset
  // 1 gives 3 * 2 / 8 = 0 and offset 2 gives 5 * 2 / 8 = 1.
  return static_cast<int>((int64_t{offset} * 2 + 1) * source / (int64_t{shown} * 2));
}

POINT game_pixel_at(int x, int y, Extent window, Extent output, const Viewport& viewport,
                    Extent game) {
  // Window units to output pixels first (the same on a desktop without HiDPI scaling).
  const int64_t px = window.width > 0 ? scaled(x, output.width, window.width) : x;
  const int64_t py = window.height > 0 ? scaled(y, output.height, window.height) : y;
  const auto offset = [](int64_t p, int start) {
    // Positions before the viewport collapse to -1, which source_pixel_at turns into pixel 0; the
    // upper bound keeps the cast to int in range.
    return static_cast<int>(std::clamp<int64_t>(p - start, -1, INT32_MAX));
  };
  return POINT{source_pixel_at(offset(px, viewport.x), viewport.width, game.width),
               source_pixel_at(offset(py, viewport.y), viewport.height, game.height)};
}

Extent window_size_for_scale(Extent game, int scale, Extent window, Extent output) {
  const int64_t width = int64_t{game.width} * scale;
  const int64_t height = int64_t{game.height} * scale;
  // Units per pixel as the window has them now; without a measure, one unit is one pixel.
  const bool measured = !window.empty() && !output.empty();
  const int64_t units_w = measured ? scaled(width, window.width, output.width) : width;
  const int64_t units_h = measured ? scaled(height, window.height, output.height) : height;
  return {static_cast<int>(std::clamp<int64_t>(units_w, 1, INT32_MAX)),
          static_cast<int>(std::clamp<int64_t>(units_h, 1, INT32_MAX))};
}

}  // namespace zp
