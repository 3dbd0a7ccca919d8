// The edge drawers on their own: a ring of edge points around a 256 x 256 sprite.
#include <benchmark/benchmark.h>

#include "bench/picture_bench_setup.h"

namespace {

using bench_support::Scene;

// The rate is edge points per second, not pixels. It counts the whole table on each iteration, so
// the _rc benchmarks also count points outside their rectangle.
void set_points(benchmark::State& state, const Scene& scene) {
  state.SetItemsProcessed(state.iterations() * scene.sprite->EdgeCount);
}

void BM_DrawEdging(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  // Selected once, ahead of the loop, so that only the drawer is timed.
  scene.select(100, 80, 1);
  for (auto _ : state) scene.sprite->DrawEdging();
  set_points(state, scene);
}
BENCHMARK(BM_DrawEdging)->Arg(16)->Arg(24)->Arg(32);

// The same points squeezed onto a few rows (argument 2), in order: what the blend costs
// when every pixel it touches is already in the nearest cache.
void BM_DrawEdgingFewRows(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  scene.select(100, 80, 1);
  const int rows = static_cast<int>(state.range(1));
  auto squeeze = [&](auto* p) {
    const uint32_t n = scene.sprite->EdgeCount;
    // Rounded up so that the row index stays below rows: 1001 points on 8 rows give 126 per row,
    // and the last point, 1000, lands on row 7. With no points this is 0, but the loop that
    // divides by it does not run.
    const uint32_t per_row = (n + rows - 1) / rows;
    for (uint32_t i = 0; i < n; ++i) {
      p[i].Y = static_cast<int32_t>(i / per_row);
      p[i].X = static_cast<int32_t>(i % per_row);
    }
  };
  // The point type has to match the depth the scene was built with, as Edges itself does not carry
  // it.
  if (state.range(0) == 16) squeeze(static_cast<EdgePoint16*>(scene.sprite->Edges));
  else squeeze(static_cast<EdgePoint32*>(scene.sprite->Edges));
  for (auto _ : state) scene.sprite->DrawEdging();
  set_points(state, scene);
}
BENCHMARK(BM_DrawEdgingFewRows)->ArgsProduct({{16, 32}, {8, 64, 256}});

void BM_DrawEdgingRc(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  RECT copied{32, 32, 256, 256};
  scene.select(0, 0, 1);
  // The rectangle is passed by address through an integer, so it must outlive the loop.
  Param3 = reinterpret_cast<INT_PTR>(&copied);
  for (auto _ : state) scene.sprite->DrawEdging_rc();
  set_points(state, scene);
}
BENCHMARK(BM_DrawEdgingRc)->Arg(16)->Arg(32);

void BM_DrawEdgingReflex(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  scene.select(100, 80, 1);
  for (auto _ : state) scene.sprite->DrawEdging_Reflex();
  set_points(state, scene);
}
BENCHMARK(BM_DrawEdgingReflex)->Arg(16)->Arg(32);

void BM_DrawEdgingReflexRc(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  RECT visible{0, 0, 200, 256};
  // At x = -56, 256 - 56 = 200 columns remain on the surface, the width of visible.
  scene.select(-56, 0, 1);
  Param3 = reinterpret_cast<INT_PTR>(&visible);
  for (auto _ : state) scene.sprite->DrawEdging_Reflex_rc();
  set_points(state, scene);
}
BENCHMARK(BM_DrawEdgingReflexRc)->Arg(16)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
