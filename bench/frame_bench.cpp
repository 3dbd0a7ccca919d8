// A game's frame as a workload: on a 640 x 480 windowed display at 16 or 32 bits per pixel,
// the back surface is cleared with one colour fill, then 40 keyed sprites of 16 to 64 pixels
// (discs, about 30 % key pixels), 10 edged 64-pixel orbs (keyed copy and anti-aliased edge
// points) and 10 translucent 64-pixel sprites at 50 % are drawn, and the frame is presented
// with vek_Flip. Each iteration is one frame; the time is in ms per frame. Sprites sit at
// fixed places spread over the screen, a few hanging over the borders, so the clipping
// paths take part as they do in a game.
#include <benchmark/benchmark.h>
#include <zoruvu_platform/control.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "bench/picture_bench_setup.h"
#include "zoruvu/blit.h"
#include "zoruvu/display.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kKeyed = 40, kEdged = 10, kTranslucent = 10;

struct Placed {
  tag_vek_Picture* picture;
  int x, y;
};

// A square surface of the display's format holding a disc of radius size * 0.47 in a
// pattern of colours, the corners at the key 0.
tag_vek_Picture* disc_picture(int size) {
  IDirectDrawSurface* s = bench_support::system_surface(DxDraw, size, size);
  if (!s) return nullptr;
  const double c = (size - 1) / 2.0, r = size * 0.47;
  bench_support::Scene::fill(s, [&](int x, int y, uint32_t mask) {
    const bool inside = (x - c) * (x - c) + (y - c) * (y - c) < r * r;
    return inside ? ((static_cast<uint32_t>(x * 977 + y * 131) & mask) | 1u) : 0u;
  });
  DDCOLORKEY key{0, 0};
  s->SetColorKey(DDCKEY_SRCBLT, &key);
  auto* p = new tag_vek_Picture();
  p->Surface = s;
  p->Rect = RECT{0, 0, size, size};
  return p;
}

void draw(const Placed& s, void (*operation)(), INT_PTR param1) {
  DescSurface = BackSurface;
  Picture = s.picture;
  DX = s.x;
  DY = s.y;
  Param1 = param1;
  operation();
}

// Arguments: bits per pixel of the display.
void BM_SpritesFrame(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  zp_reset();
  ZpDisplayConfig config;
  zp_get_display_config(&config);
  config.desktop_depth = static_cast<DWORD>(bits);
  zp_set_display_config(&config);
  HWND window = CreateWindowExA(0, "bench", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                                nullptr, nullptr, nullptr, nullptr);
  if (vek_ModeNormal(window, kWidth, kHeight, FALSE) != 0) {
    state.SkipWithError("no display mode");
    DestroyWindow(window);
    return;
  }
  std::vector<tag_vek_Picture*> pictures;
  for (int size : {16, 24, 32, 48, 64}) pictures.push_back(disc_picture(size));
  tag_vek_Picture* orb = disc_picture(64);
  bench_support::give_edge_ring(orb, 64, 64 * 0.47, 64 * 0.47 + 1.5, bits);
  tag_vek_Picture* ghost = disc_picture(64);
  std::mt19937 rng(17);
  auto place = [&](tag_vek_Picture* p) {
    // Mostly inside, now and then over a border.
    const int x = static_cast<int>(rng() % (kWidth + 40)) - 20 - p->Rect.right / 2;
    const int y = static_cast<int>(rng() % (kHeight + 40)) - 20 - p->Rect.bottom / 2;
    return Placed{p, x, y};
  };
  std::vector<Placed> keyed, edged, translucent;
  for (int i = 0; i < kKeyed; ++i) keyed.push_back(place(pictures[static_cast<size_t>(i) % pictures.size()]));
  for (int i = 0; i < kEdged; ++i) edged.push_back(place(orb));
  for (int i = 0; i < kTranslucent; ++i) translucent.push_back(place(ghost));
  DDBLTFX fill;
  std::memset(&fill, 0, sizeof fill);
  fill.dwSize = sizeof fill;
  fill.dwFillColor = 0x0842;
  for (auto _ : state) {
    BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
    for (const Placed& s : keyed) draw(s, vek_BltFast, 1);
    for (const Placed& s : edged) draw(s, vek_BltFast, 1);
    for (const Placed& s : translucent) draw(s, vek_Transparent, 128);
    benchmark::DoNotOptimize(vek_Flip());
  }
  state.counters["sprites"] = kKeyed + kEdged + kTranslucent;
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  BackSurface->GetPixelFormat(&format);
  state.counters["back_bpp"] = format.dwRGBBitCount;
  state.counters["edge_points_per_orb"] = orb->EdgeCount;
  for (tag_vek_Picture*& p : pictures) vek_FreePicture(&p);
  vek_FreePicture(&orb);
  vek_FreePicture(&ghost);
  vek_DxDrawCleanup();
  DestroyWindow(window);
}
BENCHMARK(BM_SpritesFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
