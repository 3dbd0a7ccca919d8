// The edge builders on the 256 x 256 sprite, solid and fragmented, at 16 and 32 bits:
// automatic amendment, muting of a 3-pixel band and edges from a mask picture. Each build
// starts from the unedged sprite (undoing the previous table is left out of the timing).
// BM_ReadEveryPixel, one read of every pixel under a lock, is the yardstick in the same run:
// each builder's time divided by it says how many plain passes over the picture it costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "bench/picture_bench_setup.h"

namespace {

using bench_support::kSprite;
using bench_support::Scene;

void set_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
  state.SetLabel(state.range(1) ? "fragmented" : "solid");
}

template <class Build>
void run_builder(benchmark::State& state, Scene& scene, Build build) {
  uint32_t edges = 0;
  for (auto _ : state) {
    build();
    state.PauseTiming();
    edges = scene.sprite->EdgeCount;
    scene.sprite->UnEdgingScan();
    state.ResumeTiming();
  }
  state.counters["edges"] = static_cast<double>(edges);
  set_pixels(state);
}

void BM_ReadEveryPixel(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  for (auto _ : state) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    scene.sprite->Surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(d.lpSurface);
    uint32_t sum = 0;
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth * (d.ddpfPixelFormat.dwRGBBitCount / 8); ++x) sum += bytes[y * d.lPitch + x];
    scene.sprite->Surface->Unlock(d.lpSurface);
    benchmark::DoNotOptimize(sum);
  }
  set_pixels(state);
}

void BM_EdgingAmend(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  run_builder(state, scene, [&] { scene.sprite->EdgingAmend(); });
}

void BM_EdgingMute3(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  run_builder(state, scene, [&] { scene.sprite->EdgingMute(3); });
}

// The mask picture: full coverage inside the disc, a 2-pixel ring of half coverage, none
// outside (on the channel the mask's depth reads: green at 16 bits, blue at 32).
void BM_EdgingAlpha2(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  const bool narrow = state.range(0) == 16;
  tag_vek_Picture mask;
  mask.Surface = scene.make_surface(kSprite, kSprite);
  mask.Rect = RECT{0, 0, kSprite, kSprite};
  Scene::fill(mask.Surface, [&](int x, int y, uint32_t) -> uint32_t {
    const double dx = x - 127.5, dy = y - 127.5, r2 = dx * dx + dy * dy;
    const uint32_t full = narrow ? 0x07E0u : 0xFFu, half = narrow ? 0x0400u : 0x80u;
    return r2 < 105.0 * 105.0 ? full : r2 < 107.0 * 107.0 ? half : 0u;
  });
  run_builder(state, scene, [&] { scene.sprite->EdgingAlpha2(&mask); });
}

void depths_and_shapes(benchmark::internal::Benchmark* b) {
  for (int bits : {16, 32})
    for (int fragmented : {0, 1}) b->Args({bits, fragmented});
}

BENCHMARK(BM_ReadEveryPixel)->Apply(depths_and_shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgingAmend)->Apply(depths_and_shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgingMute3)->Apply(depths_and_shapes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EdgingAlpha2)->Apply(depths_and_shapes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
