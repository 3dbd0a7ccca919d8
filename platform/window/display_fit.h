// Where a game's display goes in a window or on the screen, and the way back from a pointer
// position to the game's pixel. Pure arithmetic, shared by presentation and input so that
// the pixel under the pointer is the one the game gets.
#pragma once

#include "zoruvu_platform/control.h"
#include "zoruvu_platform/wintypes.h"

namespace zp {

struct Extent {
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const Extent&) const = default;
};

// A rectangle of output pixels: the scaled display; the rest of the output is border.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Viewport&) const = default;
};

// The whole multiple of `game` that fits in `output` (0 when not even one does).
int whole_scale_that_fits(Extent game, Extent output);

// Where `game` goes in `output` by `rule`, centred (odd border pixels go right and down).
// ZP_SCALE_AUTO takes the whole multiple when it is 2 or more; ZP_SCALE_INTEGER takes it
// when it is 1 or more; otherwise the display fills the output along its tighter axis and
// the other axis keeps the aspect, rounded down. Empty for an empty game or output.
Viewport fit_display(Extent game, Extent output, ZpScaling rule);

// The source pixel that nearest sampling shows at output pixel `offset` of a `shown`-pixel
// run showing `source` pixels: the one under the output pixel's centre,
// floor((offset + 1/2) * source / shown), kept within 0 .. source - 1 so that positions on
// the borders land on the nearest edge pixel. 0 when either size is 0.
int source_pixel_at(int offset, int shown, int source);

// The game pixel under a pointer at (x, y) in window coordinates. SDL2 reports pointers in
// the window's own units, which a HiDPI desktop makes larger than output pixels: `window`
// is the window's size in those units and `output` its size in pixels.
POINT game_pixel_at(int x, int y, Extent window, Extent output, const Viewport& viewport,
                    Extent game);

// The window size, in the window's units, whose output shows `game` at `scale` output
// pixels per game pixel, given that the window now is `window` units for `output` pixels
// (a HiDPI desktop has more pixels than units). At least 1 x 1.
Extent window_size_for_scale(Extent game, int scale, Extent window, Extent output);

}  // namespace zp
