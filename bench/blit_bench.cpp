// Plain and mirrored blits of a 256 x 256 sprite onto a 640 x 480 surface. Where SDL2 is
// installed, its per-pixel-alpha RLE blit draws the edged sprite in the same program: the
// opaque pixels at full alpha, each edge point at its coverage, the key pixels at 0.
#include <benchmark/benchmark.h>

#ifdef BENCH_HAVE_SDL2
#include "bench/sdl_edged_surface.h"
#endif

#include "bench/picture_bench_setup.h"
#include "blit/mirrored_copy.h"

#include <algorithm>

namespace {

using bench_support::Scene;

void set_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * bench_support::kSprite * bench_support::kSprite);
}

// Arguments: bits per pixel, fragmented (0/1).
void BM_BltFastKeyed(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  for (auto _ : state) {
    scene.select(100, 80, 1);
    vek_BltFast();
  }
  set_pixels(state);
}
BENCHMARK(BM_BltFastKeyed)->ArgsProduct({{16, 32}, {0, 1}});

void BM_BltFastKeyedWithEdges(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, true);
  for (auto _ : state) {
    scene.select(100, 80, 1);
    vek_BltFast();
  }
  set_pixels(state);
  state.counters["edge_points"] = scene.sprite->EdgeCount;
}
BENCHMARK(BM_BltFastKeyedWithEdges)->ArgsProduct({{16, 32}, {0, 1}});

#ifdef BENCH_HAVE_SDL2
// Arguments: bits per pixel of the destination.
void BM_Peer_SDL2_AlphaRLE_Edged(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  Scene scene(bits, false, true);
  SDL_Surface* sprite =
      bench_support::sdl_edged_surface(scene.sprite_pixels(), bench_support::kSprite, *scene.sprite, bits != 16);
  const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, bits, format);
  SDL_Rect first{100, 80, 0, 0};
  SDL_BlitSurface(sprite, nullptr, dest, &first);  // encodes the runs for this destination
  for (auto _ : state) {
    SDL_Rect to{100, 80, 0, 0};
    SDL_BlitSurface(sprite, nullptr, dest, &to);
    benchmark::ClobberMemory();
  }
  set_pixels(state);
  state.counters["edge_points"] = scene.sprite->EdgeCount;
  SDL_FreeSurface(dest);
  SDL_FreeSurface(sprite);
}
BENCHMARK(BM_Peer_SDL2_AlphaRLE_Edged)->Arg(16)->Arg(32);
#endif

// Hanging over the left and top borders: DirectDraw refuses, the blit clips by itself.
void BM_BltFastClipped(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  for (auto _ : state) {
    scene.select(-64, -64, 1);
    vek_BltFast();
  }
  set_pixels(state);
}
BENCHMARK(BM_BltFastClipped)->Arg(16)->Arg(32);

void BM_ReflexBlt(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  for (auto _ : state) {
    scene.select(100, 80, 1);
    vek_ReflexBlt();
  }
  set_pixels(state);
}
BENCHMARK(BM_ReflexBlt)->ArgsProduct({{16, 32}, {0, 1}});

void BM_ReflexBltWithEdges(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  for (auto _ : state) {
    scene.select(100, 80, 1);
    vek_ReflexBlt();
  }
  set_pixels(state);
}
BENCHMARK(BM_ReflexBltWithEdges)->Arg(16)->Arg(32);

// A picture drawn plain and mirrored in turn. The mirrored copy reads the picture through
// a lock, after which DirectDraw rebuilds the picture's run cache for the next keyed copy.
void BM_BltFastThenReflexBlt(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, false);
  for (auto _ : state) {
    scene.select(100, 80, 1);
    vek_BltFast();
    scene.select(300, 80, 1);
    vek_ReflexBlt();
  }
  state.SetItemsProcessed(state.iterations() * 2 * bench_support::kSprite * bench_support::kSprite);
}
BENCHMARK(BM_BltFastThenReflexBlt)->Arg(16)->Arg(32);

// The defined form of the mirrored copy: one keyed BltFast per column.
void BM_ReflexBltByColumns(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  const RECT whole{0, 0, bench_support::kSprite, bench_support::kSprite};
  for (auto _ : state) {
    zoruvu::mirrored_copy(scene.back, 100, 80, scene.sprite->Surface, whole,
                          DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY, false);
  }
  set_pixels(state);
}
BENCHMARK(BM_ReflexBltByColumns)->ArgsProduct({{16, 32}, {0, 1}});

void BM_GetReflexSurface(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, false);
  for (auto _ : state) {
    IDirectDrawSurface* mirrored = vek_GetReflexSurface(scene.sprite->Surface, DDSCAPS_SYSTEMMEMORY);
    mirrored->Release();
  }
  set_pixels(state);
}
BENCHMARK(BM_GetReflexSurface)->Arg(16)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
