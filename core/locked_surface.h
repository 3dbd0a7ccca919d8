// A whole-surface lock held for the length of one call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zoruvu/win32.h"

namespace zoruvu {

class LockedSurface {
 public:
  // Locks the whole surface with DDLOCK_WAIT (plus any further lock flags, such as
  // DDLOCK_READONLY); ok() tells whether it worked.
  explicit LockedSurface(IDirectDrawSurface* surface, DWORD flags = DDLOCK_WAIT)
      : surface_(surface) {
    std::memset(&desc_, 0, sizeof(desc_));
    desc_.dwSize = sizeof(desc_);
    if (surface_) lock_result_ = surface_->Lock(nullptr, &desc_, flags | DDLOCK_WAIT, nullptr);
    if (lock_result_ == DD_OK && desc_.lpSurface) {
      locked_ = true;
    } else if (lock_result_ == DD_OK) {
      surface_->Unlock(nullptr);  // a lock without memory is of no use
      lock_result_ = DDERR_GENERIC;
    }
  }
  ~LockedSurface() { unlock(); }
  LockedSurface(const LockedSurface&) = delete;
  LockedSurface& operator=(const LockedSurface&) = delete;

  // Unlock's result; DD_OK when nothing was locked.
  HRESULT unlock() {
    HRESULT result = DD_OK;
    if (locked_) result = surface_->Unlock(desc_.lpSurface);
    locked_ = false;
    return result;
  }

  // Lock's result (DDERR_INVALIDPARAMS for a null surface).
  HRESULT lock_result() const { return lock_result_; }

  bool ok() const { return locked_; }
  const DDSURFACEDESC& desc() const { return desc_; }
  std::byte* bits() const { return static_cast<std::byte*>(desc_.lpSurface); }
  std::byte* row(int32_t y) const { return bits() + static_cast<ptrdiff_t>(y) * desc_.lPitch; }
  int32_t pitch() const { return desc_.lPitch; }
  int32_t width() const { return static_cast<int32_t>(desc_.dwWidth); }
  int32_t height() const { return static_cast<int32_t>(desc_.dwHeight); }
  uint32_t bits_per_pixel() const { return desc_.ddpfPixelFormat.dwRGBBitCount; }
  uint32_t red_mask() const { return desc_.ddpfPixelFormat.dwRBitMask; }
  uint32_t green_mask() const { return desc_.ddpfPixelFormat.dwGBitMask; }
  uint32_t blue_mask() const { return desc_.ddpfPixelFormat.dwBBitMask; }

 private:
  IDirectDrawSurface* surface_;
  DDSURFACEDESC desc_;
  bool locked_ = false;
  HRESULT lock_result_ = DDERR_INVALIDPARAMS;
};

}  // namespace zoruvu
