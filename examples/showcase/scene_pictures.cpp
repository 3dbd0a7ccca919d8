// Pictures: a landscape loaded from a JPEG file and a hot-air balloon loaded from a PNG
// file, both through vek_LoadPicture. The balloon's transparent ground is drawn over the new
// surface's black, which becomes its colour key (its top-left pixel). The landscape is
// stretched over the whole back surface; balloons of three sizes rise and sway over it,
// keyed with vek_BltFast, mirrored with vek_ReflexBlt, and hang over the borders.
#include <cmath>
#include <cstdio>
#include <string>

#include "scene.h"

namespace showcase {
namespace {

tag_vek_Picture* g_landscape = nullptr;
tag_vek_Picture* g_balloon = nullptr;

std::string asset(const char* name) { return std::string(ZORUVU_SHOWCASE_ASSETS) + "/" + name; }

tag_vek_Picture* load(const char* name) {
  tag_vek_Picture* picture = vek_LoadPicture(asset(name).c_str(), DDSCAPS_SYSTEMMEMORY);
  if (picture && !picture->Surface) vek_FreePicture(&picture);
  if (!picture) std::printf("scene pictures: could not load %s\n", asset(name).c_str());
  return picture;
}

void finish() {
  vek_FreePicture(&g_landscape);
  vek_FreePicture(&g_balloon);
}

bool start() {
  g_landscape = load("dusk.jpg");
  g_balloon = load("balloon.png");
  if (g_landscape && g_balloon) return true;
  finish();
  return false;
}

void blit(int x, int y, void (*operation)()) {
  DescSurface = BackSurface;
  Picture = g_balloon;
  DX = x;
  DY = y;
  Param1 = 1;  // keyed
  operation();
}

void draw(const Frame& frame) {
  RECT whole{0, 0, frame.width, frame.height};
  frame.back->Blt(&whole, g_landscape->Surface, nullptr, DDBLT_WAIT, nullptr);
  const double t = frame.count > 1 ? static_cast<double>(frame.index) / (frame.count - 1) : 0;
  const int w = frame.width, h = frame.height;
  struct Flight {
    double x, start_y, speed, sway;
    bool mirrored;
  } flights[] = {
      {0.12, 0.55, 0.35, 14, false}, {0.34, 0.80, 0.55, 9, true},  {0.58, 0.40, 0.25, 18, false},
      {0.80, 0.95, 0.70, 11, true},  {0.97, 0.60, 0.45, 7, false}, {0.47, 1.05, 0.90, 20, true},
  };
  for (const Flight& f : flights) {
    const int x = static_cast<int>(f.x * w + f.sway * std::sin(t * 6.2831853 * 2 + f.x * 9)) - 24;
    const int y = static_cast<int>((f.start_y - f.speed * t) * h) - 32;
    blit(x, y, f.mirrored ? vek_ReflexBlt : vek_BltFast);
  }
  blit(-20, h / 5, vek_BltFast);  // over the left border
}

}  // namespace

Scene pictures_scene() {
  return {"pictures",
          "a JPEG landscape and a PNG balloon loaded with vek_LoadPicture, keyed on the drawn top-left",
          start, draw, finish};
}

}  // namespace showcase
