// Effects: a lantern loaded from a GIF file, given soft edges from its GIF mask file, drawn
// over a striped background with the translucent blit (its opacity breathing over the
// frames) and with the three lighting blends: crystal, black-scale and multiply. One copy
// hangs over the right border and one is limited to a rectangle of the picture (the _rc forms).
#include <cmath>
#include <cstdio>
#include <string>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

tag_vek_Picture* g_lantern = nullptr;

std::string asset(const char* name) { return std::string(ZORUVU_SHOWCASE_ASSETS) + "/" + name; }

bool start() {
  g_lantern = vek_LoadGif(asset("lantern.gif").c_str(), 0);
  if (!g_lantern || !g_lantern->Surface) {
    std::printf("scene effects: could not load %s\n", asset("lantern.gif").c_str());
    vek_FreePicture(&g_lantern);
    return false;
  }
  std::string mask = asset("lantern_mask.gif");
  if (!g_lantern->EdgingAlpha(mask.data())) std::printf("scene effects: no edges from %s\n", mask.c_str());
  return true;
}

void finish() { vek_FreePicture(&g_lantern); }

void background(const Frame& frame) {
  const int stripe = 32;
  for (int x = 0; x < frame.width; x += stripe) {
    const bool light = (x / stripe + frame.index / 8) % 2 == 0;
    fill_rect(frame.back, {x, 0, x + stripe, frame.height}, light ? 70 : 30, light ? 110 : 60,
              light ? 170 : 120);
  }
  fill_rect(frame.back, {0, frame.height / 2, frame.width, frame.height / 2 + 40}, 235, 235, 220);
}

void draw_at(int x, int y, void (*blit)()) {
  DescSurface = BackSurface;
  Picture = g_lantern;
  DX = x;
  DY = y;
  blit();
}

void draw(const Frame& frame) {
  background(frame);
  const double t = frame.count > 1 ? static_cast<double>(frame.index) / (frame.count - 1) : 0;
  const int row = frame.height / 2 - 28;
  const int step = frame.width / 5;
  // Destination weight in 256ths: from nearly opaque to nearly invisible and back.
  Param1 = static_cast<INT_PTR>(128 + 110 * std::sin(t * 6.2831853));
  draw_at(step / 2 - 48, row, vek_Transparent);
  draw_at(step + step / 2 - 48, row, vek_Crystal);
  draw_at(2 * step + step / 2 - 48, row, vek_BlackScale);
  draw_at(3 * step + step / 2 - 48, row, vek_Multiply);
  draw_at(frame.width - 40, row - 120, vek_Crystal);  // over the right border
  // The lower half of the lantern only, through a rectangle of the picture.
  RECT lower = {0, 48, 96, 96};
  Param3 = reinterpret_cast<INT_PTR>(&lower);
  draw_at(4 * step + step / 2 - 48, row + 48, vek_Transparent_rc);
}

}  // namespace

Scene effects_scene() {
  return {"effects",
          "a GIF lantern with mask-file edges: translucent, crystal, black-scale and multiply",
          start, draw, finish};
}

}  // namespace showcase
