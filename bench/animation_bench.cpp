// The extended animation's frame: 200 sprites of 64 x 64 pixels, three layers each (a plain
// keyed body, a translucent shadow, and a third layer that is translucent on every other
// sprite and plain on the rest), on a 640 x 480 back surface at 16 bits per pixel. Each
// iteration is one frame: one TimeCount tick for all, moves, the update area, the
// background repainted inside it and Refresh for all.
//
// The frame's time is split in the same run. A twin of every animation (a copy whose layers
// draw nothing) goes through exactly the same steps: its time is the bookkeeping (timing,
// bounds, update area, overlap tests, the parameter block); the rest of the frame is
// drawing. The peer is the same drawing done by hand: the background repaint and the same
// blits at the same places, without animation objects.
//
// Counters: frame_us, bookkeeping_us and drawing_us per frame, bookkeeping_% of the frame,
// vs_hand_drawn (time of the hand-drawn frame / the animated frame; 1 means the objects cost
// nothing beyond their blits; above 1 the update area spared work), and per frame the sprites
// Refresh drew and the pixels of the update area. Argument: 1 all sprites walk, 0 they
// animate in place.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <zoruvu_platform/control.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "bench/picture_bench_setup.h"

#include "zoruvu/animation.h"
#include "zoruvu/blit.h"
#include "zoruvu/effects.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kSprites = 200;
constexpr int kSize = 64;
constexpr int kFrames = 4;
constexpr int kTick = 16;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Measured on one core, so that the split and the peer see the same machine.
void pin_to_this_core() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// The twins' layers draw nothing; they count how many layers Refresh would have drawn.
long long g_layers_reached = 0;
void VEKAPI draw_nothing() { ++g_layers_reached; }

using PixelAt = std::function<uint32_t(int x, int y)>;

struct Walker {
  int x, y, dx, dy;
};

class AnimatedScene {
 public:
  explicit AnimatedScene(bool walking) : walking_(walking) {
    zp_reset();
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = 16;
    zp_set_display_config(&config);
    DirectDrawCreate(nullptr, &dd_, nullptr);
    dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    DxDraw = dd_;
    back_ = make_surface(kWidth, kHeight);
    background_ = make_surface(kWidth, kHeight);
    paint(background_,
          [](int x, int y) { return static_cast<uint32_t>((x / 8) * 0x0821 + y * 3); });
    for (int i = 0; i < kFrames; ++i) bodies_.push_back(sprite(disc(20 + 2 * i, 0x07E0 + i)));
    shadow_ = sprite(disc(30, 0x0841));
    ring_ = sprite([](int x, int y) {
      const double d = std::hypot(x - 31.5, y - 31.5);
      return d > 24 && d < 31 ? 0xF81Fu : 0u;
    });
    build_animations();
  }

  ~AnimatedScene() {
    animated_.clear();
    twins_.clear();
    for (tag_vek_Picture* p : bodies_) vek_FreePicture(&p);
    vek_FreePicture(&shadow_);
    vek_FreePicture(&ring_);
    background_->Release();
    back_->Release();
    DxDraw = nullptr;
    dd_->Release();
    zp_reset();
  }

  // One frame of the animated sprites; `twins` runs the same steps on the copies that draw
  // nothing.
  void frame(bool twins) {
    auto& set = twins ? twins_ : animated_;
    auto& walkers = twins ? twin_walkers_ : walkers_;
    RECT area{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    DWORD due = 0xFFFFFFFFu;
    for (size_t i = 0; i < set.size(); ++i) {
      set[i]->TimeCount(kTick, &due);
      if (walking_) step(walkers[i]);
      set[i]->MovePos(walkers[i].x, walkers[i].y);
      set[i]->SetUpdateRect(&area);
    }
    clip_to_screen(area);
    const bool any = area.left < area.right && area.top < area.bottom;
    if (twins && any)
      area_pixels_ += static_cast<long long>(area.right - area.left) * (area.bottom - area.top);
    if (!twins && any) repaint(area);
    for (auto& a : set) a->Refresh(&area);
    benchmark::DoNotOptimize(due);
  }

  // Pixels of the update areas the twins have gathered so far.
  long long area_pixels() const { return area_pixels_; }

  // The peer: the background repaint and the same layers drawn by hand where the
  // animations have them now.
  void hand_drawn_frame() {
    RECT all{0, 0, kWidth, kHeight};
    repaint(all);
    DescSurface = back_;
    for (size_t i = 0; i < animated_.size(); ++i) {
      const FrameNode& frame = *animated_[i]->CurrentFrame;
      for (uint32_t l = 0; l < frame.LayerCount; ++l) {
        const FrameLayer& layer = frame.Layers()[l];
        DX = walkers_[i].x + layer.OffsetX;
        DY = walkers_[i].y + layer.OffsetY;
        Picture = layer.MainPicture;
        Param1 = static_cast<INT_PTR>(layer.DrawParam);
        if (layer.DrawRoutine == vek_Transparent)
          vek_Transparent();
        else
          vek_BltFast();
      }
    }
  }

 private:
  // A keyed ellipse of the given radius and colour.
  static PixelAt disc(int radius, uint32_t colour) {
    return [=](int x, int y) {
      const double d = std::hypot(x - 31.5, (y - 31.5) * 1.2);
      return d < radius ? colour | 1u : 0u;
    };
  }

  IDirectDrawSurface* make_surface(int w, int h) {
    return bench_support::system_surface(dd_, w, h);
  }

  static void paint(IDirectDrawSurface* s, const PixelAt& at) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch);
      for (DWORD x = 0; x < d.dwWidth; ++x)
        row[x] = static_cast<uint16_t>(at(static_cast<int>(x), static_cast<int>(y)));
    }
    s->Unlock(d.lpSurface);
  }

  tag_vek_Picture* sprite(const PixelAt& at) {
    auto* p = new tag_vek_Picture();
    p->Surface = make_surface(kSize, kSize);
    p->Rect = RECT{0, 0, kSize, kSize};
    paint(p->Surface, at);
    p->SetColorkey(0, 0);
    return p;
  }

  void build_animations() {
    std::mt19937 random(20240611);
    for (int i = 0; i < kSprites; ++i) {
      auto a = std::make_unique<kavAnimateEx>(back_);
      for (int f = 0; f < kFrames; ++f) {
        a->AddFrame(bodies_[f], 0, 0, 80 + 20 * ((i + f) % 4), 0, 1, nullptr, 3);
        a->SetFramePicture(shadow_, 0, 40, 0, 1, 128, nullptr, 1);
        if (i % 2)
          a->SetFramePicture(ring_, 0, 0, 0, 0, 1, nullptr, 2);
        else
          a->SetFramePicture(ring_, 0, 0, 0, 1, 96, nullptr, 2);
      }
      a->SetFrame(1 + i % kFrames);
      Walker w{static_cast<int>(random() % (kWidth - kSize)),
               static_cast<int>(random() % (kHeight - kSize - 40)),
               static_cast<int>(random() % 5) - 2, static_cast<int>(random() % 3) - 1};
      a->MovePos(w.x, w.y);
      a->Refresh(nullptr);
      std::unique_ptr<kavAnimateEx> twin(CopyEzAnimateEx(a.get()));
      for (FrameNode* f = twin->FirstFrame; f; f = f->Next)
        for (uint32_t l = 0; l < f->LayerCount; ++l) f->Layers()[l].DrawRoutine = draw_nothing;
      twin->DrawnRect = a->DrawnRect;
      animated_.push_back(std::move(a));
      twins_.push_back(std::move(twin));
      walkers_.push_back(w);
    }
    twin_walkers_ = walkers_;
  }

  static void step(Walker& w) {
    w.x += w.dx;
    w.y += w.dy;
    if (w.x < 0 || w.x > kWidth - kSize) w.dx = -w.dx;
    if (w.y < 0 || w.y > kHeight - kSize - 40) w.dy = -w.dy;
  }

  static void clip_to_screen(RECT& area) {
    if (area.left < 0) area.left = 0;
    if (area.top < 0) area.top = 0;
    if (area.right > kWidth) area.right = kWidth;
    if (area.bottom > kHeight) area.bottom = kHeight;
  }

  void repaint(RECT area) {
    back_->BltFast(area.left, area.top, background_, &area, DDBLTFAST_WAIT);
  }

  bool walking_;
  long long area_pixels_ = 0;
  IDirectDraw* dd_ = nullptr;
  IDirectDrawSurface* back_ = nullptr;
  IDirectDrawSurface* background_ = nullptr;
  std::vector<tag_vek_Picture*> bodies_;
  tag_vek_Picture* shadow_ = nullptr;
  tag_vek_Picture* ring_ = nullptr;
  std::vector<std::unique_ptr<kavAnimateEx>> animated_, twins_;
  std::vector<Walker> walkers_, twin_walkers_;
};

void BM_AnimatedFrame(benchmark::State& state) {
  pin_to_this_core();
  AnimatedScene scene(state.range(0) != 0);
  double frame = 0, bookkeeping = 0, hand_drawn = 0;
  g_layers_reached = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    scene.frame(false);
    frame += seconds_since(start);
    start = Clock::now();
    scene.frame(true);
    bookkeeping += seconds_since(start);
    start = Clock::now();
    scene.hand_drawn_frame();
    hand_drawn += seconds_since(start);
    benchmark::ClobberMemory();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_us"] = frame / n * 1e6;
  state.counters["bookkeeping_us"] = bookkeeping / n * 1e6;
  state.counters["drawing_us"] = (frame - bookkeeping) / n * 1e6;
  state.counters["bookkeeping_%"] = 100.0 * bookkeeping / frame;
  state.counters["vs_hand_drawn"] = hand_drawn / frame;
  state.counters["sprites_drawn"] = static_cast<double>(g_layers_reached) / 3.0 / n;
  state.counters["area_pixels"] = static_cast<double>(scene.area_pixels()) / n;
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_AnimatedFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
