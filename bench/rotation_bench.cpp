// Rotation of the 256 x 256 sprite by 30 and 45 degrees onto a 640 x 480 surface, with the key,
// against Allegro's rotate_sprite and SDL2_gfx's rotozoomSurface without smoothing in the
// same run. Neither peer follows this library's mapping, so only the times compare: both
// draw the same turned sprite with nearest sampling. rotozoomSurface makes a new 32-bit
// surface on every call (that is its interface) and is measured at 32 bits only.
#if defined(BENCH_HAVE_ALLEGRO)
#include "bench/allegro_peer.h"
#endif
#if defined(BENCH_HAVE_SDL2_GFX)
#include <SDL2/SDL.h>
#include <SDL2/SDL2_rotozoom.h>
#endif

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/picture_bench_setup.h"
#include "blit/rotate_walk.h"

namespace {

using bench_support::kSprite;
using bench_support::Scene;

void set_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

// Arguments: bits per pixel, row kernel (0: the best the processor runs, 1: the portable
// mapping, 2: the AVX2 kernel), angle in degrees.
void BM_RotateAnyAngle(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, false);
  zoruvu::force_portable_rotation(state.range(1) == 1);
  zoruvu::force_avx2_rotation(state.range(1) == 2);
  const int angle = static_cast<int>(state.range(2));
  for (auto _ : state) {
    scene.select(192, 112, 0);
    Param1 = kSprite / 2;
    Param2 = kSprite / 2;
    Param3 = 1;
    Param4 = angle;
    vek_RotateAnyAngle();
  }
  zoruvu::force_portable_rotation(false);
  zoruvu::force_avx2_rotation(false);
  set_pixels(state);
}
BENCHMARK(BM_RotateAnyAngle)->ArgsProduct({{16, 32}, {0, 1, 2}, {30, 45}});
// Other angles with the best kernel: quarter turns take the exact mapping throughout, small
// angles spread a group's columns widest and steep ones its rows.
BENCHMARK(BM_RotateAnyAngle)->ArgsProduct({{16, 32}, {0}, {0, 10, 60, 80, 90, 135, 200}});

#if defined(BENCH_HAVE_ALLEGRO)
// Arguments: bits per pixel, angle in degrees.
void BM_Peer_AllegroRotateSprite(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const int degrees = static_cast<int>(state.range(1));
  if (!bench_support::allegro_ready()) {
    state.SkipWithError("Allegro could not be initialised");
    return;
  }
  Scene scene(bits, false, false);
  set_color_depth(bits);
  ALLEGRO_BITMAP* sprite = bench_support::allegro_sprite(scene.sprite_pixels(), kSprite, bits);
  ALLEGRO_BITMAP* dest = create_bitmap_ex(bits, 640, 480);
  clear_to_color(dest, makecol_depth(bits, 40, 80, 120));
  const fixed angle = ftofix(256.0 * degrees / 360.0);  // Allegro turns in 256ths of a circle
  for (auto _ : state) rotate_sprite(dest, sprite, 192, 112, angle);
  set_pixels(state);
  destroy_bitmap(sprite);
  destroy_bitmap(dest);
}
BENCHMARK(BM_Peer_AllegroRotateSprite)->ArgsProduct({{16, 32}, {30, 45}});
#endif

#if defined(BENCH_HAVE_SDL2_GFX)
void BM_Peer_Sdl2GfxRotozoom(benchmark::State& state) {
  Scene scene(32, false, false);
  const auto pixels = scene.sprite_pixels();
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, 32,
                                                       SDL_PIXELFORMAT_XRGB8888);
  for (int y = 0; y < kSprite; ++y)
    std::memcpy(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch, &pixels[y * kSprite],
                kSprite * 4);
  for (auto _ : state) {
    SDL_Surface* turned = rotozoomSurface(sprite, 30, 1.0, SMOOTHING_OFF);
    benchmark::DoNotOptimize(turned->pixels);
    SDL_FreeSurface(turned);
  }
  set_pixels(state);
  SDL_FreeSurface(sprite);
}
BENCHMARK(BM_Peer_Sdl2GfxRotozoom);
#endif

}  // namespace

BENCHMARK_MAIN();
