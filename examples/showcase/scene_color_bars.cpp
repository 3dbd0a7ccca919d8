// Colour bars that scroll sideways, with a white block bouncing over them: every frame is
// made of DirectDraw colour fills on BackSurface.
#include <cstdint>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

struct Rgb {
  uint8_t r, g, b;
};

constexpr Rgb kBars[] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                         {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {16, 16, 16}};
constexpr int kBarCount = sizeof(kBars) / sizeof(kBars[0]);

// Position of a block bouncing between 0 and `range` over the frames.
int bounce(int index, int speed, int range) {
  if (range <= 0) return 0;
  const int travel = (index * speed) % (2 * range);
  return travel < range ? travel : 2 * range - travel;
}

void draw(const Frame& frame) {
  const int bar_width = frame.width / kBarCount + 1;
  const int scroll = frame.index * 4 % bar_width;
  for (int i = -1; i < kBarCount; ++i) {
    const Rgb& colour = kBars[(i + kBarCount) % kBarCount];
    const int left = i * bar_width + scroll;
    RECT bar = {left < 0 ? 0 : left, 0, left + bar_width, frame.height};
    if (bar.right > frame.width) bar.right = frame.width;
    if (bar.left < bar.right) fill_rect(frame.back, bar, colour.r, colour.g, colour.b);
  }
  const int size = frame.height / 6;
  const int x = bounce(frame.index, 9, frame.width - size);
  const int y = bounce(frame.index, 5, frame.height - size);
  fill_rect(frame.back, {x, y, x + size, y + size}, 255, 255, 255);
  fill_rect(frame.back, {x + 4, y + 4, x + size - 4, y + size - 4}, 0, 0, 0);
}

}  // namespace

Scene color_bars_scene() {
  return {"bars", "scrolling colour bars and a bouncing block (colour fills)", nullptr, draw,
          nullptr};
}

}  // namespace showcase
