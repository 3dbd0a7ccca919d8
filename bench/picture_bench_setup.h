// Shared set-up of the picture benchmarks: a DirectDraw object in DxDraw, a 640 x 480 back
// surface and 256 x 256 sprites, solid (about 30 % key pixels, outside a disc) or
// fragmented (single-pixel key holes as well), with an edge table around the disc.
#pragma once

#include <zoruvu_platform/control.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/library_state.h"
#include "zoruvu/blit.h"
#include "zoruvu/globals.h"
#include "zoruvu/picture.h"

namespace bench_support {

inline constexpr int kSprite = 256;

// A system-memory surface of the display's format, or null when DirectDraw refuses one.
inline IDirectDrawSurface* system_surface(IDirectDraw* dd, int w, int h) {
  DDSURFACEDESC d;
  std::memset(&d, 0, sizeof d);
  d.dwSize = sizeof d;
  d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  d.dwWidth = static_cast<DWORD>(w);
  d.dwHeight = static_cast<DWORD>(h);
  d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface* s = nullptr;
  dd->CreateSurface(&d, &s, nullptr);
  return s;
}

// An edge table of one point for every pixel of a square picture of side `size` whose
// distance from the centre lies in [inner, outer), in row order, as a builder leaves it
// (the points' pixels are expected to hold the key already).
inline void give_edge_ring(tag_vek_Picture* picture, int size, double inner, double outer,
                           int bits) {
  std::vector<std::pair<int, int>> ring;
  const double c = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double r = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
      if (r >= inner && r < outer) ring.emplace_back(x, y);
    }
  picture->EdgeCount = static_cast<uint32_t>(ring.size());
  if (bits == 16) {
    auto* t = static_cast<EdgePoint16*>(zoruvu::library_alloc(sizeof(EdgePoint16) * ring.size()));
    for (size_t i = 0; i < ring.size(); ++i)
      t[i] = EdgePoint16{ring[i].first, ring[i].second, static_cast<uint16_t>(64 + i % 128), 0x3000, 0x0180, 0x0006};
    picture->Edges = t;
  } else {
    auto* t = static_cast<EdgePoint32*>(zoruvu::library_alloc(sizeof(EdgePoint32) * ring.size()));
    for (size_t i = 0; i < ring.size(); ++i)
      t[i] = EdgePoint32{ring[i].first, ring[i].second, static_cast<uint16_t>(64 + i % 128), 0, 0x300000, 0x1800, 0x06};
    picture->Edges = t;
  }
}

struct Scene {
  IDirectDraw* dd = nullptr;
  IDirectDrawSurface* back = nullptr;
  tag_vek_Picture* sprite = nullptr;

  Scene(int bits, bool fragmented, bool with_edges) {
    zp_reset();
    ZpDisplayConfig config;
    zp_get_display_config(&config);
    config.desktop_depth = static_cast<DWORD>(bits);
    zp_set_display_config(&config);
    DirectDrawCreate(nullptr, &dd, nullptr);
    dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    DxDraw = dd;
    back = make_surface(640, 480);
    fill(back, [](int x, int y, uint32_t) { return static_cast<uint32_t>(x * 31 + y * 17); });
    sprite = new tag_vek_Picture();
    sprite->Surface = make_surface(kSprite, kSprite);
    sprite->Rect = RECT{0, 0, kSprite, kSprite};
    const uint32_t key = 0;
    fill(sprite->Surface, [&](int x, int y, uint32_t mask) {
      const double dx = x - 127.5, dy = y - 127.5;
      const bool inside = dx * dx + dy * dy < 107.0 * 107.0;  // ~30 % outside the disc
      const bool hole = fragmented && ((x * 7 + y * 13) % 5 == 0);
      if (!inside || hole) return key;
      return (static_cast<uint32_t>(x * 977 + y * 131) & mask) | 1u;
    });
    DDCOLORKEY ck{key, key};
    sprite->Surface->SetColorKey(DDCKEY_SRCBLT, &ck);
    if (with_edges) add_edges(bits);
  }

  ~Scene() {
    vek_FreePicture(&sprite);
    back->Release();
    DxDraw = nullptr;
    dd->Release();
    zp_reset();
  }

  IDirectDrawSurface* make_surface(int w, int h) { return system_surface(dd, w, h); }

  template <class Fn>
  static void fill(IDirectDrawSurface* s, Fn&& at) {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    const uint32_t bytes = d.ddpfPixelFormat.dwRGBBitCount / 8;
    const uint32_t mask =
        d.ddpfPixelFormat.dwRBitMask | d.ddpfPixelFormat.dwGBitMask | d.ddpfPixelFormat.dwBBitMask;
    for (DWORD y = 0; y < d.dwHeight; ++y)
      for (DWORD x = 0; x < d.dwWidth; ++x) {
        const uint32_t v = at(static_cast<int>(x), static_cast<int>(y), mask) & mask;
        std::memcpy(static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, &v, bytes);
      }
    s->Unlock(d.lpSurface);
  }

  // One edge point for every pixel of a 2-pixel ring around the disc, in row order.
  void add_edges(int bits) { give_edge_ring(sprite, kSprite, 107.0, 109.0, bits); }

  void select(int x, int y, INT_PTR keyed) {
    DescSurface = back;
    Picture = sprite;
    DX = x;
    DY = y;
    Param1 = keyed;
  }

  // The sprite's pixels, row by row, as 16- or 32-bit words (key pixels 0), for the peers'
  // copies of the same sprite.
  std::vector<uint32_t> sprite_pixels() const {
    DDSURFACEDESC d;
    std::memset(&d, 0, sizeof d);
    d.dwSize = sizeof d;
    sprite->Surface->Lock(nullptr, &d, DDLOCK_WAIT | DDLOCK_READONLY, nullptr);
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    std::vector<uint32_t> out(kSprite * kSprite);
    for (int y = 0; y < kSprite; ++y)
      for (int x = 0; x < kSprite; ++x) {
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(d.lpSurface) + y * d.lPitch + x * bytes, bytes);
        out[y * kSprite + x] = v;
      }
    sprite->Surface->Unlock(d.lpSurface);
    return out;
  }
};

}  // namespace bench_support
