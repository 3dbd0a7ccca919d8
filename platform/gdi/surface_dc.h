// How the software DirectDraw hands a surface's memory to GDI.
//
// IDirectDrawSurface::GetDC asks GDI for a device context that draws straight into the
// surface's pixels in the surface's own format; ReleaseDC gives it back. The DC keeps no
// copy: every GDI call on it reads and writes `bits` directly.
#pragma once

#include "zoruvu_platform/wintypes.h"

namespace zp {

class SurfaceMemory;

struct PixelMemory {
  BYTE* bits = nullptr;            // top row first
  LONG pitch = 0;                  // bytes from one row to the next
  LONG width = 0;
  LONG height = 0;
  DWORD bits_per_pixel = 0;        // 8, 16, 24 or 32
  DWORD red_mask = 0;              // channel masks; zero at 8 bits per pixel
  DWORD green_mask = 0;
  DWORD blue_mask = 0;
  const DWORD* palette = nullptr;  // 8 bits per pixel: 256 entries, each 0x00RRGGBB
  SurfaceMemory* surface = nullptr;  // the surface the memory is, for surface DCs
};

// What a surface DC may ask of its surface.
class SurfaceMemory {
 public:
  // Takes `bits` (a block of the large-block cache laid out as the surface's own memory:
  // pitch times height bytes) as the surface's memory and returns the block it had; null,
  // and nothing changed, when the surface cannot change its memory (the buffers of a flip
  // chain, a front buffer, a lost surface).
  virtual BYTE* exchange_memory(BYTE* bits) = 0;

 protected:
  ~SurfaceMemory() = default;
};

// Returns a DC over `memory`, or null when none can be made. The memory must stay valid
// until release_surface_dc.
HDC create_surface_dc(const PixelMemory& memory);
void release_surface_dc(HDC dc);

// Hands a surface DC's surface `bits`, laid out as `layout` (size, pitch and bits per pixel)
// in place of the memory the DC draws into: the DC draws into `bits` from then on, and the
// block the surface had comes back. Null, and nothing changed, when `dc` is no surface DC,
// its memory is laid out otherwise, or the surface keeps its memory.
BYTE* exchange_surface_dc_memory(HDC dc, const PixelMemory& layout, BYTE* bits);
// A DC over a part of the screen (window DCs, window/window_dc.cpp): as a surface DC, but
// `memory` may be empty (no bits), and the DC then draws nothing. Released with
// release_surface_dc. Null when no DC can be made.
HDC create_screen_dc(const PixelMemory& memory);
// Points a DC of create_screen_dc at other memory (or at none).
void point_screen_dc(HDC dc, const PixelMemory& memory);

}  // namespace zp
