// Pixels of DirectDraw surfaces as the tests see them: the surface's layout, locked reads
// and writes, whole images to compare, and pictures made by the host itself.
#pragma once

#include <zoruvu/zoruvu.h>

#include <cstdint>
#include <vector>

#include "support/locked_pixels.h"

namespace wintest {

// Bit count and channel masks of a surface.
struct PixelLayout {
  uint32_t bits = 0;
  uint32_t red = 0, green = 0, blue = 0;
  uint32_t rgb() const { return red | green | blue; }
  uint32_t bytes() const { return bits / 8; }
};

PixelLayout layout_of(IDirectDrawSurface* surface);

// Pixel values row by row: what a surface holds, or what a check expects it to hold.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  Image() = default;
  Image(int w, int h, uint32_t fill = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The whole surface locked (DDLOCK_WAIT) for the lifetime of the object.
using zoruvu_test::LockedPixels;

// 8-bit colour components cut to the layout's channels, as GDI converts to 16 bits.
uint32_t pixel_of_rgb(uint32_t r, uint32_t g, uint32_t b, const PixelLayout& layout);

Image read_image(IDirectDrawSurface* surface);
void write_image(IDirectDrawSurface* surface, const Image& image);

// A new off-screen surface in system memory, in the display's format; null on failure.
IDirectDrawSurface* new_surface(int width, int height);

// An image of the given layout's pixels from a seed: every value different from its
// neighbours, only bits of the three channel masks set.
Image pattern(int width, int height, const PixelLayout& layout, uint32_t seed);

// A sprite for colour-keyed and effect blits: its top-left pixel is the key, and so are
// scattered pixels inside it (on every row, also runs of two); no other pixel equals the key.
Image sprite(int width, int height, const PixelLayout& layout, uint32_t seed);

// Reports each pixel where `got` differs from `expected` (the first few of them), and
// returns how many differ.
int compare_images(const Image& got, const Image& expected, const char* what);

// A picture record made by the host with the exported constructor, holding a new surface
// with `image` and keyed on its top-left pixel; destroyed with the exported destructor.
class HostPicture {
 public:
  explicit HostPicture(const Image& image);
  ~HostPicture();
  HostPicture(const HostPicture&) = delete;
  HostPicture& operator=(const HostPicture&) = delete;

  tag_vek_Picture* get() const { return picture_; }
  tag_vek_Picture* operator->() const { return picture_; }
  bool ok() const { return picture_->Surface != nullptr; }

 private:
  tag_vek_Picture* picture_;
};

// Owns a surface reference for a scope.
class SurfaceRef {
 public:
  explicit SurfaceRef(IDirectDrawSurface* surface = nullptr) : surface_(surface) {}
  ~SurfaceRef() {
    if (surface_) surface_->Release();
  }
  SurfaceRef(const SurfaceRef&) = delete;
  SurfaceRef& operator=(const SurfaceRef&) = delete;
  IDirectDrawSurface* get() const { return surface_; }
  IDirectDrawSurface* operator->() const { return surface_; }

 private:
  IDirectDrawSurface* surface_;
};

// Owns a picture the library made (a loader's result) and frees it with vek_FreePicture.
class LoadedPicture {
 public:
  explicit LoadedPicture(tag_vek_Picture* picture) : picture_(picture) {}
  ~LoadedPicture() { vek_FreePicture(&picture_); }
  LoadedPicture(const LoadedPicture&) = delete;
  LoadedPicture& operator=(const LoadedPicture&) = delete;
  tag_vek_Picture* get() const { return picture_; }
  tag_vek_Picture* operator->() const { return picture_; }

 private:
  tag_vek_Picture* picture_;
};

}  // namespace wintest
