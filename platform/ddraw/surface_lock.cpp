// Direct access to a surface's memory: Lock/Unlock, and GetDC/ReleaseDC, which hand the
// memory to GDI. While either is out the surface is busy: it refuses a second Lock, GetDC
// and blits. Both hand out write access (Surface::begin_write), except a lock taken with
// DDLOCK_READONLY, whose holder promises not to write; and a front buffer shows what was
// written when the access ends.
#include "ddraw/surface.h"
#include "kernel/faults.h"

namespace zp::ddraw {

// Locks the whole surface (null rect) or a rectangle of it; lpSurface then points at the
// rectangle's top-left pixel. Blits finish before they return, so DDLOCK_WAIT never waits.
HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE) {
  if (should_fail(ZP_OP_LOCK)) return DDERR_SURFACEBUSY;
  if (!desc || desc->dwSize != sizeof(DDSURFACEDESC)) return DDERR_INVALIDPARAMS;
  if (lost()) return DDERR_SURFACELOST;
  if (busy()) return DDERR_SURFACEBUSY;
  LONG x = 0;
  LONG y = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
        rect->top >= rect->bottom || rect->right > width_ || rect->bottom > height_)
      return DDERR_INVALIDRECT;
    x = rect->left;
    y = rect->top;
  }
  fill_desc(desc);
  lock_read_only_ = (flags & DDLOCK_READONLY) != 0;
  lock_bits_ = (lock_read_only_ ? read_view() : begin_write()).at(x, y);
  desc->dwFlags |= DDSD_LPSURFACE;
  desc->lpSurface = lock_bits_;
  access_ = Access::kLocked;
  lock_rect_ = rect ? *rect : RECT{0, 0, width_, height_};
  return DD_OK;
}

// Takes the pointer Lock gave, or null.
HRESULT Surface::Unlock(LPVOID surface_data) {
  if (access_ != Access::kLocked) return DDERR_NOTLOCKED;
  if (surface_data && surface_data != lock_bits_) return DDERR_INVALIDPARAMS;
  access_ = Access::kFree;
  lock_bits_ = nullptr;
  const bool written = !lock_read_only_;
  lock_read_only_ = false;
  if (written) {
    end_write();
    if (is_front_buffer()) present(lock_rect_);
  }
  return DD_OK;
}

HRESULT Surface::GetDC(HDC* dc) {
  if (should_fail(ZP_OP_GET_DC)) return DDERR_SURFACEBUSY;
  if (!dc) return DDERR_INVALIDPARAMS;
  if (lost()) return DDERR_SURFACELOST;
  if (access_ == Access::kDc) return DDERR_DCALREADYCREATED;
  if (access_ == Access::kLocked) return DDERR_SURFACEBUSY;
  begin_write();
  HDC made = create_surface_dc(pixel_memory());
  if (!made) {
    end_write();
    return DDERR_CANTCREATEDC;
  }
  access_ = Access::kDc;
  dc_ = made;
  *dc = made;
  return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc) {
  if (access_ != Access::kDc) return DDERR_NODC;
  if (dc != dc_) return DDERR_INVALIDPARAMS;
  release_surface_dc(dc_);
  dc_ = nullptr;
  access_ = Access::kFree;
  end_write();
  if (is_front_buffer()) present(RECT{0, 0, width_, height_});
  return DD_OK;
}

}  // namespace zp::ddraw
