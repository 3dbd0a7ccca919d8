// Transitions on a 640 x 480 surface: vek_Approach against memcpy of the same bytes in the
// same run (the bound a one-pass pixel operation can reach), with the AVX2 and the portable
// kernels; one step of each transition, half-way through it (a 60-frame transition has
// 16.7 ms per frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/picture_bench_setup.h"
#include "transitions/approach_blend.h"
#include "zoruvu/transitions.h"

namespace {

using bench_support::Scene;

constexpr int kWidth = 640, kHeight = 480;

void set_bytes(benchmark::State& state, int bits) {
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * (bits / 8));
}

// Arguments: bits per pixel, portable kernels (0/1).
void BM_Approach(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  Scene scene(bits, false, false);
  IDirectDrawSurface* dst = scene.make_surface(kWidth, kHeight);
  zoruvu::force_portable_approach(state.range(1) != 0);
  DWORD amount = 0;
  for (auto _ : state) {
    vek_Approach(dst, scene.back, 0x4080C0, amount);
    amount = (amount + 1) & 255;
  }
  zoruvu::force_portable_approach(false);
  dst->Release();
  set_bytes(state, bits);
}
BENCHMARK(BM_Approach)->ArgsProduct({{16, 32}, {0, 1}});

void BM_Peer_Memcpy(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  const size_t bytes = static_cast<size_t>(kWidth) * kHeight * (bits / 8);
  std::vector<unsigned char> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  set_bytes(state, bits);
}
BENCHMARK(BM_Peer_Memcpy)->Arg(16)->Arg(32);

// A transition half-way: the reticulate in 16 x 12 cells at step 30 of 60.
void BM_ShowReticulate(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  Scene scene(bits, false, false);
  IDirectDrawSurface* dst = scene.make_surface(kWidth, kHeight);
  const RECT r{0, 0, kWidth, kHeight};
  for (auto _ : state) vek_ShowReticulate(dst, 0, 0, scene.back, &r, 16, 12, 60, 30, FALSE);
  dst->Release();
}
BENCHMARK(BM_ShowReticulate)->Arg(16)->Arg(32);

using Clock = std::chrono::steady_clock;

template <class Call>
double seconds_of(Call&& call) {
  const auto start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times `call(peer argument)` and `call(measured argument)` in every iteration, so that both
// run under the same load, and reports vs_peer = peer time / measured time (1 or more: no
// slower than the peer).
template <class Call>
void against_peer(benchmark::State& state, int64_t peer, int64_t measured, Call&& call) {
  double peer_seconds = 0, measured_seconds = 0;
  for (auto _ : state) {
    peer_seconds += seconds_of([&] { call(peer); });
    measured_seconds += seconds_of([&] { call(measured); });
  }
  state.counters["vs_peer"] = peer_seconds / measured_seconds;
  state.counters["ms"] = measured_seconds * 1e3 / static_cast<double>(state.iterations());
}

// The last step of a reticulate with far more rows than the source has pixels: 480 cells
// of one row hold the picture, all others are empty. The peer is the same step with one
// cell per pixel row, 480 rows: the call should cost about that, however many empty rows
// there are. Argument: rows (4,000,000; 10^8, where the 32-bit cell edges wrap; 2^32 - 1).
void BM_ShowReticulate_Rows(benchmark::State& state) {
  Scene scene(16, false, false);
  IDirectDrawSurface* dst = scene.make_surface(kWidth, kHeight);
  const RECT r{0, 0, kWidth, kHeight};
  against_peer(state, kHeight, state.range(0), [&](int64_t rows) {
    vek_ShowReticulate(dst, 0, 0, scene.back, &r, 1, static_cast<DWORD>(rows), 60, 60, FALSE);
  });
  dst->Release();
}
BENCHMARK(BM_ShowReticulate_Rows)->Arg(4000000)->Arg(100000000)->Arg(0xFFFFFFFF);

// Star rings and the star grid at step 30 of 60, with stars of radius 40 at full size. Both
// draw onto a 640 x 480 surface through a clipper of the benchmark's own, as a host's would
// be.
struct StarScene {
  Scene scene;
  IDirectDrawSurface* dst;
  IDirectDrawClipper* clipper = nullptr;
  const RECT r{0, 0, kWidth, kHeight};

  explicit StarScene(int bits) : scene(bits, false, false), dst(scene.make_surface(kWidth, kHeight)) {
    scene.dd->CreateClipper(0, &clipper, nullptr);
  }
  ~StarScene() {
    clipper->Release();
    dst->Release();
  }
};

template <class Step>
void run_star_fill(benchmark::State& state, Step step) {
  StarScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) step(s.dst, &s.r, s.clipper, s.scene.back);
}

void BM_ShowStarFill(benchmark::State& state) {
  run_star_fill(state, [](IDirectDrawSurface* dst, const RECT* r, IDirectDrawClipper* clipper,
                          IDirectDrawSurface* back) {
    vek_ShowStarFill(dst, r, clipper, 8, 12, 90, 40, 40, back, r, 60, 60, 30);
  });
}
BENCHMARK(BM_ShowStarFill)->Arg(16)->Arg(32);

void BM_ShowStarFill2(benchmark::State& state) {
  run_star_fill(state, [](IDirectDrawSurface* dst, const RECT* r, IDirectDrawClipper* clipper,
                          IDirectDrawSurface* back) {
    vek_ShowStarFill2(dst, r, clipper, 12, 9, 40, 40, back, r, 60, 60, 30);
  });
}
BENCHMARK(BM_ShowStarFill2)->Arg(16)->Arg(32);

// Stars of radius 40 reached at step 10 and still growing: at step 1,000,000 they are eight
// million pixels across, at 2^32 - 1 as large as the coordinates go, and every pixel is
// revealed. The peer is step 10, whose stars and region are of screen size. Argument: the
// step.
void BM_ShowStarFill_Grown(benchmark::State& state) {
  StarScene s(static_cast<int>(state.range(0)));
  against_peer(state, 10, state.range(1), [&](int64_t step) {
    vek_ShowStarFill(s.dst, &s.r, s.clipper, 8, 12, 90, 40, 40, s.scene.back, &s.r, 60, 10,
                     static_cast<DWORD>(step));
  });
}
BENCHMARK(BM_ShowStarFill_Grown)->Args({16, 1000000})->Args({16, 0xFFFFFFFF});

void BM_ShowStarFill2_Grown(benchmark::State& state) {
  StarScene s(static_cast<int>(state.range(0)));
  against_peer(state, 10, state.range(1), [&](int64_t step) {
    vek_ShowStarFill2(s.dst, &s.r, s.clipper, 12, 9, 40, 40, s.scene.back, &s.r, 60, 10,
                      static_cast<DWORD>(step));
  });
}
BENCHMARK(BM_ShowStarFill2_Grown)->Args({16, 1000000})->Args({16, 0xFFFFFFFF});

}  // namespace

BENCHMARK_MAIN();
