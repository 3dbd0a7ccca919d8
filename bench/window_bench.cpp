// Presenting to a real window: a 640 x 480 display at 16 bits in exclusive mode, full
// screen on the X server's 1920 x 1080 screen, through SDL2's software renderer (run it
// under scripts/with_virtual_display.sh, as scripts/bench.sh does). Each iteration times one
// vek_Flip (the back surface into the primary, the changed rows converted into the streaming
// texture, drawn doubled on black borders) and, in the same loop, SDL2's own way of doing
// the same on the same renderer: the whole frame handed to a 5-6-5 streaming texture with
// SDL_UpdateTexture and drawn into the same place (its borders cleared once). Counters: presents per second, time per
// present, and vs_sdl2 = SDL2's time / ours (above 1: ours is faster).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <zoruvu_platform/control.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "window/sdl_host.h"
#include "zoruvu/display.h"
#include "zoruvu/globals.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

SDL_Renderer* renderer_of(HWND window) {
  std::lock_guard<std::mutex> lock(zp::window_mutex());
  const zp::WindowRecord* record = zp::find_window(window);
  return record && record->host ? SDL_GetRenderer(record->host->window) : nullptr;
}

// A frame that changes everywhere, so that every present converts all of it.
void paint(IDirectDrawSurface* surface, int frame) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof desc);
  desc.dwSize = sizeof desc;
  if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return;
  for (int y = 0; y < kHeight; ++y) {
    auto* row = reinterpret_cast<uint16_t*>(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch);
    for (int x = 0; x < kWidth; ++x) row[x] = static_cast<uint16_t>(x * 7 + y * 3 + frame);
  }
  surface->Unlock(desc.lpSurface);
}

// SDL2's own present of the same 5-6-5 frame, doubled at the same place.
struct Sdl2Peer {
  SDL_Renderer* renderer;
  SDL_Texture* texture;
  std::vector<uint16_t> frame;

  explicit Sdl2Peer(SDL_Renderer* r)
      : renderer(r),
        texture(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                  kWidth, kHeight)),
        frame(static_cast<size_t>(kWidth) * kHeight) {
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  ~Sdl2Peer() { SDL_DestroyTexture(texture); }

  // The borders are cleared once: the software renderer keeps the window's pixels.
  void clear_borders() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }

  void fill(int index) {
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 7 + index);
  }

  void present() {
    SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * 2);
    const SDL_Rect place{320, 60, 1280, 960};
    SDL_RenderCopy(renderer, texture, nullptr, &place);
    SDL_RenderPresent(renderer);
  }
};

void BM_PresentFullScreen640x480x16(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X server: run under scripts/with_virtual_display.sh");
    return;
  }
  zp_reset();
  ZpWindowConfig config;
  zp_get_window_config(&config);
  config.renderer = ZP_RENDERER_SOFTWARE;
  zp_set_window_config(&config);
  if (!zp_set_window_backend(ZP_WINDOW_SDL2)) {
    state.SkipWithError("built without SDL2");
    return;
  }
  HWND window = CreateWindowExA(0, "bench", "bench", WS_POPUP | WS_VISIBLE, 0, 0, kWidth,
                                kHeight, nullptr, nullptr, nullptr, nullptr);
  DisplayMode_BPPOrder[0] = 16;
  SDL_Renderer* renderer = nullptr;
  if (vek_ModeExclusive(window, kWidth, kHeight, 0, FALSE) != 0 ||
      !(renderer = renderer_of(window))) {
    state.SkipWithError("no full-screen window");
  } else {
    // Let the window reach the screen's size before timing.
    for (int i = 0; i < 100; ++i) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      int w = 0, h = 0;
      SDL_GetRendererOutputSize(renderer, &w, &h);
      if (w == 1920 && h == 1080) break;
      SDL_Delay(10);
    }
    Sdl2Peer peer(renderer);
    peer.clear_borders();
    double ours = 0, theirs = 0;
    int frame = 0;
    for (auto _ : state) {
      paint(BackSurface, ++frame);  // not timed: the game's drawing
      auto start = Clock::now();
      benchmark::DoNotOptimize(vek_Flip());
      ours += seconds_since(start);
      peer.fill(frame);  // not timed either
      start = Clock::now();
      peer.present();
      theirs += seconds_since(start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["presents/s"] = n / ours;
    state.counters["ms/present"] = ours / n * 1e3;
    state.counters["sdl2_ms/present"] = theirs / n * 1e3;
    state.counters["vs_sdl2"] = theirs / ours;
  }
  vek_DxDrawCleanup();
  DestroyWindow(window);
  zp_reset();
}
BENCHMARK(BM_PresentFullScreen640x480x16)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
