/*
 * Copies a locked surface rectangle into a complete bitmap file in memory, then writes it to disk
 * in one go. The area is clipped to the surface first, and each pixel is taken apart with the
 * surface's own channel masks, so 16, 24 and 32-bit layouts share one path. The surface is
 * unlocked before the file is opened, and on the early exit too.
 */
#include "frame_output.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#include "surface_paint.h"

namespace showcase {
namespace {

// Bitmap fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Builds the value byte by byte, which also serves 3-byte pixels and needs no alignment.
uint32_t load_pixel(const uint8_t* at, uint32_t bytes) {
  uint32_t pixel = 0;
  for (uint32_t i = 0; i < bytes; ++i) pixel |= static_cast<uint32_t>(at[i]) << (8 * i);
  return pixel;
}

}  // namespace

bool write_bitmap_file(const std::string& path, IDirectDrawSurface* surface, const RECT& area) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  if (!surface || surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
  const RECT clipped = {area.left < 0 ? 0 : area.left, area.top < 0 ? 0 : area.top,
                        area.right > static_cast<LONG>(desc.dwWidth) ? static_cast<LONG>(desc.dwWidth)
                                                                     : area.right,
                        area.bottom > static_cast<LONG>(desc.dwHeight)
                            ? static_cast<LONG>(desc.dwHeight)
                            : area.bottom};
  const int width = clipped.right - clipped.left;
  const int height = clipped.bottom - clipped.top;
  const uint32_t bytes = desc.ddpfPixelFormat.dwRGBBitCount / 8;
  // Rejects an area wholly outside the surface, and depths below 16 bits, whose pixels carry no
  // channel masks.
  if (width <= 0 || height <= 0 || bytes < 2) {
    surface->Unlock(desc.lpSurface);
    return false;
  }
  // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of colour, stored as
  // 16.
  const uint32_t row_bytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::vector<uint8_t> file;
  file.reserve(54 + static_cast<size_t>(row_bytes) * height);
  file.push_back('B');
  file.push_back('M');
  put32(file, 54 + row_bytes * height);
  put32(file, 0);
  // The pixels start after the 14-byte file header and the 40-byte info header.
  put32(file, 54);
  put32(file, 40);
  put32(file, static_cast<uint32_t>(width));
  // A positive height declares the rows bottom-up, matching the loop below.
  put32(file, static_cast<uint32_t>(height));
  put16(file, 1);
  put16(file, 24);
  for (int i = 0; i < 6; ++i) put32(file, 0);
  const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
  for (int y = clipped.bottom - 1; y >= clipped.top; --y) {  // bottom-up
    // Steps by lPitch because a surface row may be longer than its pixels.
    const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface) +
                         static_cast<ptrdiff_t>(y) * desc.lPitch;
    for (int x = clipped.left; x < clipped.right; ++x) {
      const uint32_t pixel = load_pixel(row + x * bytes, bytes);
      file.push_back(channel_of(pixel, format.dwBBitMask));
      file.push_back(channel_of(pixel, format.dwGBitMask));
      file.push_back(channel_of(pixel, format.dwRBitMask));
    }
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < row_bytes; ++pad) file.push_back(0);
  }
  surface->Unlock(desc.lpSurface);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // False if the file could not be opened, since writing to a failed stream does nothing.
  return static_cast<bool>(out);
}

}  // namespace showcase
