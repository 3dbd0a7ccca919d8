/*
 * Reads a surface's channel masks, converts pixels through them to COLORREF, and gives raw pixel
 * access while a surface is locked. The conversion takes its bit positions from the masks, so one
 * formula serves different depths. SurfaceLock holds the lock from construction to destruction;
 * locked() has to be checked before its pixels are used.
 */
#include "view/pixel_layout.h"

#include <cstring>

#include "view/formatted.h"

namespace view {
namespace {

// Pixel and mask share the same bit position, so no shift is needed: green 0x0400 under mask
// 0x07E0 is 1024 * 255 / 2016 = 129. The product is 64-bit because a mask in the top byte would
// overflow 32 bits, and a zero mask returns early to avoid dividing by zero.
uint32_t channel_255(uint32_t pixel, DWORD mask) {
  if (mask == 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(pixel & mask) * 255 / mask);
}

// "5-6-5" from the channel widths.
std::string channel_widths(const PixelLayout& layout) {
  return formatted("%d-%d-%d", __builtin_popcount(layout.red), __builtin_popcount(layout.green),
                   __builtin_popcount(layout.blue));
}

}  // namespace

PixelLayout layout_of(IDirectDrawSurface* surface) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof(format));
  // DirectDraw checks dwSize, so it must be set before the call.
  format.dwSize = sizeof(format);
  if (!surface || surface->GetPixelFormat(&format) != DD_OK) return {};
  return {format.dwRGBBitCount, format.dwRBitMask, format.dwGBitMask, format.dwBBitMask};
}

std::string describe_layout(const PixelLayout& layout) {
  const int digits = layout.bits == 16 ? 4 : 6;
  return formatted("%u bpp %s (red 0x%0*X, green 0x%0*X, blue 0x%0*X)",
                   static_cast<unsigned>(layout.bits), channel_widths(layout).c_str(), digits,
                   static_cast<unsigned>(layout.red), digits, static_cast<unsigned>(layout.green),
                   digits, static_cast<unsigned>(layout.blue));
}

COLORREF colorref_of(const PixelLayout& layout, uint32_t pixel) {
  return channel_255(pixel, layout.red) | channel_255(pixel, layout.green) << 8 |
         channel_255(pixel, layout.blue) << 16;
}

std::string html_colour(COLORREF colour) {
  return formatted("#%02X%02X%02X", static_cast<unsigned>(GetRValue(colour)),
                   static_cast<unsigned>(GetGValue(colour)),
                   static_cast<unsigned>(GetBValue(colour)));
}

SurfaceLock::SurfaceLock(IDirectDrawSurface* surface) : surface_(surface) {
  std::memset(&desc_, 0, sizeof(desc_));
  desc_.dwSize = sizeof(desc_);
  // A null surface or a failed Lock leaves locked_ false, which keeps the destructor from
  // unlocking what was never locked.
  locked_ = surface && surface->Lock(nullptr, &desc_, DDLOCK_WAIT, nullptr) == DD_OK;
}

SurfaceLock::~SurfaceLock() {
  if (locked_) surface_->Unlock(desc_.lpSurface);
}

// Coordinates are not checked, so the caller keeps them inside width() and height(). Starting from
// zero leaves the unused upper bytes clear at 16 and 24 bpp.
uint32_t SurfaceLock::pixel(int x, int y) const {
  uint32_t value = 0;
  std::memcpy(&value, row(y) + static_cast<ptrdiff_t>(x) * bytes_per_pixel(),
              static_cast<size_t>(bytes_per_pixel()));
  return value;
}

void SurfaceLock::set_pixel(int x, int y, uint32_t value) const {
  // Copying just the pixel's own bytes matters at 24 bpp, where a four-byte store would spill into
  // the next pixel.
  std::memcpy(row(y) + static_cast<ptrdiff_t>(x) * bytes_per_pixel(), &value,
              static_cast<size_t>(bytes_per_pixel()));
}

}  // namespace view
