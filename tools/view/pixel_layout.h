// A surface's pixel format as the library reads it (bit count and channel masks), the
// conversion of a pixel to a COLORREF, and pixel access to a locked surface.
#pragma once

#include <zoruvu/zoruvu.h>

#include <cstdint>
#include <string>

namespace view {

struct PixelLayout {
  DWORD bits = 0;
  DWORD red = 0, green = 0, blue = 0;

  DWORD rgb_mask() const { return red | green | blue; }
  int bytes() const { return static_cast<int>(bits / 8); }
};

// GetPixelFormat of the surface; all zero when it fails.
PixelLayout layout_of(IDirectDrawSurface* surface);
// "16 bpp 5-6-5 (red 0xF800, green 0x07E0, blue 0x001F)" and the like.
std::string describe_layout(const PixelLayout& layout);
// A pixel as a COLORREF 0x00BBGGRR: per channel (pixel AND mask) * 255 / mask, truncated,
// as the picture's GetRGB converts it.
COLORREF colorref_of(const PixelLayout& layout, uint32_t pixel);
// "#RRGGBB" of a COLORREF.
std::string html_colour(COLORREF colour);

// The whole surface locked (DDLOCK_WAIT) for as long as the object lives.
class SurfaceLock {
 public:
  explicit SurfaceLock(IDirectDrawSurface* surface);
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock();

  bool locked() const { return locked_; }
  int width() const { return static_cast<int>(desc_.dwWidth); }
  int height() const { return static_cast<int>(desc_.dwHeight); }
  int bytes_per_pixel() const { return static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount / 8); }
  uint8_t* row(int y) const {
    return static_cast<uint8_t*>(desc_.lpSurface) + static_cast<ptrdiff_t>(y) * desc_.lPitch;
  }
  // The pixel at (x, y) as stored (2, 3 or 4 bytes, least significant first).
  uint32_t pixel(int x, int y) const;
  // Stores the low 2, 3 or 4 bytes of `value` at (x, y).
  void set_pixel(int x, int y, uint32_t value) const;

 private:
  IDirectDrawSurface* surface_;
  DDSURFACEDESC desc_;
  bool locked_ = false;
};

}  // namespace view
