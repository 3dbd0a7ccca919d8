// Animation: five characters walk over a background through the dirty-rectangle cycle of
// kavAnimateEx at a fixed tick. Each frame only the update area the animations report is
// repainted from the background and presented; the scene prints how many pixels that was.
// A walking step is an entry event that counts footsteps. A character under the pointer
// (its picture's region, through PtInAnimate) lights up: it switches to lit frames that
// carry a glowing halo layer. Headless, a pointer held still in the first lane stands in
// for the real one.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

constexpr int kTick = 16;  // animation time per frame, whatever the pace
constexpr int kStepDuration = 120;
constexpr int kWalkFrames = 4;  // frames 1..4 walk, 5..8 the same lit
constexpr int kBodyWidth = 32, kBodyHeight = 48;
constexpr int kHaloWidth = 48, kHaloHeight = 62;
constexpr RECT kEmptyArea{0x7FFFFFFF, 0x7FFFFFFF, -0x7FFFFFFF - 1, -0x7FFFFFFF - 1};

struct Rgb {
  double r, g, b;
};

// What a painter gives for one pixel: a colour, or nothing (the key colour).
struct Paint {
  bool covered;
  Rgb colour;
};

struct Character {
  kavAnimateEx* animation = nullptr;
  std::vector<tag_vek_Picture*> bodies;  // one per walking frame
  int speed = 0;                         // pixels per tick, negative to the left
  int footsteps = 0;
  bool lit = false;
};

struct Walk {
  Rgb shirt;
  int lane_y;
  int speed;
  int start_x;  // from the screen's centre
};

// The first walker reaches the headless pointer (centre of the first lane) as the
// default 45 frames end.
const Walk kWalks[] = {
    {{200, 60, 50}, 150, 2, -104},
    {{60, 120, 210}, 215, -1, 120},
    {{230, 190, 40}, 280, 3, -300},
    {{70, 170, 90}, 345, -2, 200},
    {{170, 80, 200}, 405, 1, -20},
};

IDirectDrawSurface* g_background = nullptr;
tag_vek_Picture* g_shadow = nullptr;
tag_vek_Picture* g_halo = nullptr;
std::vector<Character> g_characters;
RECT g_presented_area{};        // what this frame repainted, in screen coordinates
bool g_repaint_all = true;      // the first frame, and after the display was lost
std::vector<long> g_repainted;  // pixels per frame
int g_lit_frames = 0;
bool g_pointer_seen = false;

uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

void store(uint8_t* at, uint32_t bytes, uint32_t pixel) {
  for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(pixel >> (8 * i));
}

// Paints a picture in the display's format; pixels the painter leaves out get the colour
// of the top-left pixel, which becomes the colour key.
template <class Painter>
tag_vek_Picture* painted_picture(int width, int height, Rgb key, Painter paint) {
  IDirectDrawSurface* surface = nullptr;
  if (vek_CreateSurface(&surface, width, height, DDSCAPS_SYSTEMMEMORY) != DD_OK) return nullptr;
  auto* picture = new tag_vek_Picture();
  picture->Surface = surface;
  picture->Rect = RECT{0, 0, width, height};
  const PixelLayout layout = pixel_layout(surface);
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
    const uint32_t bytes = layout.bits / 8;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const Paint p = paint(x, y);
        const Rgb c = p.covered ? p.colour : key;
        store(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes,
              pixel_from_rgb(layout, channel(c.r), channel(c.g), channel(c.b)));
      }
    surface->Unlock(desc.lpSurface);
  }
  picture->SetColorkey(0, 0);
  return picture;
}

bool inside_ellipse(double x, double y, double cx, double cy, double rx, double ry) {
  return std::pow((x - cx) / rx, 2) + std::pow((y - cy) / ry, 2) <= 1.0;
}

// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
double to_segment(double x, double y, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A walker facing right (or left, mirrored) at one of four phases of its step.
Paint walker(int px, int py, int phase, bool to_the_left, Rgb shirt) {
  const double x = to_the_left ? kBodyWidth - 1 - px : px, y = py;
  const double swing[kWalkFrames] = {-7, -2, 7, 2};
  const double s = swing[phase];
  const Rgb skin{240, 200, 160}, trousers{50, 50, 90}, shoes{30, 25, 20};
  if (inside_ellipse(x, y, 16, 8, 6.5, 7)) {
    const bool eye = std::hypot(x - 19.5, y - 7) < 1.3;
    return {true, eye ? Rgb{20, 20, 30} : skin};
  }
  if (to_segment(x, y, 16, 20, 16 + s * 0.8, 30) < 2.2) return {true, skin};  // arm
  if (inside_ellipse(x, y, 16, 23, 6, 9)) return {true, shirt};
  for (double leg : {s, -s}) {
    if (to_segment(x, y, 16, 31, 16 + leg, 44) < 2.6) return {true, trousers};
    if (inside_ellipse(x, y, 17.5 + leg, 45.5, 3.5, 2)) return {true, shoes};
  }
  return {false, {}};
}

Paint shadow(int x, int y) { return {inside_ellipse(x, y, 15.5, 3.5, 14, 3.5), {10, 10, 20}}; }

// A ring of light around a walker; drawn with the crystal blend, so black shows nothing
// and the ring's brightness is its opacity.
Paint halo(int x, int y) {
  const double d = std::sqrt(std::pow((x - 23.5) / 22.0, 2) + std::pow((y - 30.5) / 29.0, 2));
  const double glow = std::clamp(1.0 - std::abs(d - 0.85) * 7.0, 0.0, 1.0);
  if (glow <= 0.0) return {false, {}};
  return {true, {255 * glow, 230 * glow, 90 * glow}};
}

void paint_background(const Frame& frame) {
  const int bands = 16;
  for (int i = 0; i < bands; ++i) {
    const double t = static_cast<double>(i) / (bands - 1);
    const RECT band{0, frame.height * i / bands / 3, frame.width,
                    frame.height * (i + 1) / bands / 3};
    fill_rect(g_background, band, channel(90 + 120 * t), channel(150 + 70 * t),
              channel(230 - 20 * t));
  }
  fill_rect(g_background, {0, frame.height / 3, frame.width, frame.height}, 120, 150, 90);
  for (int y = frame.height / 3; y < frame.height; y += 24)
    for (int x = ((y / 24) % 2) * 24; x < frame.width; x += 48)
      fill_rect(g_background, {x, y, x + 24, y + 24}, 135, 165, 100);
}

Character* character_of(kavAnimateEx* animation) {
  for (Character& c : g_characters)
    if (c.animation == animation) return &c;
  return nullptr;
}

// Entry event of the frames where a foot comes down.
void VEK_CALLBACK footstep(kavAnimateEx* animation) {
  if (Character* c = character_of(animation)) ++c->footsteps;
}

// Frames 1..4 walk; frames 5..8 are the same steps with the halo as a third layer. Layer 0
// is the body (keyed, the one hit tests read), layer 1 the translucent shadow.
bool build_character(Character& c, const Walk& walk, int width) {
  for (int phase = 0; phase < kWalkFrames; ++phase) {
    tag_vek_Picture* body = painted_picture(
        kBodyWidth, kBodyHeight, {255, 0, 255},
        [&](int x, int y) { return walker(x, y, phase, walk.speed < 0, walk.shirt); });
    if (!body) return false;
    DescSurface = body->Surface;
    body->Region = vek_GetPictureRegion_F();
    c.bodies.push_back(body);
  }
  c.speed = walk.speed;
  c.animation = new kavAnimateEx(BackSurface);
  for (int lit = 0; lit < 2; ++lit)
    for (int phase = 0; phase < kWalkFrames; ++phase) {
      c.animation->AddFrame(c.bodies[phase], 0, 0, kStepDuration, 0, 1, nullptr, lit ? 3 : 2);
      c.animation->SetFramePicture(g_shadow, 0, kBodyHeight - 4, 0, 1, 150, nullptr, 1);
      if (lit) c.animation->SetFramePicture(g_halo, -8, -8, 0, 2, 0, nullptr, 2);
    }
  for (DWORD number : {1u, 3u, 5u, 7u}) c.animation->SetFrameInEvent(number, footstep);
  c.animation->SetLoopFrame(1, kWalkFrames);
  c.animation->SetPos(width / 2 + walk.start_x, walk.lane_y);
  return true;
}

void finish();

bool start() {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (BackSurface->GetSurfaceDesc(&desc) != DD_OK) return false;
  const int width = static_cast<int>(desc.dwWidth), height = static_cast<int>(desc.dwHeight);
  if (vek_CreateSurface(&g_background, width, height, DDSCAPS_SYSTEMMEMORY) != DD_OK) return false;
  paint_background({g_background, width, height, 0, 0});
  g_shadow = painted_picture(32, 8, {255, 0, 255}, shadow);
  g_halo = painted_picture(kHaloWidth, kHaloHeight, {0, 0, 0}, halo);
  g_characters.resize(std::size(kWalks));
  bool built = g_shadow && g_halo;
  for (size_t i = 0; built && i < g_characters.size(); ++i)
    built = build_character(g_characters[i], kWalks[i], width);
  if (!built) {
    finish();
    return false;
  }
  g_repaint_all = true;
  g_repainted.clear();
  g_lit_frames = 0;
  g_pointer_seen = false;
  return true;
}

void print_summary() {
  if (g_repainted.empty()) return;
  long total = 0;
  std::string list;
  for (long pixels : g_repainted) {
    total += pixels;
    list += " " + std::to_string(pixels);
  }
  std::printf("scene animation: pixels repainted per frame:%s\n", list.c_str());
  std::printf(
      "scene animation: %.0f pixels per frame on average; a character lit up in %d frame(s);"
      " footsteps",
      static_cast<double>(total) / static_cast<double>(g_repainted.size()), g_lit_frames);
  for (const Character& c : g_characters) std::printf(" %d", c.footsteps);
  std::printf("\n");
}

void finish() {
  print_summary();
  for (Character& c : g_characters) {
    delete c.animation;
    for (tag_vek_Picture*& body : c.bodies) vek_FreePicture(&body);
  }
  g_characters.clear();
  vek_FreePicture(&g_shadow);
  vek_FreePicture(&g_halo);
  if (g_background) g_background->Release();
  g_background = nullptr;
  g_repainted.clear();
}

// The pointer in the back surface's coordinates. Until the pointer has moved (headless, or
// before the first mouse move), a pointer held at the centre of the first lane.
POINT pointer(const Frame& frame) {
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  if (cursor.x != 0 || cursor.y != 0) g_pointer_seen = true;
  if (!g_pointer_seen) return POINT{frame.width / 2, kWalks[0].lane_y + 20};
  const LONG shown_width = std::max<LONG>(1, Display.right - Display.left);
  const LONG shown_height = std::max<LONG>(1, Display.bottom - Display.top);
  return POINT{(cursor.x - Display.left) * frame.width / shown_width,
               (cursor.y - Display.top) * frame.height / shown_height};
}

// Switches between the walking and the lit loop on the same step.
void light(Character& c, bool lit) {
  if (c.lit == lit) return;
  c.lit = lit;
  kavAnimateEx& a = *c.animation;
  const DWORD step = (a.FrameNumber - 1) % kWalkFrames;
  const DWORD first = lit ? kWalkFrames + 1 : 1;
  a.SetLoopFrame(first, first + kWalkFrames - 1);
  a.SetFrame(first + step);
}

// One tick: time, walking (around the screen's sides) and the pointer's hit test.
void update(const Frame& frame) {
  const POINT p = pointer(frame);
  bool any_lit = false;
  for (Character& c : g_characters) {
    kavAnimateEx& a = *c.animation;
    a.TimeCount(kTick, nullptr);
    // Once the place last drawn is wholly off one side, the walker comes back in on the
    // other; SetPos forgets that place, which needs no repaint.
    const bool drawn = a.DrawnRect.left < a.DrawnRect.right;
    if (drawn && c.speed > 0 && a.DrawnRect.left >= frame.width) {
      a.SetPos(-kHaloWidth, a.PosY);
    } else if (drawn && c.speed < 0 && a.DrawnRect.right <= 0) {
      a.SetPos(frame.width + kHaloWidth, a.PosY);
    } else {
      a.MovePos(a.PosX + c.speed, a.PosY);
    }
    light(c, a.PtInAnimate(POINT{p.x - a.PosX, p.y - a.PosY}) != 0);
    any_lit = any_lit || c.lit;
  }
  if (any_lit) ++g_lit_frames;
}

RECT clipped_to(const RECT& area, const Frame& frame) {
  return RECT{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
              std::min<LONG>(area.right, frame.width), std::min<LONG>(area.bottom, frame.height)};
}

void draw(const Frame& frame) {
  update(frame);
  RECT area = kEmptyArea;
  if (g_repaint_all) area = RECT{0, 0, frame.width, frame.height};
  for (Character& c : g_characters) c.animation->SetUpdateRect(&area);
  area = clipped_to(area, frame);
  long pixels = 0;
  if (area.left < area.right && area.top < area.bottom) {
    RECT source = area;
    frame.back->BltFast(area.left, area.top, g_background, &source, DDBLTFAST_WAIT);
    pixels = static_cast<long>(area.right - area.left) * (area.bottom - area.top);
  } else {
    area = RECT{0, 0, 0, 0};
  }
  for (Character& c : g_characters) c.animation->Refresh(&area);
  g_presented_area = area;
  g_repainted.push_back(pixels);
}

// Only the repainted area goes to the screen, stretched into Display when windowed. A
// flipping chain has no stable front buffer to patch, so it presents the whole frame (the
// back surface still keeps every pixel between frames). A lost display repaints it all.
HRESULT present() {
  const bool all = g_repaint_all;
  g_repaint_all = false;
  if (vek_Flip == vek_Flip_Flip || !PrimarySurface || !BackSurface) return vek_Flip();
  RECT source = g_presented_area;
  if (source.left >= source.right || source.top >= source.bottom) return DD_OK;
  HRESULT result;
  if (vek_Flip == vek_Flip_BLT_WindowMode) {
    const LONG w = BackSurfaceRect.right - BackSurfaceRect.left;
    const LONG h = BackSurfaceRect.bottom - BackSurfaceRect.top;
    const LONG dw = Display.right - Display.left, dh = Display.bottom - Display.top;
    RECT target{Display.left + source.left * dw / w, Display.top + source.top * dh / h,
                Display.left + source.right * dw / w, Display.top + source.bottom * dh / h};
    result =
        all ? vek_Flip() : PrimarySurface->Blt(&target, BackSurface, &source, DDBLT_WAIT, nullptr);
  } else {
    result = PrimarySurface->BltFast(source.left, source.top, BackSurface, &source, DDBLTFAST_WAIT);
  }
  if (result == DDERR_SURFACELOST) {
    g_repaint_all = true;
    return vek_Flip();  // restores the surfaces
  }
  return result;
}

}  // namespace

Scene animation_scene() {
  return {"animation",
          "walkers through kavAnimateEx's dirty-rectangle cycle: only the update area is "
          "repainted and presented; the one under the pointer lights up",
          start,
          draw,
          finish,
          present};
}

}  // namespace showcase
