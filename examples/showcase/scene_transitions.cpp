// Transitions: two pictures take turns on a stage surface through each screen transition —
// the reticulate, the star rings, the star grid and a fade to black and back with
// vek_Approach — while a balloon loaded from a PNG through vek_LoadPicture turns about a
// pivot below its basket with vek_RotateAnyAngle, keyed, over the stage. The second picture
// is a landscape loaded from a JPEG; the first is painted in stripes.
#include <cstdio>
#include <string>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

tag_vek_Picture* g_landscape = nullptr;
tag_vek_Picture* g_balloon = nullptr;
IDirectDrawSurface* g_stripes = nullptr;  // the first picture, at the back surface's size
IDirectDrawSurface* g_scenery = nullptr;  // the landscape stretched to the same size
IDirectDrawSurface* g_stage = nullptr;    // what the transitions draw on
IDirectDrawClipper* g_clipper = nullptr;  // the clipper the star fills fill with stars

constexpr int kPhases = 4;

std::string asset(const char* name) { return std::string(ZORUVU_SHOWCASE_ASSETS) + "/" + name; }

IDirectDrawSurface* back_sized_surface() {
  DDSURFACEDESC back{};
  back.dwSize = sizeof back;
  BackSurface->GetSurfaceDesc(&back);
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = back.dwWidth;
  d.dwHeight = back.dwHeight;
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* s = nullptr;
  return DxDraw->CreateSurface(&d, &s, nullptr) == DD_OK ? s : nullptr;
}

void release(IDirectDrawSurface*& s) {
  if (s) s->Release();
  s = nullptr;
}

void finish() {
  vek_FreePicture(&g_landscape);
  vek_FreePicture(&g_balloon);
  release(g_stripes);
  release(g_scenery);
  release(g_stage);
  if (g_clipper) g_clipper->Release();
  g_clipper = nullptr;
}

void paint_stripes(IDirectDrawSurface* s) {
  DDSURFACEDESC d{};
  d.dwSize = sizeof d;
  s->GetSurfaceDesc(&d);
  const int w = static_cast<int>(d.dwWidth), h = static_cast<int>(d.dwHeight);
  for (int y = 0; y < h; y += 24) {
    for (int x = 0; x < w; x += 24) {
      const bool dark = ((x + y) / 24) % 2 == 0;
      const RECT tile{x, y, x + 24 < w ? x + 24 : w, y + 24 < h ? y + 24 : h};
      fill_rect(s, tile, dark ? 40 : 200, dark ? 60 : 90, dark ? 110 : 60);
    }
  }
}

bool start() {
  g_landscape = vek_LoadPicture(asset("dusk.jpg").c_str(), DDSCAPS_SYSTEMMEMORY);
  g_balloon = vek_LoadPicture(asset("balloon.png").c_str(), DDSCAPS_SYSTEMMEMORY);
  g_stripes = back_sized_surface();
  g_scenery = back_sized_surface();
  g_stage = back_sized_surface();
  if (!g_landscape || !g_landscape->Surface || !g_balloon || !g_balloon->Surface || !g_stripes ||
      !g_scenery || !g_stage || DxDraw->CreateClipper(0, &g_clipper, nullptr) != DD_OK) {
    std::printf("scene transitions: could not load the pictures or make the surfaces\n");
    finish();
    return false;
  }
  paint_stripes(g_stripes);
  g_scenery->Blt(nullptr, g_landscape->Surface, nullptr, DDBLT_WAIT, nullptr);
  return true;
}

// Frame `index` of `count` in the current phase: which picture leaves and which arrives
// alternates from phase to phase.
void transition_step(int phase, int index, int count, const RECT& all) {
  IDirectDrawSurface* from = phase % 2 == 0 ? g_stripes : g_scenery;
  IDirectDrawSurface* to = phase % 2 == 0 ? g_scenery : g_stripes;
  if (index == 0) g_stage->Blt(nullptr, from, nullptr, DDBLT_WAIT, nullptr);
  const DWORD steps = static_cast<DWORD>(count > 1 ? count - 1 : 1);
  const DWORD step = static_cast<DWORD>(index);
  switch (phase) {
    case 0:
      vek_ShowReticulate(g_stage, 0, 0, to, &all, 16, 12, steps, step, FALSE);
      break;
    case 1:
      vek_ShowStarFill(g_stage, &all, g_clipper, 6, 10, 120, 36, 36, to, &all, steps, steps,
                       step);
      break;
    case 2:
      vek_ShowStarFill2(g_stage, &all, g_clipper, 10, 8, 40, 40, to, &all, steps / 2 + 1,
                        steps, step);
      break;
    default: {
      // Down to black from the first picture, then up from black to the second.
      const DWORD half = steps / 2 + 1;
      if (step < half) {
        vek_Approach(g_stage, from, 0x000000, 256 * step / half);
      } else {
        vek_Approach(g_stage, to, 0x000000, 256 - 256 * (step - half) / (steps - half + 1));
      }
    }
  }
}

void draw(const Frame& frame) {
  const RECT all{0, 0, frame.width, frame.height};
  const int per_phase = frame.count / kPhases > 0 ? frame.count / kPhases : 1;
  const int phase = frame.index / per_phase < kPhases ? frame.index / per_phase : kPhases - 1;
  const int index = frame.index - phase * per_phase;
  const int count = phase == kPhases - 1 ? frame.count - phase * per_phase : per_phase;
  transition_step(phase, index, count, all);
  frame.back->BltFast(0, 0, g_stage, nullptr, DDBLTFAST_WAIT);

  // The balloon turns about a point below its basket, swinging like a pendulum.
  const int w = g_balloon->Rect.right, h = g_balloon->Rect.bottom;
  const int swing = frame.index % 60 < 30 ? frame.index % 60 : 60 - frame.index % 60;
  DescSurface = frame.back;
  Picture = g_balloon;
  Param1 = w / 2;
  Param2 = h;
  Param3 = 1;
  Param4 = static_cast<INT_PTR>((360 + 2 * swing - 30) % 360);
  DX = frame.width / 2 - w / 2;
  DY = frame.height / 2 - h / 2;
  vek_RotateAnyAngle();
  // A second one, turning all the way round about its own centre, hanging over the border.
  Param1 = w / 2;
  Param2 = h / 2;
  Param4 = static_cast<INT_PTR>((frame.index * 12) % 360);
  DX = frame.width - w / 2;
  DY = frame.height / 8;
  vek_RotateAnyAngle();
}

}  // namespace

Scene transitions_scene() {
  return {"transitions",
          "reticulate, star rings, star grid and a fade between two pictures; a PNG balloon "
          "turning about a pivot",
          start, draw, finish};
}

}  // namespace showcase
