// Sprites: three pictures are painted in code, saved as bitmap files with
// vek_SurfaceToBitmap and loaded back with vek_LoadBitmap, which keys each on its top-left
// (magenta) pixel. The orb gets a hand-made soft edge. Every frame draws them keyed with
// vek_BltFast, hanging over every border, mirrored with vek_ReflexBlt and limited to a
// clip window with vek_BltFastEx; the last frame is also saved with vek_SurfaceToBitmap.
// In a real window the scene answers the user: the gliding orb moves with the arrow keys
// (GetAsyncKeyState, read every frame) or the first joystick's stick and d-pad
// (joyGetPosEx), and a star follows the pointer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

std::string g_snapshot_folder;

struct Rgb {
  double r, g, b;
};

constexpr Rgb kMagenta{255, 0, 255};  // the transparent colour, at every sprite's top left

// A sprite painter gives the colour of each pixel and how much of it is covered (0..1).
struct Coverage {
  Rgb colour;
  double cover;
};

Coverage orb(double x, double y) {
  const double cx = 31.5, cy = 31.5, radius = 29.0;
  const double d = std::hypot(x - cx, y - cy);
  const double cover = std::clamp(radius - d + 0.5, 0.0, 1.0);
  // Lit from the top left: a diffuse term and a small highlight.
  const double nx = (x - cx) / radius, ny = (y - cy) / radius;
  const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
  const double light = std::max(0.0, -0.5 * nx - 0.55 * ny + 0.67 * nz);
  const double specular = std::pow(std::max(0.0, -0.35 * nx - 0.4 * ny + 0.85 * nz), 40.0);
  Rgb c{20 + 60 * light + 235 * specular, 70 + 150 * light + 200 * specular, 140 + 115 * light + 120 * specular};
  return {c, cover};
}

// An arrow-shaped fish pointing right, so mirrored copies are easy to tell apart.
Coverage fish(double x, double y) {
  const double body = std::pow((x - 30) / 22.0, 2) + std::pow((y - 16) / 11.0, 2);
  const bool tail = x >= 0 && x < 12 && std::abs(y - 16) < (12 - x) * 0.9 + 2 && std::abs(y - 16) > (12 - x) * 0.1;
  const bool eye = std::hypot(x - 42, y - 13) < 2.2;
  if (eye) return {{15, 15, 30}, 1};
  if (body <= 1.0 || tail) {
    const double shade = 0.6 + 0.4 * (1 - std::clamp((y - 5) / 22.0, 0.0, 1.0));
    const bool stripe = static_cast<int>(x) % 9 < 3 && body <= 1.0;
    Rgb c = stripe ? Rgb{250, 250, 240} : Rgb{255 * shade, 120 * shade, 20 * shade};
    return {c, 1};
  }
  return {kMagenta, 0};
}

Coverage star(double x, double y) {
  const double cx = 19.5, cy = 20.5;
  const double angle = std::atan2(y - cy, x - cx) + 3.14159265 / 2;
  const double wave = 0.5 + 0.5 * std::cos(5 * angle);
  const double outer = 8 + 11 * wave;
  const double d = std::hypot(x - cx, y - cy);
  if (d > outer) return {kMagenta, 0};
  const double t = d / std::max(outer, 1.0);
  Rgb c = d > outer - 1.6 ? Rgb{170, 90, 0} : Rgb{255, 235 - 90 * t, 60 - 50 * t};
  return {c, 1};
}

struct SpriteDrawing {
  const char* name;
  int width, height;
  Coverage (*paint)(double x, double y);
};

const SpriteDrawing kOrb{"orb", 64, 64, orb};
const SpriteDrawing kFish{"fish", 56, 32, fish};
const SpriteDrawing kStar{"star", 40, 40, star};

tag_vek_Picture* g_orb = nullptr;
tag_vek_Picture* g_fish = nullptr;
tag_vek_Picture* g_star = nullptr;
// The orb's soft edge belongs to the scene, not to the library: it is detached from the
// picture again before the picture is freed.
std::vector<EdgePoint16> g_edges16;
std::vector<EdgePoint32> g_edges32;

uint8_t channel(double v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }

void store(uint8_t* at, uint32_t bytes, uint32_t pixel) {
  for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(pixel >> (8 * i));
}

// Paints a sprite into a new display-format surface (fully covered pixels only; partly
// covered ones are left to the soft edge), saves it and loads it back.
tag_vek_Picture* make_sprite(const SpriteDrawing& sprite, const std::string& folder) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<DWORD>(sprite.width);
  desc.dwHeight = static_cast<DWORD>(sprite.height);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* canvas = nullptr;
  if (DxDraw->CreateSurface(&desc, &canvas, nullptr) != DD_OK) return nullptr;
  const PixelLayout layout = pixel_layout(canvas);
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (canvas->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) == DD_OK) {
    const uint32_t bytes = layout.bits / 8;
    for (int y = 0; y < sprite.height; ++y)
      for (int x = 0; x < sprite.width; ++x) {
        const Coverage c = sprite.paint(x, y);
        const Rgb rgb = c.cover >= 1.0 ? c.colour : kMagenta;
        store(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, bytes,
              pixel_from_rgb(layout, channel(rgb.r), channel(rgb.g), channel(rgb.b)));
      }
    canvas->Unlock(desc.lpSurface);
  }
  const std::string path = folder + "/sprite_" + sprite.name + ".bmp";
  vek_SurfaceToBitmap(canvas, nullptr, path.c_str());
  canvas->Release();
  tag_vek_Picture* picture = vek_LoadBitmap(path.c_str(), DDSCAPS_SYSTEMMEMORY);
  if (picture && !picture->Surface) vek_FreePicture(&picture);
  return picture;
}

// One edge point for every partly covered pixel of the orb: the colour weighted by its
// coverage (as if drawn over black) and the destination's weight 256 - coverage. The
// pixels themselves already hold the key colour, so keyed copies leave them out.
template <class Point, class Channel>
void build_edges(std::vector<Point>& out, const PixelLayout& layout) {
  out.clear();
  for (int y = 0; y < kOrb.height; ++y)
    for (int x = 0; x < kOrb.width; ++x) {
      const Coverage c = orb(x, y);
      if (c.cover <= 0.0 || c.cover >= 1.0) continue;
      const int a = static_cast<int>(c.cover * 255.0);
      if (a == 0) continue;
      const uint32_t pixel = pixel_from_rgb(layout, channel(c.colour.r * a / 255.0),
                                            channel(c.colour.g * a / 255.0),
                                            channel(c.colour.b * a / 255.0));
      Point p{};
      p.X = x;
      p.Y = y;
      p.Alpha = static_cast<uint16_t>(256 - a);
      p.R = static_cast<Channel>(pixel & layout.red_mask);
      p.G = static_cast<Channel>(pixel & layout.green_mask);
      p.B = static_cast<Channel>(pixel & layout.blue_mask);
      out.push_back(p);
    }
}

void give_orb_soft_edge() {
  const PixelLayout layout = pixel_layout(g_orb->Surface);
  if (layout.bits == 16) {
    build_edges<EdgePoint16, uint16_t>(g_edges16, layout);
    g_orb->Edges = g_edges16.data();
    g_orb->EdgeCount = static_cast<uint32_t>(g_edges16.size());
  } else {
    build_edges<EdgePoint32, uint32_t>(g_edges32, layout);
    g_orb->Edges = g_edges32.data();
    g_orb->EdgeCount = static_cast<uint32_t>(g_edges32.size());
  }
}

// Where the arrow keys have moved the gliding orb so far.
POINT g_steered{0, 0};
constexpr int kSteerStep = 6;  // pixels per frame while an arrow key is held

// How far the first joystick is pushed along each axis: -1, 0 or 1, from its stick beyond
// a quarter of its travel or from its point-of-view hat (the d-pad of a game controller).
POINT joystick_push() {
  JOYINFOEX pad;
  std::memset(&pad, 0, sizeof pad);
  pad.dwSize = sizeof pad;
  pad.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNPOVCTS;
  if (joyGetPosEx(JOYSTICKID1, &pad) != JOYERR_NOERROR) return POINT{0, 0};
  constexpr DWORD kCentre = 32768, kDeadZone = 16384;
  const auto push = [](DWORD position) {
    return position + kDeadZone < kCentre ? -1 : (position > kCentre + kDeadZone ? 1 : 0);
  };
  POINT p{push(pad.dwXpos), push(pad.dwYpos)};
  if (pad.dwPOV != JOY_POVCENTERED) {
    const double angle = pad.dwPOV / 100.0 * 3.14159265 / 180.0;
    p.x += std::lround(std::sin(angle));
    p.y -= std::lround(std::cos(angle));
  }
  return p;
}

void steer() {
  const auto held = [](int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; };
  const POINT pad = joystick_push();
  if (held(VK_LEFT) || pad.x < 0) g_steered.x -= kSteerStep;
  if (held(VK_RIGHT) || pad.x > 0) g_steered.x += kSteerStep;
  if (held(VK_UP) || pad.y < 0) g_steered.y -= kSteerStep;
  if (held(VK_DOWN) || pad.y > 0) g_steered.y += kSteerStep;
}

void finish();

bool start() {
  const std::string folder = g_snapshot_folder.empty()
                                 ? std::filesystem::temp_directory_path().string()
                                 : g_snapshot_folder;
  g_steered = POINT{0, 0};
  g_orb = make_sprite(kOrb, folder);
  g_fish = make_sprite(kFish, folder);
  g_star = make_sprite(kStar, folder);
  if (!g_orb || !g_fish || !g_star) {
    finish();
    return false;
  }
  give_orb_soft_edge();
  return true;
}

void finish() {
  if (g_orb) {
    g_orb->Edges = nullptr;  // the scene's own table
    g_orb->EdgeCount = 0;
  }
  vek_FreePicture(&g_orb);
  vek_FreePicture(&g_fish);
  vek_FreePicture(&g_star);
}

void draw_background(const Frame& frame) {
  const int bands = 24;
  for (int i = 0; i < bands; ++i) {
    const RECT band{0, frame.height * i / bands, frame.width, frame.height * (i + 1) / bands};
    const double t = static_cast<double>(i) / (bands - 1);
    fill_rect(frame.back, band, channel(30 + 200 * t), channel(40 + 120 * t), channel(90 + 60 * (1 - t)));
  }
  for (int x = 0; x < frame.width; x += 40)
    fill_rect(frame.back, {x, frame.height - 24, x + 20, frame.height}, 40, 90, 40);
}

void blit(tag_vek_Picture* picture, int x, int y, void (*operation)()) {
  DescSurface = BackSurface;
  Picture = picture;
  DX = x;
  DY = y;
  Param1 = 1;  // keyed, with edges
  operation();
}

void draw(const Frame& frame) {
  draw_background(frame);
  const double t = frame.count > 1 ? static_cast<double>(frame.index) / (frame.count - 1) : 0;
  const int w = frame.width, h = frame.height;
  // Orbs with soft edges, one hanging over each border, and one free in the middle.
  blit(g_orb, -24, h / 3, vek_BltFast);
  blit(g_orb, w - 40, h / 2, vek_BltFast);
  blit(g_orb, w / 2 - 32, -30, vek_BltFast);
  blit(g_orb, w / 3, h - 36, vek_BltFast);
  steer();
  blit(g_orb, static_cast<int>(w * (0.25 + 0.4 * t)) + g_steered.x, h / 2 - 20 + g_steered.y,
       vek_BltFast);
  // Fish swimming right, and mirrored ones swimming left; two more cross the side borders,
  // the mirrored one with its soft-edged neighbour staying in place.
  for (int i = 0; i < 3; ++i) {
    const int y = 50 + i * 120;
    const int travel = static_cast<int>(160 * t);
    blit(g_fish, 40 + i * 150 + travel, y, vek_BltFast);
    blit(g_fish, w - 120 - i * 150 - travel, y + 45, vek_ReflexBlt);
  }
  blit(g_fish, w - 24, 150, vek_ReflexBlt);
  blit(g_fish, -30, 330, vek_BltFast);
  blit(g_orb, w - 30, 20, vek_ReflexBlt);
  blit(g_orb, -36, h - 120, vek_ReflexBlt);
  // Stars limited to a window in the middle of the screen.
  RECT window{w / 2 - 100, h / 2 - 70, w / 2 + 100, h / 2 + 70};
  fill_rect(BackSurface, {window.left - 2, window.top - 2, window.right + 2, window.top}, 255, 255, 255);
  fill_rect(BackSurface, {window.left - 2, window.bottom, window.right + 2, window.bottom + 2}, 255, 255, 255);
  fill_rect(BackSurface, {window.left - 2, window.top, window.left, window.bottom}, 255, 255, 255);
  fill_rect(BackSurface, {window.right, window.top, window.right + 2, window.bottom}, 255, 255, 255);
  for (int i = 0; i < 6; ++i) {
    Param2 = reinterpret_cast<INT_PTR>(&window);
    Param3 = 0;
    const double phase = t * 6.2831853 + i;
    blit(g_star, w / 2 - 20 + static_cast<int>(120 * std::cos(phase)),
         h / 2 - 20 + static_cast<int>(80 * std::sin(phase)), vek_BltFastEx);
  }
  Param2 = 0;
  // The pointer's star, centred on the pixel under the pointer.
  if (frame.pointer.seen) {
    blit(g_star, frame.pointer.at.x - kStar.width / 2, frame.pointer.at.y - kStar.height / 2,
         vek_BltFast);
  }
  if (frame.index == frame.count - 1 && !g_snapshot_folder.empty()) {
    const std::string path = g_snapshot_folder + "/sprites_back_surface.bmp";
    vek_SurfaceToBitmap(BackSurface, nullptr, path.c_str());
  }
}

}  // namespace

void set_snapshot_folder(const char* folder) { g_snapshot_folder = folder ? folder : ""; }

Scene sprites_scene() {
  return {"sprites",
          "bitmap sprites keyed, clipped at every border, mirrored and soft-edged; "
          "the back surface saved with vek_SurfaceToBitmap; in a window a star follows the "
          "pointer and the arrow keys or a joystick steer the gliding orb",
          start, draw, finish};
}

}  // namespace showcase
