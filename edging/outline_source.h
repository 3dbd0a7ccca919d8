// What the builders that edge a picture along its own outline share (edge muting and
// automatic amendment): the surface locked with its colour key, the transparency test, the
// largest Alpha an unweighted colour may have, and the clearing of the edge pixels.
//
// These builders set no colour key: they read the surface's source key K, take a pixel p as
// transparent when (p AND M) = K, M being the three channel masks together, and clear edge
// pixels to K, so colour-keyed copies skip them and the drawers blend them.
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/locked_surface.h"
#include "core/pixel_format.h"
#include "pictures/weight_tables.h"
#include "zoruvu/picture.h"

namespace zoruvu {

// The picture's surface locked for an outline builder. Nothing is locked, and nothing is to
// be built, when the surface has no source colour key (with no transparent colour there is
// no outline, and no value a copy would skip to clear edge pixels to), when it will not lock
// or when it has fewer than 16 bits per pixel.
class OutlineSurface {
 public:
  explicit OutlineSurface(IDirectDrawSurface* surface) {
    DDCOLORKEY key;
    if (surface->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK) return;
    lock_.emplace(surface);
    if (!lock_->ok()) return;
    if (lock_->bits_per_pixel() < 16) {
      lock_.reset();
      return;
    }
    key_ = key.dwColorSpaceLowValue;
    rgb_mask_ = lock_->red_mask() | lock_->green_mask() | lock_->blue_mask();
  }

  bool ok() const { return lock_ && lock_->ok(); }
  const LockedSurface& lock() const { return *lock_; }
  uint32_t key() const { return key_; }
  uint32_t rgb_mask() const { return rgb_mask_; }
  int32_t width() const { return lock_->width(); }
  int32_t height() const { return lock_->height(); }

 private:
  std::optional<LockedSurface> lock_;
  uint32_t key_ = 0;
  uint32_t rgb_mask_ = 0;
};

template <int Bytes>
bool is_transparent(const std::byte* pixel, uint32_t key, uint32_t rgb_mask) {
  return (PixelStorage<Bytes>::load(pixel) & rgb_mask) == key;
}

// 256 - m with m = max(R * 256 / Rm, G * 256 / Gm, B * 256 / Bm): the largest Alpha under
// which adding the unweighted colour saturates no channel (0 for white, 256 for black).
inline uint32_t unsaturating_alpha(uint32_t r, uint32_t g, uint32_t b, const LockedSurface& s) {
  return crystal_weight(fractions_of(r, g, b, s.red_mask(), s.green_mask(), s.blue_mask()));
}

// unsaturating_alpha for many edge points of one surface, without a division per channel:
// a component c of a mask M whose lowest set bit is 2^z is a multiple of 2^z, so
// c * 256 / M = (c >> z) * 256 / (M >> z), which a table of M >> z + 1 entries holds for
// channels of up to 8 bits. Wider channels divide.
class UnsaturatingAlpha {
 public:
  explicit UnsaturatingAlpha(const LockedSurface& s)
      : channels_{Channel(s.red_mask()), Channel(s.green_mask()), Channel(s.blue_mask())} {}
  uint32_t operator()(uint32_t r, uint32_t g, uint32_t b) const {
    const uint32_t m = std::max({channels_[0].fraction(r), channels_[1].fraction(g), channels_[2].fraction(b)});
    return 256u - m;
  }

 private:
  class Channel {
   public:
    explicit Channel(uint32_t mask) : mask_(mask) {
      while (mask != 0 && (mask & 1u) == 0) {
        mask >>= 1;
        ++shift_;
      }
      tabled_ = mask < 256;
      if (tabled_) {
        for (uint32_t v = 0; v <= mask; ++v) table_[v] = static_cast<uint16_t>(channel_fraction(v, mask));
      }
    }
    uint32_t fraction(uint32_t c) const {
      return tabled_ ? table_[(c & mask_) >> shift_] : channel_fraction(c, mask_);
    }

   private:
    uint32_t mask_;
    uint32_t shift_ = 0;
    bool tabled_ = false;
    uint16_t table_[256] = {};
  };
  Channel channels_[3];
};

// Sets the pixel of every record to the key (as many of its bytes as a pixel holds).
template <int Bytes, class Point>
void clear_to_key(const LockedSurface& s, const Point* points, uint32_t count, uint32_t key) {
  for (uint32_t i = 0; i < count; ++i) {
    std::byte* pixel = s.row(points[i].Y) + static_cast<ptrdiff_t>(points[i].X) * Bytes;
    PixelStorage<Bytes>::store(pixel, key);
  }
}

}  // namespace zoruvu
