// A game's frame as a workload: on a 640 x 480 windowed display at 16 or 32 bits per pixel,
// the back surface is cleared with one colour fill, then 40 keyed sprites of 16 to 64 pixels
// (discs, about 30 % key pixels), 10 edged 64-pixel orbs (keyed copy and anti-aliased edge
// points) and 10 translucent 64-pixel sprites at 50 % are drawn, and the frame is presented
// with vek_Flip. Each iteration is one frame; the time is in ms per frame. Sprites sit at
// fixed places spread over the screen, a few hanging over the borders, so the clipping
// paths take part as they do in a game. Where SDL2 is installed, the same frame is drawn
// with its nearest operations in the same program (BM_Peer_SDL2_SpritesFrame).
#include <benchmark/benchmark.h>
#include <zoruvu_platform/control.h>

#if defined(BENCH_HAVE_SDL2)
#include "bench/sdl_edged_surface.h"
#endif

#include <algorithm>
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

// The frame's pictures and where each is drawn, on a windowed display of the given depth.
class Frame {
 public:
  explicit Frame(int bits) : bits_(bits) {
    zp_reset();
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = static_cast<DWORD>(bits);
    zp_set_display_config(&config);
    window_ = CreateWindowExA(0, "bench", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                              nullptr, nullptr, nullptr, nullptr);
    if (vek_ModeNormal(window_, kWidth, kHeight, FALSE) != 0) return;
    ready_ = true;
    for (int size : {16, 24, 32, 48, 64}) pictures_.push_back(disc_picture(size));
    orb_ = disc_picture(64);
    bench_support::give_edge_ring(orb_, 64, 64 * 0.47, 64 * 0.47 + 1.5, bits);
    ghost_ = disc_picture(64);
    std::mt19937 rng(17);
    auto place = [&](tag_vek_Picture* p) {
      // Mostly inside, now and then over a border.
      const int x = static_cast<int>(rng() % (kWidth + 40)) - 20 - p->Rect.right / 2;
      const int y = static_cast<int>(rng() % (kHeight + 40)) - 20 - p->Rect.bottom / 2;
      return Placed{p, x, y};
    };
    for (int i = 0; i < kKeyed; ++i) keyed.push_back(place(pictures_[static_cast<size_t>(i) % pictures_.size()]));
    for (int i = 0; i < kEdged; ++i) edged.push_back(place(orb_));
    for (int i = 0; i < kTranslucent; ++i) translucent.push_back(place(ghost_));
  }
  ~Frame() {
    for (tag_vek_Picture*& p : pictures_) vek_FreePicture(&p);
    if (orb_) vek_FreePicture(&orb_);
    if (ghost_) vek_FreePicture(&ghost_);
    if (ready_) vek_DxDrawCleanup();
    DestroyWindow(window_);
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  bool ready() const { return ready_; }
  int bits() const { return bits_; }
  const tag_vek_Picture* orb() const { return orb_; }

  void draw() const {
    DDBLTFX fill;
    std::memset(&fill, 0, sizeof fill);
    fill.dwSize = sizeof fill;
    fill.dwFillColor = kFill;
    BackSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill);
    for (const Placed& s : keyed) ::draw(s, vek_BltFast, 1);
    for (const Placed& s : edged) ::draw(s, vek_BltFast, 1);
    for (const Placed& s : translucent) ::draw(s, vek_Transparent, 128);
    benchmark::DoNotOptimize(vek_Flip());
  }

  static constexpr DWORD kFill = 0x0842;
  std::vector<Placed> keyed, edged, translucent;

 private:
  int bits_;
  HWND window_ = nullptr;
  bool ready_ = false;
  std::vector<tag_vek_Picture*> pictures_;
  tag_vek_Picture* orb_ = nullptr;
  tag_vek_Picture* ghost_ = nullptr;
};

// Arguments: bits per pixel of the display.
void BM_SpritesFrame(benchmark::State& state) {
  const Frame frame(static_cast<int>(state.range(0)));
  if (!frame.ready()) {
    state.SkipWithError("no display mode");
    return;
  }
  for (auto _ : state) frame.draw();
  state.counters["sprites"] = kKeyed + kEdged + kTranslucent;
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  BackSurface->GetPixelFormat(&format);
  state.counters["back_bpp"] = format.dwRGBBitCount;
  state.counters["edge_points_per_orb"] = frame.orb()->EdgeCount;
}
BENCHMARK(BM_SpritesFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

#if defined(BENCH_HAVE_SDL2)
// The same frame in SDL2, the nearest each of its operations comes: a fill of the back
// surface, keyed sprites through its RLE colour-key blit, the orbs as per-pixel-alpha RLE
// surfaces (opaque pixels at 255, each edge point at its coverage), the ghosts keyed and
// alpha-modulated at 128, and the present as a copy of the whole back surface to a front one.
class SdlFrame {
 public:
  explicit SdlFrame(const Frame& frame) : frame_(frame) {
    const Uint32 format = frame.bits() == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    back_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, frame.bits(), format);
    front_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, frame.bits(), format);
    for (const Placed& s : frame.keyed) keyed_.push_back(keyed_surface(s.picture, 255));
    for (const Placed& s : frame.edged) edged_.push_back(edged_surface(s.picture));
    for (const Placed& s : frame.translucent) translucent_.push_back(keyed_surface(s.picture, 128));
    draw();  // encodes the runs for this destination
  }
  ~SdlFrame() {
    for (auto* list : {&keyed_, &edged_, &translucent_})
      for (SDL_Surface* s : *list) SDL_FreeSurface(s);
    SDL_FreeSurface(back_);
    SDL_FreeSurface(front_);
  }
  SdlFrame(const SdlFrame&) = delete;
  SdlFrame& operator=(const SdlFrame&) = delete;

  void draw() {
    SDL_FillRect(back_, nullptr, Frame::kFill);
    blit_all(frame_.keyed, keyed_);
    blit_all(frame_.edged, edged_);
    blit_all(frame_.translucent, translucent_);
    SDL_BlitSurface(back_, nullptr, front_, nullptr);
  }

 private:
  void blit_all(const std::vector<Placed>& placed, const std::vector<SDL_Surface*>& surfaces) {
    for (size_t i = 0; i < placed.size(); ++i) {
      SDL_Rect at{placed[i].x, placed[i].y, 0, 0};
      SDL_BlitSurface(surfaces[i], nullptr, back_, &at);
    }
  }

  // The picture's pixels, row by row, as 16- or 32-bit words.
  static std::vector<uint32_t> pixels_of(const tag_vek_Picture* p, int* bytes) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    p->Surface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    *bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    std::vector<uint32_t> out(static_cast<size_t>(d.dwWidth) * d.dwHeight);
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x)
        std::memcpy(&out[y * d.dwWidth + x],
                    static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * *bytes, *bytes);
    p->Surface->Unlock(d.lpSurface);
    return out;
  }

  SDL_Surface* keyed_surface(const tag_vek_Picture* p, Uint8 alpha) const {
    int bytes = 0;
    const std::vector<uint32_t> pixels = pixels_of(p, &bytes);
    const int size = p->Rect.right;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, back_->format->BitsPerPixel,
                                                    back_->format->format);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bytes,
                    &pixels[static_cast<size_t>(y) * size + x], static_cast<size_t>(bytes));
    SDL_SetColorKey(s, SDL_TRUE, 0);
    if (alpha != 255) {
      SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
      SDL_SetSurfaceAlphaMod(s, alpha);
    }
    SDL_SetSurfaceRLE(s, 1);
    return s;
  }

  static SDL_Surface* edged_surface(const tag_vek_Picture* p) {
    int bytes = 0;
    const std::vector<uint32_t> pixels = pixels_of(p, &bytes);
    return bench_support::sdl_edged_surface(pixels, p->Rect.right, *p, bytes != 2);
  }

  const Frame& frame_;
  SDL_Surface* back_ = nullptr;
  SDL_Surface* front_ = nullptr;
  std::vector<SDL_Surface*> keyed_, edged_, translucent_;
};

// Arguments: bits per pixel.
void BM_Peer_SDL2_SpritesFrame(benchmark::State& state) {
  const Frame frame(static_cast<int>(state.range(0)));
  if (!frame.ready()) {
    state.SkipWithError("no display mode");
    return;
  }
  SdlFrame peer(frame);
  for (auto _ : state) peer.draw();
}
BENCHMARK(BM_Peer_SDL2_SpritesFrame)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
