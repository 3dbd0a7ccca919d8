// The peers' form of an edged sprite for SDL2's per-pixel-alpha RLE blit: 8-8-8-8 pixels
// with alpha, every opaque pixel of the picture at 255, every edge point at its coverage
// 256 - Alpha, the rest at 0. Shared by the benchmarks that draw edged sprites.
#pragma once

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "zoruvu/picture.h"

namespace bench_support {

// `pixels` holds the picture's size x size pixels row by row (key pixels 0); `wide` says
// the edge table is in the 24/32-bit form.
inline SDL_Surface* sdl_edged_surface(const std::vector<uint32_t>& pixels, int size,
                                      const tag_vek_Picture& picture, bool wide) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_LockSurface(s);
  auto at = [&](int x, int y) -> uint32_t& {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint32_t v = pixels[static_cast<size_t>(y) * size + x];
      at(x, y) = v == 0 ? 0 : 0xFF000000u | (v * 2654435761u >> 8);
    }
  auto mark = [&](const auto* points) {
    for (uint32_t i = 0; i < picture.EdgeCount; ++i) {
      const uint32_t a = std::min<uint32_t>(255, 256u - points[i].Alpha);
      at(points[i].X, points[i].Y) = a << 24 | 0x806040u;
    }
  };
  if (wide) mark(static_cast<const EdgePoint32*>(picture.Edges));
  else mark(static_cast<const EdgePoint16*>(picture.Edges));
  SDL_UnlockSurface(s);
  SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
  SDL_SetSurfaceRLE(s, 1);
  return s;
}

}  // namespace bench_support
