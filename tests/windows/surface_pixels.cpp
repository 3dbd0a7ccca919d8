/*
 * Moves pixels between DirectDraw surfaces and plain images, and makes the test images themselves.
 * A surface's channel masks come first: the generators keep their pixels within them, so a value
 * written to a surface can be compared exactly when read back. Reads and writes each hold a lock
 * just for the one call. Failures to lock or to match are reported through `fail` and the run goes
 * on, so callers check returned surfaces for null.
 */
#include "surface_pixels.h"

#include <cstring>
#include <string>

#include "harness.h"

namespace wintest {

PixelLayout layout_of(IDirectDrawSurface* surface) {
  DDPIXELFORMAT format;
  std::memset(&format, 0, sizeof format);
  format.dwSize = sizeof format;
  PixelLayout layout;
  // On a null surface or a failed query the masks stay 0.
  if (!surface || surface->GetPixelFormat(&format) != DD_OK) return layout;
  layout.bits = format.dwRGBBitCount;
  layout.red = format.dwRBitMask;
  layout.green = format.dwGBitMask;
  layout.blue = format.dwBBitMask;
  return layout;
}

namespace {

// An 8-bit colour component cut to a channel of `mask`.
uint32_t truncated(uint32_t component, uint32_t mask) {
  // The mask must be one unbroken, non-empty run of at most 8 bits. For 0x07E0 the shift is 5 and
  // the width 6, so 200 becomes (200 >> 2) << 5 = 0x640.
  int shift = 0;
  while (!((mask >> shift) & 1)) ++shift;
  int bits = 0;
  while ((mask >> (shift + bits)) & 1) ++bits;
  return (component >> (8 - bits)) << shift;
}

}  // namespace

uint32_t pixel_of_rgb(uint32_t r, uint32_t g, uint32_t b, const PixelLayout& layout) {
  return truncated(r, layout.red) | truncated(g, layout.green) | truncated(b, layout.blue);
}

Image read_image(IDirectDrawSurface* surface) {
  LockedPixels locked(surface);
  // An empty image makes a later comparison fail on size.
  if (!locked.ok()) return Image();
  Image image(locked.width(), locked.height());
  image.pixels = locked.pixels();
  return image;
}

void write_image(IDirectDrawSurface* surface, const Image& image) {
  LockedPixels locked(surface);
  if (!locked.ok()) {
    fail(__FILE__, __LINE__, "cannot lock a surface to fill it");
    return;
  }
  // Only the overlap of image and surface is written; surface pixels outside it keep their values.
  for (int y = 0; y < image.height && y < locked.height(); ++y) {
    for (int x = 0; x < image.width && x < locked.width(); ++x) locked.set(x, y, image.at(x, y));
  }
}

IDirectDrawSurface* new_surface(int width, int height) {
  IDirectDrawSurface* surface = nullptr;
  if (vek_CreateSurface(&surface, width, height, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY) !=
      DD_OK) {
    return nullptr;
  }
  return surface;
}

Image pattern(int width, int height, const PixelLayout& layout, uint32_t seed) {
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The value depends on position and seed alone, so a pattern can be made again at will. The
      // shifts carry high bits down, where narrow masks would otherwise see little of them.
      uint32_t h = (static_cast<uint32_t>(x) * 0x9E3779B1u) ^ (static_cast<uint32_t>(y) * 0x85EBCA77u) ^
                   (seed * 0xC2B2AE3Du);
      h ^= h >> 15;
      h *= 0x2C1B3C6Du;
      h ^= h >> 12;
      image.at(x, y) = h & layout.rgb();
    }
  }
  return image;
}

Image sprite(int width, int height, const PixelLayout& layout, uint32_t seed) {
  Image image = pattern(width, height, layout, seed);
  const uint32_t key = image.at(0, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // In row 0 columns 0, 1, 7 and 8 are keyed, in row 1 columns 5 and 6: the runs move two to
      // the left per row. (0, 0) is among them, so it keeps the key.
      const bool keyed = (x + 2 * y) % 7 == 0 || (x + 2 * y) % 7 == 1 || x == width - 1;
      uint32_t& pixel = image.at(x, y);
      if (keyed) {
        pixel = key;
      } else if (pixel == key) {
        // Flips some blue bits, 0x0F for mask 0x1F, so the pixel leaves the key but stays within
        // the layout.
        pixel ^= layout.blue & (layout.blue >> 1 | 1);
      }
    }
  }
  return image;
}

int compare_images(const Image& got, const Image& expected, const char* what) {
  if (got.width != expected.width || got.height != expected.height) {
    fail(__FILE__, __LINE__,
         std::string(what) + ": size " + std::to_string(got.width) + "x" +
             std::to_string(got.height) + ", expected " + std::to_string(expected.width) + "x" +
             std::to_string(expected.height));
    return 1;
  }
  int differences = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      if (got.at(x, y) == expected.at(x, y)) continue;
      // Counting goes on after the fourth report, so the total is right.
      if (differences++ < 4) {
        fail(__FILE__, __LINE__,
             std::string(what) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                 ") is " + show(got.at(x, y)) + ", expected " + show(expected.at(x, y)));
      }
    }
  }
  if (differences > 4) {
    fail(__FILE__, __LINE__, std::string(what) + ": " + std::to_string(differences) + " pixels differ");
  }
  return differences;
}

HostPicture::HostPicture(const Image& image) : picture_(new tag_vek_Picture) {
  IDirectDrawSurface* surface = new_surface(image.width, image.height);
  // Leaves before rectangle and key are set; callers test ok() first.
  if (!surface) return;
  write_image(surface, image);
  picture_->Surface = surface;
  picture_->Rect = {0, 0, image.width, image.height};
  picture_->SetColorkey(0, 0);
}

HostPicture::~HostPicture() { delete picture_; }

}  // namespace wintest
