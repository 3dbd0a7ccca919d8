// Guards for the drawing targets: a call may write only where it draws. A snapshot of a
// surface's memory (row padding included) taken before a call is compared with the memory
// after it; every byte outside the rectangle the call may write must be as it was, and a
// surface the call only reads, or one made beside the destination, must be unchanged
// whole. A surface that stays locked after a call fails too. Any difference aborts, so
// the fuzzer keeps the input.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_display.h"
#include "support/locked_pixels.h"

namespace fuzz_support {

class SurfaceSnapshot {
 public:
  SurfaceSnapshot() = default;
  explicit SurfaceSnapshot(IDirectDrawSurface* surface) { take(surface); }

  void take(IDirectDrawSurface* surface) {
    surface_ = surface;
    bytes_.clear();
    if (!surface) return;
    const zoruvu_test::LockedPixels pixels(surface);
    if (!pixels.ok()) fail("surface will not lock", "snapshot");
    width_ = pixels.width();
    height_ = pixels.height();
    pitch_ = pixels.desc().lPitch;
    pixel_bytes_ = pixels.bytes();
    const uint8_t* bits = pixels.at(0, 0);
    bytes_.assign(bits, bits + static_cast<size_t>(pitch_) * static_cast<size_t>(height_));
  }

  // Every byte outside `allowed` (surface coordinates; cut to the surface) is unchanged.
  // The padding after each row's pixels is never allowed.
  void check_outside(const RECT& allowed, const char* call) const {
    if (!surface_) return;
    const zoruvu_test::LockedPixels pixels(surface_);
    if (!pixels.ok()) fail("a surface stayed locked", call);
    const uint8_t* bits = pixels.at(0, 0);
    const int64_t left = std::clamp<int64_t>(allowed.left, 0, width_);
    const int64_t right = std::clamp<int64_t>(allowed.right, left, width_);
    const int64_t top = std::clamp<int64_t>(allowed.top, 0, height_);
    const int64_t bottom = std::clamp<int64_t>(allowed.bottom, top, height_);
    for (LONG y = 0; y < height_; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(pitch_);
      const bool row_allowed = y >= top && y < bottom;
      for (LONG b = 0; b < pitch_; ++b) {
        const int64_t x = b / pixel_bytes_;
        const bool inside = row_allowed && b < width_ * pixel_bytes_ && x >= left && x < right;
        if (!inside && bits[row + b] != bytes_[row + b]) {
          std::fprintf(stderr, "byte %d of row %d changed outside {%d, %d, %d, %d} (surface %d x %d)\n",
                       static_cast<int>(b), static_cast<int>(y), static_cast<int>(allowed.left),
                       static_cast<int>(allowed.top), static_cast<int>(allowed.right),
                       static_cast<int>(allowed.bottom), static_cast<int>(width_),
                       static_cast<int>(height_));
          fail("a write outside the destination", call);
        }
      }
    }
  }

  // The whole surface is unchanged.
  void check_unchanged(const char* call) const { check_outside(RECT{0, 0, 0, 0}, call); }

 private:
  IDirectDrawSurface* surface_ = nullptr;
  LONG width_ = 0, height_ = 0, pitch_ = 0, pixel_bytes_ = 1;
  std::vector<uint8_t> bytes_;
};

// A destination surface with a surface made right before it and one made right after it,
// all three filled with a pattern. arm() takes snapshots; check() asks that the
// destination changed only inside the rectangle and its neighbours not at all.
class GuardedDestination {
 public:
  GuardedDestination(IDirectDraw* dd, LONG w, LONG h, const Format& format)
      : before_(make_surface(dd, 7, 5, format)),
        surface_(make_surface(dd, w, h, format)),
        after_(make_surface(dd, 7, 5, format)) {
    for (IDirectDrawSurface* s : {before_, surface_, after_})
      if (s) fill_gradient(s, 3);
  }
  ~GuardedDestination() {
    for (IDirectDrawSurface* s : {before_, surface_, after_})
      if (s) s->Release();
  }
  GuardedDestination(const GuardedDestination&) = delete;
  GuardedDestination& operator=(const GuardedDestination&) = delete;

  IDirectDrawSurface* surface() const { return surface_; }
  bool ready() const { return before_ && surface_ && after_; }

  void arm() {
    snapshots_[0].take(before_);
    snapshots_[1].take(surface_);
    snapshots_[2].take(after_);
  }
  void check(const RECT& allowed, const char* call) const {
    snapshots_[0].check_unchanged(call);
    snapshots_[1].check_outside(allowed, call);
    snapshots_[2].check_unchanged(call);
  }

 private:
  IDirectDrawSurface* before_;
  IDirectDrawSurface* surface_;
  IDirectDrawSurface* after_;
  SurfaceSnapshot snapshots_[3];
};

}  // namespace fuzz_support
