// The effect blits and the scan they walk: translucency at 50 %, the three lighting blends
// and LineScan, on a 256 x 256 sprite (about 30 % key pixels, solid or fragmented) drawn
// onto a 640 x 480 surface at 16 and 32 bits per pixel. Items are sprite pixels. Where
// SDL2 and Allegro 4 are installed, their nearest operations run on the same sprite in
// the same program: SDL2's keyed, RLE-accelerated alpha-modulated blit and Allegro's
// draw_trans_sprite, draw_lit_sprite and draw_lit_rle_sprite (the lit sprite from its
// run-length form, the nearest to a blend that walks the picture's runs). The span plan's
// check is measured against the walk it saves.
#if defined(BENCH_HAVE_ALLEGRO)
#include "bench/allegro_peer.h"
#endif
#if defined(BENCH_HAVE_SDL2)
#include <SDL2/SDL.h>
#endif

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/picture_bench_setup.h"
#include "blit/marked_spans.h"
#include "blit/span_plan.h"
#include "core/table_fingerprint.h"
#include "zoruvu/effects.h"

namespace {

using bench_support::kSprite;
using bench_support::Scene;

constexpr int kX = 100;
constexpr int kY = 80;

void set_pixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSprite * kSprite);
}

// Arguments: bits per pixel, fragmented (0/1). Tables are built before timing.
template <void (*Blit)()>
void BM_Effect(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  scene.select(kX, kY, 128);
  Blit();
  for (auto _ : state) {
    scene.select(kX, kY, 128);
    Blit();
  }
  set_pixels(state);
}
BENCHMARK(BM_Effect<vek_Transparent>)->Name("BM_Transparent")->ArgsProduct({{16, 32}, {0, 1}});
BENCHMARK(BM_Effect<vek_Crystal>)->Name("BM_Crystal")->ArgsProduct({{16, 32}, {0, 1}});
BENCHMARK(BM_Effect<vek_BlackScale>)->Name("BM_BlackScale")->ArgsProduct({{16, 32}, {0, 1}});
BENCHMARK(BM_Effect<vek_Multiply>)->Name("BM_Multiply")->ArgsProduct({{16, 32}, {0, 1}});

void BM_TransparentWithEdges(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), false, true);
  scene.select(kX, kY, 128);
  vek_Transparent();
  for (auto _ : state) {
    scene.select(kX, kY, 128);
    vek_Transparent();
  }
  set_pixels(state);
}
BENCHMARK(BM_TransparentWithEdges)->Arg(16)->Arg(32);

// What the span plan of a fragmented picture's run table costs and saves: its check (the
// fingerprint of the runs' bytes, on every blit) against the span walk it replaces, and the
// translucent blit with the walk on every call (Arguments: bits per pixel).
void BM_RunTableFingerprint(benchmark::State& state) {
  Scene scene(16, true, false);
  scene.sprite->LineScan();
  const tag_vek_Picture& p = *scene.sprite;
  for (auto _ : state)
    benchmark::DoNotOptimize(zoruvu::table_fingerprint(p.Lines, sizeof(LineRun) * p.LineCount));
  state.counters["runs"] = p.LineCount;
}
BENCHMARK(BM_RunTableFingerprint);

void BM_SpanWalk(benchmark::State& state) {
  Scene scene(16, true, false);
  scene.sprite->LineScan();
  const tag_vek_Picture& p = *scene.sprite;
  const zoruvu::Placement at = zoruvu::whole_picture_placement(kX, kY, 640, 480);
  for (auto _ : state) {
    uint64_t calls = 0;
    zoruvu::walk_marked_spans(
        p.Lines, p.LineCount, at, p.PixelCount, [&](int64_t, int64_t, uint64_t, int) { ++calls; },
        [&](int64_t, int64_t, uint64_t, int, const zoruvu::SpanMask& m, uint64_t) { calls += m.words[0] & 1; });
    benchmark::DoNotOptimize(calls);
  }
  state.counters["runs"] = p.LineCount;
}
BENCHMARK(BM_SpanWalk);

void BM_TransparentWalkingSpans(benchmark::State& state) {
  zoruvu::force_span_walk(true);
  BM_Effect<vek_Transparent>(state);
  zoruvu::force_span_walk(false);
}
BENCHMARK(BM_TransparentWalkingSpans)->ArgsProduct({{16, 32}, {1}});

void BM_LineScan(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, false);
  for (auto _ : state) {
    scene.sprite->LineScan();
    benchmark::DoNotOptimize(scene.sprite->PixelCount);
  }
  set_pixels(state);
}
BENCHMARK(BM_LineScan)->ArgsProduct({{16, 32}, {0, 1}});

#if defined(BENCH_HAVE_SDL2)
void BM_Peer_SDL2_AlphaModRLE(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  Scene scene(bits, state.range(1) != 0, false);
  const auto pixels = scene.sprite_pixels();
  const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
  SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, kSprite, kSprite, bits, format);
  SDL_Surface* dest = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, bits, format);
  SDL_LockSurface(sprite);
  for (int y = 0; y < kSprite; ++y)
    for (int x = 0; x < kSprite; ++x)
      std::memcpy(static_cast<uint8_t*>(sprite->pixels) + y * sprite->pitch + x * (bits / 8),
                  &pixels[y * kSprite + x], bits / 8);
  SDL_UnlockSurface(sprite);
  SDL_SetColorKey(sprite, SDL_TRUE, 0);
  SDL_SetSurfaceRLE(sprite, 1);
  SDL_SetSurfaceBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceAlphaMod(sprite, 128);
  SDL_Rect at{kX, kY, kSprite, kSprite};
  for (auto _ : state) {
    SDL_Rect to = at;
    SDL_BlitSurface(sprite, nullptr, dest, &to);
  }
  set_pixels(state);
  SDL_FreeSurface(sprite);
  SDL_FreeSurface(dest);
}
BENCHMARK(BM_Peer_SDL2_AlphaModRLE)->ArgsProduct({{16, 32}, {0, 1}});
#endif

#if defined(BENCH_HAVE_ALLEGRO)
enum class AllegroDraw { kTrans, kLit, kLitRle };

template <AllegroDraw Draw>
void BM_Peer_Allegro(benchmark::State& state) {
  const int bits = static_cast<int>(state.range(0));
  if (!bench_support::allegro_ready()) {
    state.SkipWithError("Allegro could not be initialised");
    return;
  }
  Scene scene(bits, false, false);
  set_color_depth(bits);
  ALLEGRO_BITMAP* sprite = bench_support::allegro_sprite(scene.sprite_pixels(), kSprite, bits);
  RLE_SPRITE* rle = Draw == AllegroDraw::kLitRle ? get_rle_sprite(sprite) : nullptr;
  ALLEGRO_BITMAP* dest = create_bitmap_ex(bits, 640, 480);
  clear_to_color(dest, makecol_depth(bits, 40, 80, 120));
  set_trans_blender(0, 0, 0, 128);
  for (auto _ : state) {
    if constexpr (Draw == AllegroDraw::kTrans) draw_trans_sprite(dest, sprite, kX, kY);
    if constexpr (Draw == AllegroDraw::kLit) draw_lit_sprite(dest, sprite, kX, kY, 128);
    if constexpr (Draw == AllegroDraw::kLitRle) draw_lit_rle_sprite(dest, rle, kX, kY, 128);
  }
  set_pixels(state);
  if (rle) destroy_rle_sprite(rle);
  destroy_bitmap(sprite);
  destroy_bitmap(dest);
}
BENCHMARK(BM_Peer_Allegro<AllegroDraw::kTrans>)->Name("BM_Peer_Allegro_draw_trans_sprite")->Arg(16)->Arg(32);
BENCHMARK(BM_Peer_Allegro<AllegroDraw::kLit>)->Name("BM_Peer_Allegro_draw_lit_sprite")->Arg(16)->Arg(32);
BENCHMARK(BM_Peer_Allegro<AllegroDraw::kLitRle>)->Name("BM_Peer_Allegro_draw_lit_rle_sprite")->Arg(16)->Arg(32);
#endif

}  // namespace

BENCHMARK_MAIN();
