// Keyed BltFast of a 256 x 256 sprite, the library's hot path, at 16 and 32 bits per pixel,
// and of the small sprites games draw most (8, 16, 32 and 64 pixels square), where the
// per-call set-up weighs as much as the pixels.
//
// Two sprites: "solid", a disc whose corners (30 % of the pixels) are the colour key, and
// "fragmented", the same disc with a single-pixel hole every fifth pixel. Each iteration
// times a memcpy of the source surface's rows into the destination surface and the keyed
// BltFast between the same two surfaces, so the counters compare both under the same cache
// conditions:
//   vs_memcpy  memcpy time / BltFast time (above 1: faster than copying every row)
//   Gpixel/s   sprite pixels drawn per second by BltFast
// The per-pixel variants force the run cache off, the runs_only ones use runs on every row
// however fragmented, the portable_walk ones take the walk of CPUs without AVX2 (all copies
// inline, 16 bytes at a time) instead of the AVX2 one, and SDL2's RLE colour-key blit (when
// SDL2 is found) runs on the same sprites for reference, both on its own (SdlRleBlit) and
// inside each KeyedBltFast iteration:
//   vs_sdl     SDL2's time / ours in the same iterations (above 1: faster than SDL2)
// The small sprites (SmallKeyedBltFast) are the solid disc at each size, drawn at 32
// places around (100, 80) of a 640 x 480 surface (a copy's time depends on where its rows
// fall in their pages, so one place measures that place), in batches of calls that
// alternate with the same batch of SDL2's RLE blit at the same places, so both run under
// the same load:
//   ns_per_call, sdl_ns_per_call  per blit
//   vs_sdl                        SDL2's time / ours (above 1: faster than SDL2)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "ddraw/opaque_runs.h"
#include "ddraw/span_copy.h"
#include "zoruvu_platform/control.h"
#include "zoruvu_platform/ddraw.h"

#ifdef BENCH_HAVE_SDL2
#include <SDL2/SDL.h>
#endif

namespace {

constexpr LONG kSize = 256;
constexpr LONG kDestWidth = 640;
constexpr LONG kDestHeight = 480;
constexpr DWORD kKey = 0x0000001F;  // blue at both depths

enum class Sprite { kSolid, kFragmented };

// The radius whose disc leaves 30 % of the square to the key (the disc is cut by the
// square's sides).
double solid_radius(LONG size) {
  double low = 0, high = size;
  for (int i = 0; i < 40; ++i) {
    const double r = (low + high) / 2;
    long inside = 0;
    for (LONG y = 0; y < size; ++y)
      for (LONG x = 0; x < size; ++x)
        inside += std::hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) <= r;
    (inside < size * size * 7 / 10 ? low : high) = r;
  }
  return high;
}

bool opaque(Sprite sprite, LONG size, double radius, LONG x, LONG y) {
  if (std::hypot(x - size / 2 + 0.5, y - size / 2 + 0.5) > radius) return false;
  return sprite == Sprite::kSolid || (x * 7 + y * 3) % 5 != 0;
}

uint32_t sprite_pixel(LONG x, LONG y, int bytes) {
  const uint32_t v = static_cast<uint32_t>(x * 2654435761u ^ y * 40503u);
  return bytes == 2 ? (v & 0xFFE0) | 0x1 : (v & 0x00FFFF00) | 0x1;  // never the key
}

struct Scene {
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* source = nullptr;
  IDirectDrawSurface* dest = nullptr;
  std::vector<uint8_t> sprite_rows;  // the sprite's pixels, for memcpy and SDL2
  int bytes = 0;
  LONG size = kSize;
  double key_fraction = 0;

  Scene(int bits_per_pixel, Sprite sprite, LONG sprite_size = kSize)
      : bytes(bits_per_pixel / 8), size(sprite_size) {
    zp_reset();
    DirectDrawCreate(nullptr, &dd, nullptr);
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    source = make_surface(bits_per_pixel, size, size);
    dest = make_surface(bits_per_pixel, kDestWidth, kDestHeight);
    const double radius = solid_radius(size);
    sprite_rows.resize(static_cast<size_t>(size * size * bytes));
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    long keyed = 0;
    for (LONG y = 0; y < size; ++y) {
      for (LONG x = 0; x < size; ++x) {
        const bool is_opaque = opaque(sprite, size, radius, x, y);
        keyed += !is_opaque;
        const uint32_t v = is_opaque ? sprite_pixel(x, y, bytes) : kKey;
        std::memcpy(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v,
                    static_cast<size_t>(bytes));
        std::memcpy(&sprite_rows[static_cast<size_t>((y * size + x) * bytes)], &v,
                    static_cast<size_t>(bytes));
      }
    }
    source->Unlock(nullptr);
    key_fraction = static_cast<double>(keyed) / (size * size);
    DDCOLORKEY key{kKey, kKey};
    source->SetColorKey(DDCKEY_SRCBLT, &key);
  }
  ~Scene() {
    source->Release();
    dest->Release();
    dd->Release();
    zp::ddraw::set_run_policy(zp::ddraw::RunPolicy::kAuto);
    zp::ddraw::set_span_copy_portable_only(false);
  }

  IDirectDrawSurface* make_surface(int bits_per_pixel, LONG width, LONG height) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bits_per_pixel);
    if (bits_per_pixel == 16) {
      desc.ddpfPixelFormat.dwRBitMask = 0xF800;
      desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
      desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    } else {
      desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
      desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
      desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    }
    IDirectDrawSurface* surface = nullptr;
    dd->CreateSurface(&desc, &surface, nullptr);
    return surface;
  }
};

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Rows {
  BYTE* bits;
  LONG pitch;
};

// The memory of a surface; it stays where it is while the surface lives.
Rows rows_of(IDirectDrawSurface* surface) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
  surface->Unlock(nullptr);
  return Rows{static_cast<BYTE*>(desc.lpSurface), desc.lPitch};
}

// The memcpy of the same rows, as the comparison.
double time_memcpy(const Scene& scene, const Rows& from, const Rows& to) {
  const size_t row_bytes = static_cast<size_t>(scene.size * scene.bytes);
  const auto start = Clock::now();
  for (LONG y = 0; y < scene.size; ++y)
    std::memcpy(to.bits + y * to.pitch, from.bits + y * from.pitch, row_bytes);
  benchmark::ClobberMemory();
  return seconds_since(start);
}

void report(benchmark::State& state, const Scene& scene, double memcpy_seconds,
            double blit_seconds) {
  state.counters["vs_memcpy"] = memcpy_seconds / blit_seconds;
  state.counters["Gpixel/s"] =
      static_cast<double>(state.iterations()) * scene.size * scene.size / blit_seconds / 1e9;
  state.counters["key_%"] = scene.key_fraction * 100;
}

#ifdef BENCH_HAVE_SDL2
// SDL2's RLE colour-key blit of a scene's sprite into a surface of the destination's size.
class SdlPeer {
 public:
  SdlPeer(Scene& scene, int bits_per_pixel) {
    const Uint32 format =
        bits_per_pixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    src_ = SDL_CreateRGBSurfaceWithFormatFrom(scene.sprite_rows.data(), scene.size, scene.size,
                                              bits_per_pixel, scene.size * scene.bytes, format);
    dst_ = SDL_CreateRGBSurfaceWithFormat(0, kDestWidth, kDestHeight, bits_per_pixel, format);
    SDL_SetColorKey(src_, SDL_TRUE, kKey);
    SDL_SetSurfaceRLE(src_, 1);
    blit(0, 0);  // encodes the runs
  }
  ~SdlPeer() {
    SDL_FreeSurface(dst_);
    SDL_FreeSurface(src_);
  }
  SdlPeer(const SdlPeer&) = delete;
  SdlPeer& operator=(const SdlPeer&) = delete;

  void blit(int x, int y) {
    SDL_Rect at{x, y, src_->w, src_->h};
    SDL_BlitSurface(src_, nullptr, dst_, &at);
  }
  SDL_Surface* source() const { return src_; }
  SDL_Surface* dest() const { return dst_; }

 private:
  SDL_Surface* src_ = nullptr;
  SDL_Surface* dst_ = nullptr;
};
#endif

// With SDL2, each iteration also times SDL2's blit of the same sprite, so that `vs_sdl`
// compares both under the same load.
void KeyedBltFast(benchmark::State& state, int bits_per_pixel, Sprite sprite,
                  zp::ddraw::RunPolicy policy, bool portable_copy = false) {
  Scene scene(bits_per_pixel, sprite);
  zp::ddraw::set_run_policy(policy);
  zp::ddraw::set_span_copy_portable_only(portable_copy);
  const Rows from = rows_of(scene.source);
  const Rows to = rows_of(scene.dest);
  scene.dest->BltFast(0, 0, scene.source, nullptr, DDBLTFAST_SRCCOLORKEY);  // builds the runs
#ifdef BENCH_HAVE_SDL2
  SdlPeer peer(scene, bits_per_pixel);
#endif
  double memcpy_seconds = 0, blit_seconds = 0, peer_seconds = 0;
  for (auto _ : state) {
    memcpy_seconds += time_memcpy(scene, from, to);
    auto start = Clock::now();
    const HRESULT result =
        scene.dest->BltFast(0, 0, scene.source, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    benchmark::DoNotOptimize(result);
    benchmark::ClobberMemory();
    blit_seconds += seconds_since(start);
#ifdef BENCH_HAVE_SDL2
    start = Clock::now();
    peer.blit(0, 0);
    benchmark::ClobberMemory();
    peer_seconds += seconds_since(start);
#endif
  }
  report(state, scene, memcpy_seconds, blit_seconds);
#ifdef BENCH_HAVE_SDL2
  state.counters["vs_sdl"] = peer_seconds / blit_seconds;  // above 1: faster than SDL2
#endif
  benchmark::DoNotOptimize(peer_seconds);
}

// Calls are timed in batches: a clock read costs as much as a small blit.
constexpr int kBatch = 32;

// Call i of a batch draws at small_x(i), small_y(i): rows and columns that put the rows
// at many offsets within their pages.
LONG small_x(int i) { return 100 + (i * 13) % 64; }
LONG small_y(int i) { return 80 + i * 3; }

void SmallKeyedBltFast(benchmark::State& state, int bits_per_pixel, LONG size) {
  Scene scene(bits_per_pixel, Sprite::kSolid, size);
  auto ours = [&] {
    for (int i = 0; i < kBatch; ++i) {
      const HRESULT result = scene.dest->BltFast(small_x(i), small_y(i), scene.source,
                                                 nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
      benchmark::DoNotOptimize(result);
    }
    benchmark::ClobberMemory();
  };
  ours();  // builds the runs
#ifdef BENCH_HAVE_SDL2
  SdlPeer sdl(scene, bits_per_pixel);
  auto peer = [&] {
    for (int i = 0; i < kBatch; ++i) sdl.blit(small_x(i), small_y(i));
    benchmark::ClobberMemory();
  };
#endif
  double our_seconds = 0, peer_seconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    ours();
    our_seconds += seconds_since(start);
#ifdef BENCH_HAVE_SDL2
    start = Clock::now();
    peer();
    peer_seconds += seconds_since(start);
#endif
  }
  const double calls = static_cast<double>(state.iterations()) * kBatch;
  state.counters["ns_per_call"] = our_seconds / calls * 1e9;
  state.counters["key_%"] = scene.key_fraction * 100;
#ifdef BENCH_HAVE_SDL2
  state.counters["sdl_ns_per_call"] = peer_seconds / calls * 1e9;
  state.counters["vs_sdl"] = peer_seconds / our_seconds;  // above 1: faster than SDL2
#endif
}

#ifdef BENCH_HAVE_SDL2
void SdlRleBlit(benchmark::State& state, int bits_per_pixel, Sprite sprite) {
  Scene scene(bits_per_pixel, sprite);
  SdlPeer peer(scene, bits_per_pixel);
  const Rows from{static_cast<BYTE*>(peer.source()->pixels), peer.source()->pitch};
  const Rows to{static_cast<BYTE*>(peer.dest()->pixels), peer.dest()->pitch};
  double memcpy_seconds = 0, blit_seconds = 0;
  for (auto _ : state) {
    memcpy_seconds += time_memcpy(scene, from, to);
    const auto start = Clock::now();
    peer.blit(0, 0);
    benchmark::ClobberMemory();
    blit_seconds += seconds_since(start);
  }
  report(state, scene, memcpy_seconds, blit_seconds);
}
#endif

using zp::ddraw::RunPolicy;

BENCHMARK_CAPTURE(KeyedBltFast, solid_16, 16, Sprite::kSolid, RunPolicy::kAuto);
BENCHMARK_CAPTURE(KeyedBltFast, solid_32, 32, Sprite::kSolid, RunPolicy::kAuto);
BENCHMARK_CAPTURE(KeyedBltFast, fragmented_16, 16, Sprite::kFragmented, RunPolicy::kAuto);
BENCHMARK_CAPTURE(KeyedBltFast, fragmented_32, 32, Sprite::kFragmented, RunPolicy::kAuto);
BENCHMARK_CAPTURE(KeyedBltFast, portable_walk_solid_16, 16, Sprite::kSolid, RunPolicy::kAuto, true);
BENCHMARK_CAPTURE(KeyedBltFast, portable_walk_solid_32, 32, Sprite::kSolid, RunPolicy::kAuto, true);
BENCHMARK_CAPTURE(KeyedBltFast, per_pixel_solid_16, 16, Sprite::kSolid, RunPolicy::kPerPixel);
BENCHMARK_CAPTURE(KeyedBltFast, per_pixel_solid_32, 32, Sprite::kSolid, RunPolicy::kPerPixel);
BENCHMARK_CAPTURE(KeyedBltFast, runs_only_fragmented_16, 16, Sprite::kFragmented,
                  RunPolicy::kRunsAlways);
BENCHMARK_CAPTURE(KeyedBltFast, runs_only_fragmented_32, 32, Sprite::kFragmented,
                  RunPolicy::kRunsAlways);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 8px_16, 16, 8);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 8px_32, 32, 8);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 16px_16, 16, 16);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 16px_32, 32, 16);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 32px_16, 16, 32);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 32px_32, 32, 32);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 64px_16, 16, 64);
BENCHMARK_CAPTURE(SmallKeyedBltFast, 64px_32, 32, 64);
#ifdef BENCH_HAVE_SDL2
BENCHMARK_CAPTURE(SdlRleBlit, solid_16, 16, Sprite::kSolid);
BENCHMARK_CAPTURE(SdlRleBlit, solid_32, 32, Sprite::kSolid);
BENCHMARK_CAPTURE(SdlRleBlit, fragmented_16, 16, Sprite::kFragmented);
BENCHMARK_CAPTURE(SdlRleBlit, fragmented_32, 32, Sprite::kFragmented);
#endif

}  // namespace

BENCHMARK_MAIN();
