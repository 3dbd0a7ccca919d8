// A moving plasma written pixel by pixel into the locked BackSurface, in whatever format
// the display has.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "scene.h"
#include "surface_paint.h"

namespace showcase {
namespace {

// One full sine period in 256 steps, so an index masked with 255 wraps without a seam; start()
// must fill it before draw() reads it.
uint8_t sine_table[256];

bool start() {
  for (int i = 0; i < 256; ++i) {
    // Scaled to fit a byte: entry 64 gives 255, entry 192 gives 0.
    sine_table[i] = static_cast<uint8_t>(127.5 + 127.5 * std::sin(i * 6.283185307179586 / 256));
  }
  return true;
}

// Writes the low byte first and exactly `bytes` bytes, so 24-bit pixels don't spill into their
// neighbour: 0xF81F in two bytes becomes 1F, F8.
void store_pixel(uint8_t* at, uint32_t bytes, uint32_t pixel) {
  for (uint32_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(pixel >> (8 * i));
}

void draw(const Frame& frame) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  if (frame.back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return;
  PixelLayout layout;
  layout.bits = desc.ddpfPixelFormat.dwRGBBitCount;
  layout.red_mask = desc.ddpfPixelFormat.dwRBitMask;
  layout.green_mask = desc.ddpfPixelFormat.dwGBitMask;
  layout.blue_mask = desc.ddpfPixelFormat.dwBBitMask;
  const uint32_t bytes = layout.bits / 8;
  // The plasma has 256 colours: turn them into pixels once per frame.
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) {
    // Offsets of 85 and 170 put green and blue about a third of a period apart from red.
    palette[i] = pixel_from_rgb(layout, sine_table[i], sine_table[(i + 85) & 255],
                                sine_table[(i + 170) & 255]);
  }
  const int t = frame.index * 3;
  for (DWORD y = 0; y < desc.dwHeight; ++y) {
    // Rows are lPitch bytes apart, which can exceed width times pixel size.
    uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
    for (DWORD x = 0; x < desc.dwWidth; ++x) {
      // Three waves of at most 255 sum to 765, so v / 3 stays within the palette.
      const int v = sine_table[(x + t) & 255] + sine_table[(y * 2 + t / 2) & 255] +
                    sine_table[(x + y + t * 2) / 2 & 255];
      store_pixel(row + x * bytes, bytes, palette[v / 3 & 255]);
    }
  }
  frame.back->Unlock(desc.lpSurface);
}

}  // namespace

Scene plasma_scene() {
  return {"plasma", "a moving plasma drawn into the locked back surface", start, draw, nullptr};
}

}  // namespace showcase
